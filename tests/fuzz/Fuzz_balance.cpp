// The balance reader: the input is a balance asset, the one asset carrying the label "Fuzzed",
// loaded by the game's balance loader into a store (the records read, their ids checked, the
// constants record looked for).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "game/game_data/AddressableBalanceLoaderByLabel.h"
#include "game/game_data/BalanceAsset.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dreeve::fuzz::FuzzContent& content = dreeve::fuzz::FuzzContent::WithBundledContent();
  content.Write("fuzzed/Asset.json", data, size);
  dreeve::Engine engine;
  content.Open(engine);
  GameData::BalanceAsset store;
  {
    GameData::AddressableBalanceLoaderByLabel loader("Fuzzed", store);
    auto task = loader.LoadBalanceAsync();
    for (int i = 0; i < 4 && !task.IsCompleted(); ++i) engine.Tick(1.f / 60);
    if (!task.IsCompleted()) {
      std::fprintf(stderr, "the balance load did not end within 4 frames\n");
      std::abort();
    }
    try {
      (void)task.GetResult();
    } catch (const dreeve::ContentError&) {
      // A bad balance is a named content error; anything else coming out is a fault.
    }
    for (const GameData::AssetHandle& asset : store) (void)store.FindObject(asset->Id());
  }
  return 0;
}
