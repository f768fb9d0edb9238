#pragma once

#include "engine/di/IObjectResolver.h"
#include "game/foundation/injection/IAssetProvider.h"

namespace Foundation {

/// The global asset provider over the current engine's content catalog. It injects with the
/// container it is given (the global one) and keeps no records of what it made. An injecting
/// instantiation still waiting when the service is destroyed ends as cancelled and injects nothing
/// (the instance, when it arrives, stays in its scene).
class AssetProviderService final : public IAssetProvider {
 public:
  /// `diContainer` must outlive the service (it is the container that owns it).
  explicit AssetProviderService(dreeve::IObjectResolver& diContainer) : diContainer(diContainer) {}

  dreeve::Task<dreeve::GameObject*> InstantiateAsyncObject(std::string path, dreeve::Vector3 at) override;
  dreeve::Task<dreeve::GameObject*> InstantiateAsyncObjectInjectable(std::string path, dreeve::Vector3 at) override;
  void ReleaseInstance(dreeve::GameObject* instance) override;

  dreeve::GameObject* InstantiateObject(const std::string& path, const dreeve::Vector3& at) override;
  dreeve::Asset* LoadAssetObject(const std::string& path) override;
  dreeve::Task<dreeve::Asset*> LoadAssetObjectAsync(std::string path) override;
  void ReleaseAssetObject(dreeve::Asset* obj) override;
  void ReleaseAssetObjectAfterDelay(dreeve::Asset* obj, float delaySeconds) override;

 protected:
  void RejectAsset(const std::string& path, dreeve::Asset* asset, bool raise) override;

 private:
  dreeve::IObjectResolver& diContainer;
};

}  // namespace Foundation
