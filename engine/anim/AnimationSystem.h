#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace dreeve {

class Animator;
class TypeRegistry;

/// Evaluates every enabled `Animator` once per frame in the update phase, after the components'
/// `Update` and the tweens, by the scaled frame time, in the order the animators were enabled.
/// Clip events find their methods in `registry` (the program's `TypeRegistry::Global()` when
/// null).
class AnimationSystem final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Animation;

  void Update() override;

  /// Called by `Animator` when it is enabled and disabled.
  void Register(Animator* animator);
  void Unregister(Animator* animator);

  /// Where clip events look up method names; null for the global registry. Not owned.
  const TypeRegistry* registry = nullptr;
  const TypeRegistry& Registry() const;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace dreeve
