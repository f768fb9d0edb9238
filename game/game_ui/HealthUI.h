#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/contracts/IHealthBehaviour.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// A character's two-layer health bar: the health layer shows the current share of hit points,
/// the trailing layer follows it (on a hit the health layer drops at once and the trailing one
/// slides down; on a heal the trailing one jumps and the health layer slides up). The bar's
/// `root` is shown only while the character is hurt but alive (0 < share < 1).
///
/// Bound to one health model at a time: `SetHealthBehaviour` with another model stops listening
/// to the earlier one (a character's state attaches a new model at each of its brain's
/// injections). The listener ends when the bar is destroyed. Main thread only.
class HealthUI : public dreeve::Component {
 public:
  /// Seconds the sliding layer takes; 0 by default (it then lands in the next frame).
  float healthChangeDuration = 0;
  /// Filled image of the current health.
  dreeve::Ref<dreeve::Image> healthUiImage;
  /// Filled image of the trailing layer.
  dreeve::Ref<dreeve::Image> damageViewImage;
  /// The bar's object, switched with the bar's visibility.
  dreeve::Ref<dreeve::GameObject> root;

  /// Binds the bar to `healthBehaviour` (null unbinds it) and redraws it. The bar shares the model.
  void SetHealthBehaviour(std::shared_ptr<Player::IHealthBehaviour> healthBehaviour);
  /// Redraws the bar from the model's current share; `delta` < 0 is a hit, otherwise a heal or a
  /// redraw. Without a model, nothing.
  void HandleHealthChanged(int delta);

  /// The bound model, or null.
  const std::shared_ptr<Player::IHealthBehaviour>& HealthBehaviour() const { return healthBehaviour; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  /// Starts the slide of `image` to `fill`, ending the slide it had.
  void Slide(dreeve::Image* image, dreeve::Tween& slide, float fill);

  std::shared_ptr<Player::IHealthBehaviour> healthBehaviour;
  dreeve::Subscription healthChanged;
  dreeve::Tween healthSlide;
  dreeve::Tween damageSlide;
};

}  // namespace GameUI
