/*
 * Finds pools in two steps: a content key leads to the template's name, and the name leads to the
 * pool. A request that finds no live pool loads the template and makes one before it takes an
 * instance, while a release goes straight to the pool named on the instance. The coroutines bind
 * to the service's lifetime before they touch its members.
 */
#include "game/foundation/pools/InstancePoolService.h"

#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/Json.h"
#include "engine/content/Template.h"
#include "game/foundation/pools/PoolKey.h"

namespace Foundation {
namespace {

// Falls back to the content key when the template's root has no string under "name".
std::string TemplateName(const dreeve::Template& source) {
  const auto& root = source.Root();
  auto it = root.find("name");
  return it != root.end() && it->is_string() ? it->get<std::string>() : source.Key();
}

}  // namespace

InstancePool* InstancePoolService::FindPool(const std::string& key) const {
  // A pool key matches directly, other keys go through `poolKeys`: for a template "a/b" named "b",
  // "a/b" misses here, maps to "b" and finds that pool.
  auto found = pools.find(key);
  if (found == pools.end()) {
    auto alias = poolKeys.find(key);
    if (alias != poolKeys.end()) found = pools.find(alias->second);
  }
  if (found == pools.end() || !found->second->IsAlive()) return nullptr;
  return found->second.get();
}

dreeve::Task<InstancePool*> InstancePoolService::CreatePool(std::string key, int capacity) {
  co_await dreeve::BindTo(lifetime);
  dreeve::Template* source = co_await dreeve::ContentCatalog::Current().LoadAssetAsync<dreeve::Template>(key);
  std::string poolKey = TemplateName(*source);
  poolKeys[key] = poolKey;
  auto& slot = pools[poolKey];
  // Another request may have made this pool during the load, so a live one is kept with its
  // instances.
  if (slot == nullptr || !slot->IsAlive())
    slot = std::make_unique<InstancePool>(poolKey, *source, capacity, MAX_POOL_SIZE);
  co_return slot.get();
}

dreeve::Task<dreeve::GameObject*> InstancePoolService::GetAsync(std::string key) {
  co_await dreeve::BindTo(lifetime);
  InstancePool* pool = FindPool(key);
  if (pool == nullptr) pool = co_await CreatePool(key, START_CAPACITY);
  co_return pool->Get();
}

void InstancePoolService::Release(dreeve::GameObject* instance) {
  if (instance == nullptr) return;
  const auto* poolKey = instance->GetComponent<PoolKey>();
  if (poolKey == nullptr) return;
  auto found = pools.find(poolKey->Key);
  if (found == pools.end() || !found->second->IsAlive()) return;
  found->second->Release(*instance);
}

dreeve::Task<> InstancePoolService::Prewarm(std::string key, int amount) {
  co_await dreeve::BindTo(lifetime);
  if (FindPool(key) != nullptr) co_return;
  InstancePool* pool = co_await CreatePool(key, amount);
  if (amount <= 0) co_return;
  // Everything is taken before anything goes back, since `Get` would reuse a returned instance:
  // with `amount` 3, taking and returning in turn would make one object, not three.
  std::vector<dreeve::Ref<dreeve::GameObject>> taken;
  taken.reserve(static_cast<std::size_t>(amount));
  for (int i = 0; i < amount; ++i) taken.emplace_back(pool->Get());
  // Uses `Return`, not `Release`, so that no `IPooledObject` is told of a release during the
  // filling.
  for (const auto& instance : taken)
    if (dreeve::GameObject* live = instance.Get()) pool->Return(*live);
}

}  // namespace Foundation
