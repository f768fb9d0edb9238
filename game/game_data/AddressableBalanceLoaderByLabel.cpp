#include "game/game_data/AddressableBalanceLoaderByLabel.h"

#include <stdexcept>
#include <vector>

#include "engine/content/ContentCatalog.h"

namespace GameData {

AddressableBalanceLoaderByLabel::AddressableBalanceLoaderByLabel(std::string label, IAssetBalance& store)
    : label_(std::move(label)), store_(store) {}

dreeve::Task<IAssetBalance*> AddressableBalanceLoaderByLabel::LoadBalanceAsync() {
  IAssetBalance* store = &store_;  // the global store outlives the load; the loader may not
  std::vector<BalanceDataAsset*> assets;
  std::exception_ptr failure;
  try {
    assets = co_await dreeve::ContentCatalog::Current().LoadAssetsAsync<BalanceDataAsset>(label_);
  } catch (const dreeve::OperationCanceledException&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  store->Clear();
  if (failure) std::rethrow_exception(failure);
  store->AddAssets<BalanceDataAsset>(assets);
  co_return store;
}

}  // namespace GameData
