// The save form of a level's tile map: its tiles by key, each a list of tagged sub-states (the
// game has one sub-state type, HalvernTileState).

#include "game/save_load/RecordCodec.h"
#include "game/save_load/records/HalvernTileState.h"
#include "game/save_load/records/TileMapState.h"

namespace SaveLoad::Codec {

namespace {

using TolvarGames::TileMapSystem::TileMapState;
using TolvarGames::TileMapSystem::TileStateContainer;

void WriteTileMap(const TileMapState& r, Json& o) {
  Put(o, "Id", r.Id());
  Json tiles = Json::object();
  // Appends straight to the underlying storage, without looking up each key. That cannot produce
  // duplicates, because TileMapState::Set keeps one entry per key.
  auto& members = tiles.get_ref<Json::object_t&>();
  members.reserve(r.Tiles().size());
  for (const auto& [key, c] : r.Tiles()) {
    if (!c) {
      members.emplace_back(key, nullptr);
      continue;
    }
    Json e = NewObject(2);
    Put(e, "Id", c->Id());
    Json subs = Json::array();
    for (const auto& s : c->SubStates()) subs.push_back(Types().WriteSubState(*s));
    Put(e, "SubStates", std::move(subs));
    members.emplace_back(key, std::move(e));
  }
  Put(o, "Tiles", std::move(tiles));
  Put(o, "SceneName", r.SceneName());
}

// Gathers the members first because a container takes its id only at construction, and the file
// may list SubStates before Id.
std::shared_ptr<TileStateContainer> ReadTile(const SaveValue& v, const SavePath& p, const RecordReader& rd) {
  std::string id;
  std::vector<std::shared_ptr<ITileStateObject>> subs;
  EachPlainMember(v, p, [&](std::string_view k, const SaveValue& m) {
    const SavePath mp = p.Member(k);
    if (Is(k, "Id")) {
      id = ReadText(m, mp);
    } else if (Is(k, "SubStates")) {
      // Should the member occur twice, the later list replaces the earlier one instead of
      // extending it.
      subs.clear();
      ReadArray(m, mp).ForEachElement(
          [&](std::size_t i, const SaveValue& e) { subs.push_back(Types().ReadSubState(e, mp.At(i), rd)); });
    }
  });
  auto c = std::make_shared<TileStateContainer>(std::move(id));
  // AddState drops null objects and a second object of the same runtime type, so of two
  // HalvernTileState entries the first is kept.
  for (auto& sub : subs) c->AddState(std::move(sub));
  return c;
}

std::shared_ptr<TileMapState> ReadTileMap(const SaveValue& o, const SavePath& p, const RecordReader& rd) {
  std::string id, sceneName;
  std::optional<SaveValue> tiles;
  // An owned copy of the name as the file gave it, needed after the callback for the paths of the
  // tiles.
  std::string tilesName;
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (Is(k, "Id")) {
      id = ReadText(v, m);
    } else if (Is(k, "SceneName")) {
      sceneName = ReadText(v, m);
    } else if (Is(k, "Tiles")) {
      tiles = v;
      tilesName = k;
    }
  });
  // The tiles are read once the map exists, whatever the order of its members.
  auto r = std::make_shared<TileMapState>(std::move(id), std::move(sceneName));
  // Without a Tiles member the map simply has no tiles.
  if (tiles) {
    const SavePath tp = p.Member(tilesName);
    dreeve::ValueChecks::RequireObject(*tiles, tp);
    // The member name is the key, even if the container's own Id differs. A repeated name replaces
    // the container but keeps its first position.
    tiles->ForEachMember(
        [&](std::string_view key, const SaveValue& v) { r->Set(std::string(key), ReadTile(v, tp.Member(key), rd)); });
  }
  return r;
}

void WriteHalvernTile(const HalvernTileState& s, Json& o) {
  Put(o, "IsOpen", s.isOpen);
  Put(o, "Materials", CollectionValue(s.materials.get()));
}

// Members absent from the file leave the tile closed with its initial collection. Materials are
// filled into that existing collection, not assigned, which keeps the pointer non-null.
std::shared_ptr<HalvernTileState> ReadHalvernTile(const SaveValue& o, const SavePath& p, const RecordReader& rd) {
  auto s = std::make_shared<HalvernTileState>();
  EachMember(o, p, [&](std::string_view k, const SaveValue& v, const SavePath& m) {
    if (Is(k, "IsOpen"))
      s->isOpen = ReadBool(v, m);
    else if (Is(k, "Materials"))
      rd.FillCollection(*s->materials, v, m);
  });
  return s;
}

}  // namespace

void AddTileMapRecords(RecordTypes& types) {
  types.Record<TileMapState, &WriteTileMap, &ReadTileMap>(std::string("TolvarGames.TileMapSystem.TileMapState, ") +
                                                          SaveCodec::TILE_MAP_MODULE);
  // The tile map functions reach sub-states through Types() and never name HalvernTileState, so
  // another sub-state type needs its own registration and no change to them.
  types.SubState<HalvernTileState, &WriteHalvernTile, &ReadHalvernTile>(GameTag("HalvernTileState"));
}

}  // namespace SaveLoad::Codec
