/*
 * Hands out instances of one template and takes them back onto a stack of handles, making a new
 * one when no live handle is left. Taking pops from the back and drops dead handles on the way;
 * returning purges them first, so the size limit counts live instances. Instances in use are not
 * tracked here.
 */
#include "game/foundation/pools/InstancePool.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Transform.h"
#include "game/foundation/pools/IPooledObject.h"
#include "game/foundation/pools/PoolKey.h"

namespace Foundation {

InstancePool::InstancePool(std::string key, dreeve::Template& poolTemplate, int capacity, int maxSize)
    : maxSize(maxSize), key(std::move(key)), poolTemplate(&poolTemplate) {
  idle.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
  // The parameter `key` hides the member and was moved from above, so the member is read through
  // `this`.
  root = dreeve::GameObject::Create("ObjectPool_" + this->key);
}

// Counts live handles, because those of destroyed instances stay in `idle` until `Get` or `Return`
// drops them.
int InstancePool::CountInactive() const {
  return static_cast<int>(
      std::count_if(idle.begin(), idle.end(), [](const auto& ref) { return static_cast<bool>(ref); }));
}

dreeve::GameObject* InstancePool::Create() {
  const dreeve::Template* source = poolTemplate.Get();
  if (source == nullptr) throw std::logic_error("The template of pool " + key + " was unloaded");
  // The catalog is asked by the template's content key, while the component gets the pool's own
  // key, by which the service finds the pool on release.
  dreeve::GameObject* instance = dreeve::ContentCatalog::Current().Instantiate(source->Key());
  instance->AddComponent<PoolKey>()->Key = key;
  return instance;
}

dreeve::GameObject* InstancePool::Get() {
  dreeve::GameObject* instance = nullptr;
  while (instance == nullptr && !idle.empty()) {
    instance = idle.back().Get();
    idle.pop_back();
  }
  if (instance == nullptr) instance = Create();
  instance->transform()->SetParent(nullptr);
  instance->SetActive(true);
  return instance;
}

void InstancePool::Release(dreeve::GameObject& instance) {
  if (auto* pooled = instance.GetComponent<IPooledObject>()) pooled->OnReleaseToPool();
  Return(instance);
}

void InstancePool::Return(dreeve::GameObject& instance) {
  std::erase_if(idle, [](const auto& ref) { return !ref; });
  const dreeve::Ref<dreeve::GameObject> handle(&instance);
  if (std::find(idle.begin(), idle.end(), handle) != idle.end())
    throw std::logic_error("Trying to release an object that has already been released to the pool.");
  if (dreeve::GameObject* parent = root.Get()) instance.transform()->SetParent(parent->transform());
  instance.SetActive(false);
  // With `maxSize` 100, a return that finds 99 idle instances parks the object, and one that finds
  // 100 destroys it.
  if (static_cast<int>(idle.size()) < maxSize) {
    idle.push_back(handle);
  } else {
    dreeve::Destroy(&instance);
  }
}

}  // namespace Foundation
