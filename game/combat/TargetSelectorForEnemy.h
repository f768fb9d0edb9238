#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "game/contracts/ITargetForEnemy.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// An enemy's list of attackable targets, nearest first: every 0.8 to 1.2 × `castIteration`
/// seconds of game time (a random interval each time; the first search at the first frame with
/// positive game time) it lists the selectable `ITargetForEnemy`s on `layerMask` within
/// `targetSelectorRange` and sorts them by their distance then. Between searches the list is not
/// refreshed, only read past targets that can no longer be selected. Targets are kept by handle:
/// one destroyed meanwhile (a restart destroys the player) is passed over.
class TargetSelectorForEnemy final : public dreeve::Component {
 public:
  /// Base seconds between searches.
  float castIteration = 2;
  /// The interval drawn for the current wait.
  float actualCastIteration = 0;
  /// The most colliders one search considers, 1 to 20.
  int maxCachedCollidersAmount = 10;
  dreeve::LayerMask layerMask;
  float targetSelectorRange = 0;

  /// The first listed target that exists and can be selected now (for the current call), or null.
  ITargetForEnemy* GetNearestTarget();
  bool HasTarget() { return GetNearestTarget() != nullptr; }
  ITargetForEnemy* CurrentTarget() { return GetNearestTarget(); }
  /// One search now: list and sort. Allocates nothing once its buffers have their size.
  void CastAndSort();

  const std::vector<dreeve::Ref<ITargetForEnemy>>& Targets() const { return targets; }
  float LastIterationTime() const { return lastIterationTime; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Update() override;

 private:
  std::vector<dreeve::Ref<ITargetForEnemy>> targets;
  float lastIterationTime = 0;
  std::vector<dreeve::Ref<dreeve::Collider>> cachedColliders;
  std::vector<std::pair<float, dreeve::Ref<ITargetForEnemy>>> sorting_;
};

}  // namespace Combat
