#pragma once

#include <string>

#include "engine/content/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"

namespace Foundation {

/// Makes objects from keyed templates of the content catalog (with or without injection) and
/// loads and releases assets by key. Every instantiation places the instance at `at` with the
/// identity rotation and no parent. It keeps no records of what it made.
///
/// Returned objects and components are valid for the current call (or, for a task, the call in
/// which it completes): keep a `Ref` to hold one across frames. A key without a template, or a
/// failed load, fails the asynchronous operations with the catalog's `ContentError`; the
/// synchronous ones log the error and return null. The templated calls forward to the virtual core.
///
/// A routine that keeps the provider across a wait holds it as `dreeve::Ref<IAssetProvider>` (the
/// provider is a global service and may go with its scope while the routine waits).
class IAssetProvider : public virtual dreeve::LifetimeOwner {
 public:
  virtual ~IAssetProvider() = default;

  /// Instantiates at the origin and blocks; the instance's T, or null. No injection.
  template <class T>
  T* Instantiate(const std::string& path) {
    return Instantiate<T>(path, dreeve::Vector3(0.f));
  }
  /// Instantiates at `at` and blocks; the instance's T, or null when there is no instance (or it
  /// has no T). No injection.
  template <class T>
  T* Instantiate(const std::string& path, const dreeve::Vector3& at) {
    dreeve::GameObject* go = InstantiateObject(path, at);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  /// Task: instantiates at `at`; the instance's T or null. No injection.
  template <class T>
  dreeve::Task<T*> InstantiateAsync(std::string path, dreeve::Vector3 at) {
    dreeve::GameObject* go = co_await InstantiateAsyncObject(std::move(path), at);
    co_return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  /// Task: `InstantiateAsyncObjectInjectable`, then the instance's T or null.
  template <class T>
  dreeve::Task<T*> InstantiateAsyncInjectable(std::string path, dreeve::Vector3 at) {
    dreeve::GameObject* go = co_await InstantiateAsyncObjectInjectable(std::move(path), at);
    co_return go != nullptr ? go->GetComponent<T>() : nullptr;
  }

  /// Task: instantiates at `at`; the object or null. No injection.
  virtual dreeve::Task<dreeve::GameObject*> InstantiateAsyncObject(std::string path, dreeve::Vector3 at) = 0;
  /// Task: instantiates at `at`, then injects every `IInjectable` component of the instance and
  /// its active descendants, in the order the engine lists them. No instance: null, nothing injected.
  /// An injection method's exception fails the task.
  virtual dreeve::Task<dreeve::GameObject*> InstantiateAsyncObjectInjectable(std::string path, dreeve::Vector3 at) = 0;
  /// Releases an instance the catalog made; any other object is destroyed instead. Null: nothing.
  virtual void ReleaseInstance(dreeve::GameObject* instance) = 0;

  /// Loads the asset by key and blocks; null (the error logged) when it cannot be loaded or is
  /// not a T. The hold is not given back: the asset stays loaded.
  template <class T>
  T* LoadAsset(const std::string& path) {
    dreeve::Asset* asset = LoadAssetObject(path);
    T* typed = dynamic_cast<T*>(asset);
    if (asset != nullptr && typed == nullptr) RejectAsset(path, asset);
    return typed;
  }
  /// Task: loads the asset by key; fails with the catalog's error or when it is not a T.
  template <class T>
  dreeve::Task<T*> LoadAssetAsync(std::string path) {
    dreeve::Asset* asset = co_await LoadAssetObjectAsync(path);
    T* typed = dynamic_cast<T*>(asset);
    if (asset != nullptr && typed == nullptr) RejectAsset(path, asset, true);
    co_return typed;
  }
  /// Gives one hold of a loaded asset back to the catalog. Null or unknown: nothing.
  template <class T>
  void ReleaseAsset(T* obj) {
    ReleaseAssetObject(obj);
  }
  /// Returns at once; after `delaySeconds` of scaled game time (at least one frame, measured at
  /// the update step) releases the asset. Cannot be cancelled; an asset gone by then is skipped.
  template <class T>
  void ReleaseAssetAfterDelay(T* obj, float delaySeconds) {
    ReleaseAssetObjectAfterDelay(obj, delaySeconds);
  }

  /// The virtual core of the templated calls.
  virtual dreeve::GameObject* InstantiateObject(const std::string& path, const dreeve::Vector3& at) = 0;
  virtual dreeve::Asset* LoadAssetObject(const std::string& path) = 0;
  virtual dreeve::Task<dreeve::Asset*> LoadAssetObjectAsync(std::string path) = 0;
  virtual void ReleaseAssetObject(dreeve::Asset* obj) = 0;
  virtual void ReleaseAssetObjectAfterDelay(dreeve::Asset* obj, float delaySeconds) = 0;

 protected:
  /// Gives back the hold of an asset of the wrong type; logs the error, or throws it (`ContentError`).
  virtual void RejectAsset(const std::string& path, dreeve::Asset* asset, bool raise = false) = 0;
};

}  // namespace Foundation
