/*
 * Builds the interface's piece of the status line from the player's health bar, the hint, blink
 * and camera components of the active scene, and its price panels. The bar is reached from the
 * global container through the player's character, the rest by searching the scene's root objects.
 * Without a built global scope the text is empty, even if the scene has panels.
 */
#include "app/dreeve/UIStatus.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/game_ui/CameraFollow.h"
#include "game/game_ui/CharacterHintsDisplayer.h"
#include "game/game_ui/CharacterUI.h"
#include "game/game_ui/HealthUI.h"
#include "game/game_ui/OutlineBlink.h"
#include "game/game_ui/PricePanelUI.h"

namespace dreeve::app {
namespace {

// Follows factory, player, body and character interface to the bar, and any missing link carries a
// null down to one test. No bar prints dashes, while a bar that exists but is hidden prints "off"
// with its fill.
std::string PlayerBar(Container& container) {
  auto* factory = container.FindCreated<GameFlow::ICharactersFactory>();
  Player::ICharacterBrain* player = factory != nullptr ? factory->Player() : nullptr;
  const GameObject* body = player != nullptr ? player->SceneObject() : nullptr;
  const auto* ui = body != nullptr ? body->GetComponentInChildren<GameUI::CharacterUI>(true) : nullptr;
  const GameUI::HealthUI* bar = ui != nullptr ? ui->healthUI.Get() : nullptr;
  if (bar == nullptr) return " bar=- fill=-";
  const GameObject* root = bar->root.Get();
  const bool shown = root != nullptr && root->activeInHierarchy();
  const Image* health = bar->healthUiImage.Get();
  // The dash stays when the bar has no health image; a fill amount of 0.5 replaces it with "0.50".
  char fill[32] = "-";
  if (health != nullptr) std::snprintf(fill, sizeof fill, "%.2f", static_cast<double>(health->fillAmount()));
  return std::string(" bar=") + (shown ? "shown" : "off") + " fill=" + fill;
}

/// "Wood:5,Stone:2": the shown slots, each its icon's key without "Icon_" ("-" for no icon) and
/// its amount; "-" when no slot is shown.
std::string Panel(const GameUI::PricePanelUI& panel) {
  std::string text;
  for (const auto& ref : panel.materialInfoUIs) {
    const GameUI::MaterialInfoUI* slot = ref.Get();
    // Empty references and slots hidden in the hierarchy are skipped, so an amount left in a
    // hidden slot never shows.
    if (slot == nullptr || !slot->gameObject()->activeInHierarchy()) continue;
    const Sprite* icon = slot->icon ? slot->icon->sprite() : nullptr;
    std::string name = icon != nullptr ? icon->Key() : "-";
    // Searching back from position 0 can only match at the start, so this is a prefix test:
    // "Icon_Wood" becomes "Wood", and other keys stay whole.
    if (name.rfind("Icon_", 0) == 0) name = name.substr(5);
    text += (text.empty() ? "" : ",") + name + ":" + (slot->amount ? slot->amount->text() : std::string("?"));
  }
  return text.empty() ? "-" : text;
}

}  // namespace

std::string DescribeUIStatus(Engine& engine) {
  LifetimeScope* scope = LifetimeScope::FindByTypeName("GlobalDIContainer");
  if (scope == nullptr || !scope->IsBuilt()) return {};
  std::string text = PlayerBar(scope->GetContainer());
  int hints = 0, blinks = 0;
  // Hints and blinks are summed over the scene, but only one camera target is kept: with several
  // followers the last one found that has a target wins.
  std::string camera = "-";
  for (GameObject* root : engine.ActiveScene().RootObjects()) {
    if (root == nullptr) continue;
    for (const auto* displayer : root->GetComponentsInChildren<GameUI::CharacterHintsDisplayer>(true))
      hints += displayer->HintsInFlight();
    for (const auto* blink : root->GetComponentsInChildren<GameUI::OutlineBlink>(true)) blinks += blink->BlinkCount();
    for (const auto* follow : root->GetComponentsInChildren<GameUI::CameraFollow>(true))
      if (const Transform* target = follow->Target()) camera = target->gameObject()->Name();
  }
  text += " hints=" + std::to_string(hints) + " camera=" + camera + " blinks=" + std::to_string(blinks);
  // A second pass, so that the panels, whose number varies, come after the fixed fields.
  for (GameObject* root : engine.ActiveScene().RootObjects()) {
    if (root == nullptr) continue;
    for (const auto* panel : root->GetComponentsInChildren<GameUI::PricePanelUI>(true))
      text += " panel=" + Panel(*panel);
  }
  return text;
}

}  // namespace dreeve::app
