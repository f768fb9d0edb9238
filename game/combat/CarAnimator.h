#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Combat {

/// Plays a turret's shot animation.
class CarAnimator final : public dreeve::Component {
 public:
  dreeve::Ref<dreeve::Animator> animator;

  /// Resets, then sets, the trigger "Shot".
  void Shot() {
    if (dreeve::Animator* a = animator.Get()) {
      a->ResetTrigger(ShotId());
      a->SetTrigger(ShotId());
    }
  }

 private:
  static int ShotId() {
    static const int id = dreeve::Animator::StringToHash("Shot");
    return id;
  }
};

}  // namespace Combat
