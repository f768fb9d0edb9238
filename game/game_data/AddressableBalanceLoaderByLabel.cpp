#include "game/game_data/AddressableBalanceLoaderByLabel.h"

#include <stdexcept>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "game/game_data/ConstantObject.h"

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
  RequireConstants(*store, assets);
  co_return store;
}

void AddressableBalanceLoaderByLabel::RequireConstants(const IAssetBalance& store,
                                                       const std::vector<BalanceDataAsset*>& assets) const {
  using TolvarGame::Balance::Halvern::ConstantObject;
  const std::shared_ptr<IBalanceObject> found = store.FindObject(ConstantObject::DEFAULT_KEY);
  if (dynamic_cast<const ConstantObject*>(found.get()) != nullptr) return;
  // Checked here rather than where the constants are first read (the backpack's defaults): this
  // is bad content, and the load is where it can be named by its file.
  const std::string key = ConstantObject::DEFAULT_KEY;
  if (found == nullptr)
    throw dreeve::ContentError(
        "catalog.json", "entries",
        "no asset labelled \"" + label_ + "\" holds the constants record \"" + key + "\" (a ConstantObjectAsset)");
  const dreeve::ContentCatalog& catalog = dreeve::ContentCatalog::Current();
  for (const BalanceDataAsset* asset : assets) {
    if (asset == nullptr || asset->Id() != key) continue;  // the first of the id is the one taken
    const dreeve::CatalogEntry* entry = catalog.FindEntry(asset->Key());
    throw dreeve::ContentError(
        entry != nullptr ? entry->file : asset->Key(), "value.Id",
        "the id \"" + key + "\" is the constants record's, but this asset is a " + asset->TypeName());
  }
  throw dreeve::ContentError("catalog.json", "entries", "the id \"" + key + "\" holds no constants record");
}

}  // namespace GameData
