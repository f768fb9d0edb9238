#pragma once

#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/di/IObjectResolver.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/di/Registration.h"

namespace dreeve {

class ContainerBuilder;

/// The container of one scope, made by `ContainerBuilder::Build`. It serves the scope's
/// registrations, falls back to its parent for everything else, injects objects and disposes
/// what it created. Main thread only.
///
/// Ownership: it owns the single instances it created and the instances handed to it as
/// `unique_ptr`; `Dispose` (or its destruction) calls `IDisposable::Dispose` on what it created,
/// in reverse creation order, then deletes them in the same order. A parent must outlive its
/// children's use of it; a child whose parent was disposed resolves as if it had none.
class Container final : public IObjectResolver {
 public:
  /// Only the builder makes containers.
  class BuildKey {
    friend class ContainerBuilder;
    BuildKey() = default;
  };
  Container(BuildKey, std::vector<std::unique_ptr<detail::Registration>> regs, Container* parent,
            const InjectionRegistry& injection);
  ~Container() override;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Container* Parent() const { return parentAlive_.IsAlive() ? parent_ : nullptr; }
  void Dispose();
  bool IsDisposed() const { return disposed_; }
  /// How many instances this container created so far (not counting its parents').
  std::size_t CreatedCount() const { return created_.size(); }

  void Inject(Object& object) override;
  using IObjectResolver::Inject;
  void InjectGameObject(GameObject& root) override;
  void InjectInjectables(GameObject& root) override;

  /// The single instance served as T when it has already been made (here or in a parent), else
  /// null. Unlike `TryResolve` it never creates anything, so observers (a status display, tests)
  /// cannot change the order of first resolutions. For the current call only.
  template <class T>
  T* FindCreated() {
    return static_cast<T*>(FindCreatedType(typeid(T)));
  }
  void* FindCreatedType(const std::type_info& type);

  void* ResolveType(const std::type_info& type) override;
  void* TryResolveType(const std::type_info& type) override;
  void InjectPlain(const std::type_info& type, void* object) override;

 private:
  friend class ContainerBuilder;
  void BuildNow();
  void* Get(detail::Registration& r);
  void* Serve(detail::Registration& r, const std::type_info& type);
  detail::Registration* Find(const std::type_info& type, const std::function<void*(void*)>** cast);

  std::vector<std::unique_ptr<detail::Registration>> regs_;
  std::map<std::type_index, std::pair<detail::Registration*, std::function<void*(void*)>>> byType_;
  Container* parent_;
  LifetimeToken parentAlive_;
  std::optional<Lifetime> alive_{std::in_place};  // ends at disposal, not at destruction
  const InjectionRegistry* injection_;
  std::vector<std::pair<detail::Registration*, std::unique_ptr<detail::Holder>>> created_;
  bool disposed_ = false;
};

}  // namespace dreeve
