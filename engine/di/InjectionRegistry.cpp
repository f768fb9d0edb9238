#include "engine/di/InjectionRegistry.h"

namespace dreeve {

InjectionRegistry& InjectionRegistry::Global() {
  static InjectionRegistry registry;
  return registry;
}

const std::vector<std::size_t>& InjectionRegistry::EntriesFor(Object& object) const {
  const std::type_index dynamicType(typeid(object));
  auto it = cache_.find(dynamicType);
  if (it != cache_.end()) return it->second;
  // Whether a dynamic_cast succeeds depends on the dynamic class alone, so one probe per class serves.
  std::vector<std::size_t> list;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].fromObject && entries_[i].fromObject(&object) != nullptr) list.push_back(i);
  return cache_.emplace(dynamicType, std::move(list)).first->second;
}

int InjectionRegistry::Inject(Object& object, IObjectResolver& resolver) const {
  // Copy: an injection method may register more (it should not, but must not break the walk).
  const std::vector<std::size_t> list = EntriesFor(object);
  for (std::size_t i : list) entries_[i].apply(entries_[i].fromObject(&object), resolver);
  return static_cast<int>(list.size());
}

int InjectionRegistry::InjectPlain(const std::type_info& type, void* object, IObjectResolver& resolver) const {
  int n = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].type != std::type_index(type)) continue;
    entries_[i].apply(object, resolver);
    ++n;
  }
  return n;
}

bool InjectionRegistry::HasInjection(Object& object) const {
  return !EntriesFor(object).empty();
}

}  // namespace dreeve
