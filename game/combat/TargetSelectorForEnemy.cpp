/*
 * Searches a sphere around the enemy from time to time and keeps the targets found, nearest first.
 * Update times the searches; CastAndSort fills the collider buffer, measures and sorts in
 * `sorting_`, then copies the handles to `targets`, which GetNearestTarget only reads. The order
 * dates from the last search, so the first entry may no longer be the closest.
 */
#include "game/combat/TargetSelectorForEnemy.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMaskReader.h"
#include "engine/physics/Physics.h"

namespace Combat {

void TargetSelectorForEnemy::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TargetSelectorForEnemy>("TargetSelectorForEnemy")
      .Field("castIteration", &TargetSelectorForEnemy::castIteration)
      .Min(0)
      .Field("maxCachedCollidersAmount", &TargetSelectorForEnemy::maxCachedCollidersAmount)
      .Range(1, 20)
      .Field("layerMask", &TargetSelectorForEnemy::layerMask)
      .Field("targetSelectorRange", &TargetSelectorForEnemy::targetSelectorRange)
      .Min(0);
}

void TargetSelectorForEnemy::Update() {
  const float now = dreeve::Time::time();
  if (actualCastIteration < now - lastIterationTime) {
    // Drawn anew for each wait, so the searches of several enemies drift apart. With
    // `castIteration` 2 the waits lie between 1.6 and 2.4 seconds.
    actualCastIteration = dreeve::Random::Range(0.8f, 1.2f) * castIteration;
    lastIterationTime = now;
    CastAndSort();
  }
}

void TargetSelectorForEnemy::CastAndSort() {
  const std::size_t size = maxCachedCollidersAmount > 0 ? static_cast<std::size_t>(maxCachedCollidersAmount) : 0;
  // The buffer's size is the limit of the query, so neither list can outgrow what is reserved
  // here. It changes only when the setting does.
  if (cachedColliders.size() != size) {
    cachedColliders.resize(size);
    sorting_.reserve(size);
    targets.reserve(size);
  }
  const dreeve::Vector3 origin = transform()->Position();
  const int found =
      size > 0 ? dreeve::Physics::OverlapSphereNonAlloc(origin, targetSelectorRange, cachedColliders, layerMask.value)
               : 0;
  sorting_.clear();
  for (int i = 0; i < found; ++i) {
    dreeve::Collider* collider = cachedColliders[static_cast<std::size_t>(i)].Get();
    auto* target = collider != nullptr ? collider->gameObject()->GetComponent<ITargetForEnemy>() : nullptr;
    // Filtered after the query, so colliders that are no targets use up places in the buffer too.
    if (target == nullptr || !target->CanSelected()) continue;
    sorting_.emplace_back(dreeve::Math::Distance(target->Position(), origin), target);
  }
  // An insertion sort of at most 20 entries: stable (equal distances keep the query's order, so
  // runs repeat) and, unlike std::stable_sort, without a buffer of its own.
  for (std::size_t i = 1; i < sorting_.size(); ++i)
    for (std::size_t j = i; j > 0 && sorting_[j].first < sorting_[j - 1].first; --j)
      std::swap(sorting_[j], sorting_[j - 1]);
  targets.clear();
  for (const auto& [distance, target] : sorting_) targets.push_back(target);
}

ITargetForEnemy* TargetSelectorForEnemy::GetNearestTarget() {
  for (const dreeve::Ref<ITargetForEnemy>& entry : targets)
    if (ITargetForEnemy* target = entry.Get(); target != nullptr && target->CanSelected()) return target;
  return nullptr;
}

}  // namespace Combat
