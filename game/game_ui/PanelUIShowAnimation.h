#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// A panel's scale-in and scale-out: `Show` tweens its own object's scale to 1 and `Hide` to 0
/// over `animationDuration` with `easeType`, then calls the given callback. A new show or hide
/// ends the one running (its callback is not called). The tween dies with the object.
class PanelUIShowAnimation : public dreeve::Component {
 public:
  float animationDuration = 0.2f;
  dreeve::Ease easeType = dreeve::Ease::InBounce;

  /// `onComplete` may be empty.
  void Show(std::function<void()> onComplete = {});
  void Hide(std::function<void()> onComplete = {});

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  void ScaleTo(float scale, std::function<void()> onComplete);

  dreeve::Tween running;
};

}  // namespace GameUI
