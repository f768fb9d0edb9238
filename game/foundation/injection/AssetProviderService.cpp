/*
 * Forwards instantiation, loading and release to the current content catalog, looked up anew at
 * each use. The blocking calls turn a ContentError into a log line and null, while the
 * asynchronous ones let it reach whoever awaits the task. Only the injectable instantiation
 * touches the container, and it is therefore tied to the service's lifetime.
 */
#include "game/foundation/injection/AssetProviderService.h"

#include <exception>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"

namespace Foundation {
namespace {

dreeve::ContentCatalog& Catalog() {
  return dreeve::ContentCatalog::Current();
}

// Fire-and-forget: holds a handle, not the pointer, across the wait.
dreeve::Task<> ReleaseLater(dreeve::Ref<dreeve::Asset> asset, float delaySeconds) {
  co_await dreeve::Delay(delaySeconds, dreeve::DelayType::Scaled);
  // The asset may have gone during the delay, so the handle is resolved again before the hold is
  // given back.
  if (dreeve::Asset* live = asset.Get()) Catalog().Release(live);
}

}  // namespace

dreeve::Task<dreeve::GameObject*> AssetProviderService::InstantiateAsyncObject(std::string path, dreeve::Vector3 at) {
  co_return co_await Catalog().InstantiateAsync(std::move(path), at, dreeve::Math::Identity());
}

dreeve::Task<dreeve::GameObject*> AssetProviderService::InstantiateAsyncObjectInjectable(std::string path,
                                                                                         dreeve::Vector3 at) {
  // Must come before the catalog wait: the code after that wait uses diContainer, a member of this
  // service.
  co_await dreeve::BindTo(GetLifetime());  // the container it injects with goes with the service
  dreeve::GameObject* instance = co_await Catalog().InstantiateAsync(std::move(path), at, dreeve::Math::Identity());
  // Injection happens after the instance exists and before the awaiting caller receives it.
  if (instance != nullptr) diContainer.InjectInjectables(*instance);
  co_return instance;
}

void AssetProviderService::ReleaseInstance(dreeve::GameObject* instance) {
  if (instance == nullptr) return;
  // A false result means the catalog did not take the object back, so it is destroyed directly.
  if (!Catalog().ReleaseInstance(instance)) dreeve::Destroy(instance);
}

dreeve::GameObject* AssetProviderService::InstantiateObject(const std::string& path, const dreeve::Vector3& at) {
  try {
    return Catalog().Instantiate(path, at, dreeve::Math::Identity());
  } catch (const dreeve::ContentError& error) {
    dreeve::Log::Error(error.what());
    return nullptr;
  }
}

dreeve::Asset* AssetProviderService::LoadAssetObject(const std::string& path) {
  try {
    return Catalog().LoadAsset(path);
  } catch (const dreeve::ContentError& error) {
    dreeve::Log::Error(error.what());
    return nullptr;
  }
}

dreeve::Task<dreeve::Asset*> AssetProviderService::LoadAssetObjectAsync(std::string path) {
  co_return co_await Catalog().LoadAssetAsync(std::move(path));
}

void AssetProviderService::ReleaseAssetObject(dreeve::Asset* obj) {
  if (obj != nullptr) Catalog().Release(obj);
}

void AssetProviderService::ReleaseAssetObjectAfterDelay(dreeve::Asset* obj, float delaySeconds) {
  // The handle is made before the wait begins, and Forget lets this call return without awaiting
  // the release.
  ReleaseLater(dreeve::Ref<dreeve::Asset>(obj), delaySeconds).Forget();
}

void AssetProviderService::RejectAsset(const std::string& path, dreeve::Asset* asset, bool raise) {
  // The error names the entry's file when the catalog knows the key, otherwise the key itself.
  const dreeve::CatalogEntry* entry = Catalog().FindEntry(path);
  dreeve::ContentError error(entry != nullptr ? entry->file : path, "",
                             "asset '" + path + "' is a " +
                                 (asset->TypeName().empty() ? "template" : asset->TypeName()) +
                                 ", not the type asked for");
  // The message is built before this release because it reads the asset's type name. Releasing
  // before the throw gives the hold back on both outcomes.
  Catalog().Release(asset);
  if (raise) throw error;
  dreeve::Log::Error(error.what());
}

}  // namespace Foundation
