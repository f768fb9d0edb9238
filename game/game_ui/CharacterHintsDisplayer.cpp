/*
 * Turns health changes into floating numbers. Init subscribes to a health model; each change
 * passes through ShowChangeHealthChanged, which picks the text, colour and start point, to
 * ShowHint, which takes a text element and runs a tween on it. When the tween completes, the
 * element is switched off and returns to hintsPool, from which TakeHint serves later hints. The
 * separate hints list keeps a handle to each element made, so that those in flight can be counted.
 */
#include "game/game_ui/CharacterHintsDisplayer.h"

#include <functional>

#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/buildings/EaseField.h"

namespace GameUI {

void CharacterHintsDisplayer::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<CharacterHintsDisplayer>("CharacterHintsDisplayer")
      .Field("hintTemplate", &CharacterHintsDisplayer::hintTemplate)
      .Field("horizontalSpawnDeviationRange", &CharacterHintsDisplayer::horizontalSpawnDeviationRange)
      .Field("verticalSpawnDeviationRange", &CharacterHintsDisplayer::verticalSpawnDeviationRange)
      .Field("isHideHeal", &CharacterHintsDisplayer::isHideHeal)
      .Field("verticalOffset", &CharacterHintsDisplayer::verticalOffset)
      .Field("lifeTime", &CharacterHintsDisplayer::lifeTime)
      .Min(0)
      .Field("changeHealthOutlineMaterial", &CharacterHintsDisplayer::changeHealthOutlineMaterial)
      .Field("damageFontColor", &CharacterHintsDisplayer::damageFontColor)
      .Field("healFontColor", &CharacterHintsDisplayer::healFontColor)
      .Reader({"movementEase", "colorEase"},
              [](CharacterHintsDisplayer& displayer, const dreeve::Json& json, dreeve::ReadContext& ctx) {
                Buildings::ReadEaseField(json, ctx, "movementEase", displayer.movementEase);
                Buildings::ReadEaseField(json, ctx, "colorEase", displayer.colorEase);
              });
}

void CharacterHintsDisplayer::Init(std::shared_ptr<Player::IHealthBehaviour> model) {
  // One model at a time: a character that is given a new model must not float the old one's
  // changes as well (each would show twice once both change).
  healthChanged.Reset();
  healthBehaviour = std::move(model);
  if (healthBehaviour == nullptr) return;
  // The callback captures a plain this; that holds because the subscription is a member and ends
  // with the displayer.
  healthChanged = healthBehaviour->OnHealthChanged().Subscribe([this](int delta) { ShowChangeHealthChanged(delta); });
}

void CharacterHintsDisplayer::ShowChangeHealthChanged(int deltaHp) {
  // to_string writes the minus of a loss but no plus, so a gain adds its own. A change of 0 is not
  // a gain: it takes the damage colour and shows even with isHideHeal set.
  if (deltaHp > 0) {
    if (isHideHeal) return;
    ShowHint("+" + std::to_string(deltaHp), changeHealthOutlineMaterial.Get(), healFontColor,
             GetCenterPositionInRange());
    return;
  }
  ShowHint(std::to_string(deltaHp), changeHealthOutlineMaterial.Get(), damageFontColor, GetCenterPositionInRange());
}

dreeve::Vector2 CharacterHintsDisplayer::GetCenterPositionInRange() const {
  // The x and y of a range are its two ends, not coordinates, so the centre is their mean: -100
  // and 100 give 0, while 0 and 50 give 25.
  return {(horizontalSpawnDeviationRange.x + horizontalSpawnDeviationRange.y) / 2,
          (verticalSpawnDeviationRange.x + verticalSpawnDeviationRange.y) / 2};
}

dreeve::Vector2 CharacterHintsDisplayer::GetRandomPositionInRange() const {
  const float x = dreeve::Random::Range(horizontalSpawnDeviationRange.x, horizontalSpawnDeviationRange.y);
  const float y = dreeve::Random::Range(verticalSpawnDeviationRange.x, verticalSpawnDeviationRange.y);
  return {x, y};
}

dreeve::Text* CharacterHintsDisplayer::TakeHint() {
  // Pooled handles can outlive their elements, so dead ones and ones being destroyed are dropped
  // until a usable hint turns up. Taking from the front while finished hints join at the back
  // reuses the longest idle element first.
  while (!hintsPool.empty()) {
    dreeve::Ref<dreeve::Text> idle = hintsPool.front();
    hintsPool.pop_front();
    if (dreeve::Text* hint = idle.Get(); hint != nullptr && !hint->IsDestroying()) return hint;
  }
  const dreeve::Text* original = hintTemplate.Get();
  if (original == nullptr) return nullptr;
  // A hint is a text element: the copy takes what the template's text shows and where it sits.
  const dreeve::GameObject* source = original->gameObject();
  // The copy is parented to the displayer, whatever the template's own parent is, so the local
  // pose taken over below counts from the displayer.
  dreeve::GameObject* made = dreeve::GameObject::Create(source->Name(), transform());
  made->SetLayer(source->Layer());
  made->transform()->SetLocalPosition(source->transform()->LocalPosition());
  made->transform()->SetLocalRotation(source->transform()->LocalRotation());
  made->transform()->SetLocalScale(source->transform()->LocalScale());
  auto* text = made->AddComponent<dreeve::Text>();
  text->SetText(original->text());
  text->SetColor(original->color());
  text->SetFontMaterial(original->fontMaterial());
  // Entered once, when the element is made, and not removed later, so a handle in this list may
  // point to a destroyed element.
  hints.emplace_back(text);
  return text;
}

void CharacterHintsDisplayer::ShowHint(const std::string& text, dreeve::Material* material, const dreeve::Color& color,
                                       const dreeve::Vector2& position) {
  dreeve::Text* hint = TakeHint();
  if (hint == nullptr) return;
  dreeve::GameObject* object = hint->gameObject();
  object->SetActive(true);
  dreeve::Transform* t = object->transform();
  // A reused hint still sits where its last flight ended and has faded to alpha 0, so position,
  // text, material and colour are all set anew. This also replaces the position copied from the
  // template; its rotation and scale stay.
  t->SetLocalPosition(dreeve::Vector3(position.x, position.y, 0.f));
  hint->SetText(text);
  hint->SetFontMaterial(material);
  hint->SetColor(color);

  // The tween's callbacks run in later frames, when the text or the displayer may be gone, so they
  // hold handles and look them up on each call.
  dreeve::Ref<dreeve::Text> handle(hint);
  dreeve::Ref<CharacterHintsDisplayer> owner(this);
  dreeve::Sequence flight = dreeve::Tweens::MakeSequence();
  // Append places the rise and Join sets the fade beside it, so both span the same lifeTime
  // seconds. The target is an absolute height: a start at y 25 with an offset of 1 ends at 26.
  flight.Append(dreeve::DOLocalMoveY(t, position.y + verticalOffset, lifeTime).SetEase(movementEase));
  flight.Join(dreeve::Tweens::ToAlpha([handle] { return handle ? handle->color() : dreeve::Color{}; },
                                      [handle](const dreeve::Color& c) {
                                        if (dreeve::Text* h = handle.Get()) h->SetColor(c);
                                      },
                                      0.f, lifeTime)
                  .SetEase(colorEase));
  // The authored eases shape the hint; the timeline itself runs evenly.
  flight.SetEase(dreeve::Ease::Linear).SetLink(object).OnComplete([handle, owner] {
    dreeve::Text* h = handle.Get();
    CharacterHintsDisplayer* displayer = owner.Get();
    if (h == nullptr || displayer == nullptr) return;
    h->gameObject()->SetActive(false);
    // The hint joins the pool only after its flight, so TakeHint cannot hand out an element that
    // is still moving.
    displayer->hintsPool.push_back(handle);
  });
}

int CharacterHintsDisplayer::HintsInFlight() const {
  int flying = 0;
  // Being active stands for being in flight: ShowHint switches an element on and its completion
  // callback switches it off.
  for (const auto& ref : hints)
    if (const dreeve::Text* hint = ref.Get(); hint != nullptr && hint->gameObject()->activeSelf()) ++flying;
  return flying;
}

}  // namespace GameUI
