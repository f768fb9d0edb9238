#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tasks/Task.h"

namespace dreeve {
class TypeRegistry;
}

namespace Treasure {

/// A chest's look: the open effect, the animator's "IsOpened" bool, and a shrink of the view's own
/// transform to nothing after the open animation; the grounded effect when the chest lands.
/// Missing effects or animator skip their steps.
class ChestView : public dreeve::Component {
 public:
  static constexpr float MILLISECONDS_TO_SECONDS = 0.001f;
  /// The animator's id of "IsOpened", shared by all views.
  static int isOpenedAnimationId();

  int openAnimationLenghtMilliseconds = 0;
  int hideAnimationLenghtMilliseconds = 0;
  dreeve::Ref<dreeve::Animator> animator;
  dreeve::Ref<dreeve::ParticleSystem> openChestVfx;
  dreeve::Ref<dreeve::ParticleSystem> groundedVfx;

  /// Plays the open effect, sets "IsOpened", and after the open length starts the shrink over the
  /// hide length (not awaited). Bound to the view: it ends when the view is gone.
  dreeve::Task<> PlayOpenAnimation();
  void PlayOpenVFX();
  void PlayGroundedVfx();
  int TotalAnimationDelay() const { return openAnimationLenghtMilliseconds + hideAnimationLenghtMilliseconds; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Treasure
