/*
 * Turns the state of the map on the same object into save-document text, and such text back into a
 * state. Writing wraps the map's record in a fresh container for the codec. Applying decodes
 * stateFile, picks out the map record and awaits the map's own SetStateAsync, so both directions
 * go through the map's save operations.
 */
#include "game/tiles/TileMapStateDebugger.h"

#include <memory>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "game/save_load/SaveCodec.h"
#include "game/save_load/StateContainer.h"
#include "game/tiles/TileMap.h"

namespace TolvarGames::TileMapSystem {

std::string TileMapStateDebugger::StateText() const {
  TileMap* map = GetComponent<TileMap>();
  if (map == nullptr) return {};
  SaveLoad::StateContainer container;
  container.AddStateObject(map->GetState());
  return SaveLoad::SaveCodec().Write(container);
}

void TileMapStateDebugger::LogState() {
  dreeve::Log::Info(StateText(), this);
}

void TileMapStateDebugger::ApplyState() {
  // The tool method returns here while the task may still be waiting inside the map's
  // SetStateAsync.
  Apply().Forget();
}

dreeve::Task<> TileMapStateDebugger::Apply() {
  co_await dreeve::BindTo(this);
  if (stateFile.empty()) {
    dreeve::Log::Info("Please add stateFile", this);
    co_return;
  }
  const std::shared_ptr<SaveLoad::StateContainer> read = SaveLoad::SaveCodec().Read(stateFile);
  std::shared_ptr<SaveLoad::IStateObjectData> record;
  if (read && read->StateObjects)
    for (const auto& r : *read->StateObjects)
      if (std::dynamic_pointer_cast<TileMapState>(r)) {
        // The first TileMapState wins; records of other types before it and everything after it
        // are passed over.
        record = r;
        break;
      }
  if (TileMap* map = GetComponent<TileMap>()) co_await map->SetStateAsync(record);
}

void TileMapStateDebugger::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TileMapStateDebugger>("TileMapStateDebugger")
      .Field("stateFile", &TileMapStateDebugger::stateFile)
      .Method("LogState", &TileMapStateDebugger::LogState)
      .Method("ApplyState", &TileMapStateDebugger::ApplyState);
}

}  // namespace TolvarGames::TileMapSystem
