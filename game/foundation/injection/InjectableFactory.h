#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInjectable.h"
#include "engine/di/IObjectResolver.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace Foundation {

/// Base of the factories that make objects from keyed templates of the content catalog, inject
/// their `IInjectable` components (those on the instance and its active descendants) and keep a
/// handle of every instance they made, releasing them all when disposed. Instances are placed at
/// the given position and rotation with no parent.
///
/// Returned objects and components are valid for the current call (or the call in which the task
/// completes): keep a `Ref` to hold one across frames. Main thread only.
class InjectableFactory : public dreeve::IDisposable {
 public:
  /// `objectResolver` injects the instances and must outlive the factory.
  explicit InjectableFactory(dreeve::IObjectResolver& objectResolver) : objectResolver(objectResolver) {}
  /// Disposes (see `Dispose`).
  ~InjectableFactory() override;
  InjectableFactory(const InjectableFactory&) = delete;
  InjectableFactory& operator=(const InjectableFactory&) = delete;

  /// Task of the object: instantiates (never within the calling frame), waits cancellably, then,
  /// with `autoInject`, injects the instance and keeps its handle. A disposal during the wait ends
  /// the task as cancelled (the instance is released when it arrives); a missing template or bad
  /// content fails it with the catalog's error; an injection method's exception fails it too.
  dreeve::Task<dreeve::GameObject*> InstantiateAsync(std::string key, dreeve::Vector3 position,
                                                     dreeve::Quaternion rotation, bool autoInject = true);
  /// The previous, then the instance's T (null when there is no instance or no T).
  template <class T>
  dreeve::Task<T*> InstantiateAsync(std::string key, dreeve::Vector3 position, dreeve::Quaternion rotation,
                                    bool autoInject = true) {
    dreeve::GameObject* go = co_await InstantiateAsync(std::move(key), position, rotation, autoInject);
    co_return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  /// At the origin with the identity rotation.
  template <class T>
  dreeve::Task<T*> InstantiateAsync(std::string key, bool autoInject = true) {
    return InstantiateAsync<T>(std::move(key), dreeve::Vector3(0.f), dreeve::Math::Identity(), autoInject);
  }

  /// Instantiates within the call. No instance (a missing template or bad content, logged): null,
  /// nothing kept. Else injects when `autoInject`, keeps the handle, returns the object.
  dreeve::GameObject* Instantiate(const std::string& key, const dreeve::Vector3& position,
                                  const dreeve::Quaternion& rotation, bool autoInject = true);
  /// The previous, then its T (any component type or interface; null when none).
  template <class T>
  T* Instantiate(const std::string& key, const dreeve::Vector3& position, const dreeve::Quaternion& rotation,
                 bool autoInject = true) {
    dreeve::GameObject* go = Instantiate(key, position, rotation, autoInject);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* Instantiate(const std::string& key, bool autoInject = true) {
    return Instantiate<T>(key, dreeve::Vector3(0.f), dreeve::Math::Identity(), autoInject);
  }

  /// Releases an instance through the catalog; its handle stays kept (it reads empty afterwards).
  void ReleaseInstance(dreeve::GameObject* instance);

  /// Cancels the waiting instantiations, then releases every kept instance that still exists.
  /// Idempotent. Afterwards asynchronous instantiations end as cancelled at once.
  void Dispose() override;

  /// Handles of the instances made, in creation order (for tests and tools).
  const std::vector<dreeve::Ref<dreeve::GameObject>>& Instances() const { return instancesCache; }

 protected:
  /// Injects the `IInjectable` components of `instance` and its active descendants, in the order
  /// the engine lists them. An injection method may itself instantiate through this factory.
  void InjectComponents(dreeve::GameObject& instance);

  dreeve::IObjectResolver& objectResolver;

 private:
  void ReleaseAll();

  dreeve::CancellationTokenSource cancellationTokenSource;
  // Reused for every injection; a nested injection (an injection method instantiating through
  // this factory) gets a list of its own so this one is not refilled while it is walked.
  std::vector<dreeve::Ref<TolvarGames::Utils::IInjectable>> injectableComponents;
  bool injecting = false;
  std::vector<dreeve::Ref<dreeve::GameObject>> instancesCache;
};

}  // namespace Foundation
