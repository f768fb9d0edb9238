/*
 * Derives a component's answers from its own flags and its owning GameObject, and turns changes of
 * the enabled flag into `OnEnable` and `OnDisable` calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace dreeve {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ != nullptr ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ != nullptr ? gameObject_->Name() : empty;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before awakening or after `Destroy`, only the flag is stored and no hook runs.
  if (gameObject_ == nullptr || !gameObject_->LifecycleLive() || !awoken_ || destroying_) return;
  if (enabled && !live_ && gameObject_->activeInHierarchy()) {
    // Set before the hook, so a nested `SetEnabled(false)` finds it live and runs `OnDisable`.
    live_ = true;
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

bool Component::IsDestroying() const { return doomed_; }

}  // namespace dreeve
