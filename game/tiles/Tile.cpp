/*
 * Fans a tile's start, load and save out to its state providers, all in the order of one baked
 * list. Bake fills that list and the id reference that the other methods read.
 */
#include "game/tiles/Tile.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace TolvarGames::TileMapSystem {

namespace {
// Lives as long as the program, because Id returns a reference and a local string would leave it
// dangling.
const std::string kNoId;
}  // namespace

void TileStateProvider::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterBase<TileStateProvider>("TileStateProvider");
}

const std::string& Tile::Id() const {
  const TileId* id = tileId.Get();
  return id != nullptr ? id->Id() : kNoId;
}

void Tile::InitState() {
  for (const auto& provider : tileSubStates)
    if (TileStateProvider* p = provider.Get()) p->InitState();
}

// Each provider receives the whole container, not an entry chosen for it here.
void Tile::ApplyState(const TileStateContainer& tileStateContainer) {
  for (const auto& provider : tileSubStates)
    if (TileStateProvider* p = provider.Get()) p->GatherState(tileStateContainer);
}

std::shared_ptr<TileStateContainer> Tile::GetState() const {
  auto container = std::make_shared<TileStateContainer>(Id());
  for (const auto& provider : tileSubStates)
    if (TileStateProvider* p = provider.Get()) container->AddState(p->GetTileState());
  return container;
}

void Tile::Bake() {
  tileId = GetComponent<TileId>();
  // Cleared first so that a repeated bake does not list providers twice.
  tileSubStates.clear();
  for (TileStateProvider* p : gameObject()->GetComponentsInChildren<TileStateProvider>(false))
    tileSubStates.emplace_back(p);
  // Uses the reference set above; a tile without the component still gets its provider list.
  if (TileId* id = tileId.Get()) id->ReGenerateId();
}

void Tile::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<Tile>("Tile")
      .Field("tileId", &Tile::tileId)
      .Field("tileSubStates", &Tile::tileSubStates)
      .Method("Bake", &Tile::Bake);
}

}  // namespace TolvarGames::TileMapSystem
