/*
 * Keeps a list of command assets loaded through the content catalog. A load fills the list and
 * remembers what it holds; Dispose, also run by the destructor, uses that record to give the
 * assets back.
 */
#include "game/foundation/commands/AddressableCommandDataBase.h"

#include <exception>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"

namespace TolvarGames::Command::Assets {

AddressableCommandDataBase::~AddressableCommandDataBase() {
  Dispose();
}

dreeve::Task<> AddressableCommandDataBase::LoadAllCommandAssets() {
  // Comes before any member is touched, so that destroying the database ends the task at a wait
  // instead of resuming it on dead members.
  co_await dreeve::BindTo(lifetime);
  auto operation = dreeve::ContentCatalog::Current().LoadAssetsAsync<CommandDataAsset>(std::string(COMMAND_LABEL));
  loadAllCommandsOperation = operation;
  loadedAssets.clear();  // an earlier load is replaced, not released
  bool produced = false;
  std::vector<CommandDataAsset*> loaded;
  try {
    loaded = co_await operation;
    produced = true;
  } catch (const std::exception&) {
    // The catalog has logged the content error with its file and field; the list stays as it was.
  }
  if (produced) {
    commandsCache.clear();
    for (CommandDataAsset* asset : loaded) {
      commandsCache.emplace_back(asset);
      loadedAssets.emplace_back(asset);
    }
  }
  OnCommandsLoaded.Raise();
}

void AddressableCommandDataBase::Dispose() {
  commandsCache.clear();
  if (loadAllCommandsOperation.IsValid()) {
    // At shutdown the engine or its catalog may already be gone; then nothing is released and just
    // the lists are cleared.
    if (dreeve::Engine* engine = dreeve::Engine::TryCurrent()) {
      if (auto* catalog = engine->FindSystem<dreeve::ContentCatalog>()) {
        for (const auto& asset : loadedAssets)
          if (dreeve::Asset* live = asset.Get()) catalog->Release(live);
      }
    }
  }
  loadedAssets.clear();
  // The empty handle makes a second Dispose skip the release.
  loadAllCommandsOperation = {};
}

}  // namespace TolvarGames::Command::Assets
