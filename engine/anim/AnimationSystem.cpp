/*
 * Keeps the list of enabled animators and steps each of them by the frame's scaled time. Animators
 * join and leave through `Register` and `Unregister`, also in the middle of an update.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace dreeve {

const TypeRegistry& AnimationSystem::Registry() const {
  return registry != nullptr ? *registry : TypeRegistry::Global();
}

void AnimationSystem::Register(Animator* animator) {
  Ref<Animator> ref(animator);
  // A second entry would advance the animator twice per frame.
  if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimationSystem::Unregister(Animator* animator) {
  Ref<Animator> ref(animator);
  std::erase(animators_, ref);
}

void AnimationSystem::Update() {
  const float dt = Time::deltaTime();
  const auto list = animators_;  // events may enable or disable animators
  for (const auto& ref : list) {
    Animator* a = ref.Get();
    // An earlier animator's events may have disabled or destroyed this one since the copy was
    // made; one enabled meanwhile first runs next frame.
    if (a != nullptr && a->isActiveAndEnabled() && !a->IsDestroying()) a->Evaluate(dt);
  }
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace dreeve
