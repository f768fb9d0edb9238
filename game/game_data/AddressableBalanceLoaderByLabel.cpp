#include "game/game_data/AddressableBalanceLoaderByLabel.h"

#include <stdexcept>
#include <vector>

#include "engine/content/ContentCatalog.h"

namespace GameData {

AddressableBalanceLoaderByLabel::AddressableBalanceLoaderByLabel(std::string label, IAssetBalance& store)
    : label_(std::move(label)), store_(store) {}

dreeve::Task<IAssetBalance*> AddressableBalanceLoaderByLabel::LoadBalanceAsync() {
  // The store outlives the loader (both belong to one scope, the loader goes first), so a load
  // that resumes with its loader alive finds the store alive too.
  co_await dreeve::BindTo(lifetime_);
  IAssetBalance* store = &store_;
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
