#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Material.h"
#include "engine/ui/Text.h"
#include "game/contracts/IHealthBehaviour.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Floats the size of each health change of a character above it: a text that rises by
/// `verticalOffset` and fades out over `lifeTime`, then waits in the displayer's pool for the next
/// hint. Hints are children of the displayer, made as copies of `hintTemplate` (its name, layer,
/// local pose and text settings) when the pool is empty; the pool grows to the most hints shown
/// at once and never shrinks.
///
/// Listens to one health model at a time: `Init` with another model stops the hints of the
/// earlier one. The listener ends when the displayer is destroyed. Main thread only.
class CharacterHintsDisplayer : public dreeve::Component {
 public:
  /// The text element hints are copied from (usually an inactive child of the displayer).
  dreeve::Ref<dreeve::Text> hintTemplate;
  /// Range of a hint's local start x, in the displayer's canvas units.
  dreeve::Vector2 horizontalSpawnDeviationRange{-100.f, 100.f};
  /// Range of a hint's local start y.
  dreeve::Vector2 verticalSpawnDeviationRange{0.f, 50.f};
  /// No hint for a gain of health.
  bool isHideHeal = false;
  /// How far a hint rises (local units).
  float verticalOffset = 1.f;
  dreeve::Ease movementEase = dreeve::Ease::Linear;
  dreeve::Ease colorEase = dreeve::Ease::InQuad;
  /// Seconds a hint flies.
  float lifeTime = 2.f;
  /// Font material of health hints (may be null).
  dreeve::Ref<dreeve::Material> changeHealthOutlineMaterial;
  dreeve::Color damageFontColor = dreeve::Color::White();
  dreeve::Color healFontColor = dreeve::Color::White();

  /// Floats the health changes of `healthBehaviour` from now on (null: none); the displayer
  /// shares the model.
  void Init(std::shared_ptr<Player::IHealthBehaviour> healthBehaviour);
  /// "-5" (a change of 0 floats "0") in the damage colour, or "+3" in the heal colour unless heals
  /// are hidden, at the centre of the two ranges.
  void ShowChangeHealthChanged(int deltaHp);
  /// Floats `text` from the local point (`position`, 0) with `material` (may be null) and
  /// `color`, whose alpha is the start opacity.
  void ShowHint(const std::string& text, dreeve::Material* material, const dreeve::Color& color,
                const dreeve::Vector2& position);
  /// The centre of the two ranges ((0, 25) with the defaults).
  dreeve::Vector2 GetCenterPositionInRange() const;
  /// A point drawn from the engine's random source in each range, ends included.
  dreeve::Vector2 GetRandomPositionInRange() const;

  /// Hints flying now.
  int HintsInFlight() const;
  /// Hint elements made so far (flying or idle in the pool).
  int HintsMade() const { return static_cast<int>(hints.size()); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  /// An idle hint from the pool, or a new copy of the template; null without a template.
  dreeve::Text* TakeHint();

  std::deque<dreeve::Ref<dreeve::Text>> hintsPool;
  std::vector<dreeve::Ref<dreeve::Text>> hints;
  std::shared_ptr<Player::IHealthBehaviour> healthBehaviour;
  dreeve::Subscription healthChanged;
};

}  // namespace GameUI
