#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/save_load/IStateObjectData.h"

namespace TolvarGames::TileMapSystem {

/// Marker of a per-tile state object; each concrete type is written with its type tag.
class ITileStateObject {
 public:
  virtual ~ITileStateObject() = default;
};

/// One tile's part of a tile map record: at most one state object per runtime type.
class TileStateContainer {
 public:
  explicit TileStateContainer(std::string id) : id_(std::move(id)) {}

  const std::string& Id() const { return id_; }
  const std::vector<std::shared_ptr<ITileStateObject>>& SubStates() const { return subStates_; }

  /// Appends unless an object of exactly the same runtime type is present (the first one wins).
  void AddState(std::shared_ptr<ITileStateObject> state) {
    if (!state) return;
    for (const auto& s : subStates_)
      if (typeid(*s) == typeid(*state)) return;
    subStates_.push_back(std::move(state));
  }
  /// The first object that is a T, or `defaultState`.
  template <class T>
  std::shared_ptr<T> GetState(std::shared_ptr<T> defaultState) const {
    for (const auto& s : subStates_)
      if (auto t = std::dynamic_pointer_cast<T>(s)) return t;
    return defaultState;
  }

 private:
  std::string id_;
  std::vector<std::shared_ptr<ITileStateObject>> subStates_;
};

/// A tile map's saved record (level file): one container per tile, by tile id, in insertion order.
class TileMapState final : public ::SaveLoad::IStateObjectData, public ::SaveLoad::ISceneData {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<TileStateContainer>>;

  TileMapState(std::string id, std::string sceneName) : id_(std::move(id)), sceneName_(std::move(sceneName)) {}

  const std::string& Id() const override { return id_; }
  const std::string& SceneName() const override { return sceneName_; }
  /// The tiles in insertion order (key, container).
  const std::vector<Entry>& Tiles() const { return tiles_; }

  /// Stores the container under its id, replacing one stored there.
  void AddTileState(std::shared_ptr<TileStateContainer> container) {
    if (!container) return;
    const std::string key = container->Id();
    Set(key, std::move(container));
  }
  /// Stores a container under `key` (a saved map's member name), replacing one stored there.
  void Set(const std::string& key, std::shared_ptr<TileStateContainer> container) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      tiles_[it->second].second = std::move(container);
    } else {
      index_.emplace(key, tiles_.size());
      tiles_.emplace_back(key, std::move(container));
    }
  }
  /// The container under `tileId`; a new empty one is stored and returned when there is none.
  std::shared_ptr<TileStateContainer> GetTileStateContainer(const std::string& tileId) {
    auto it = index_.find(tileId);
    if (it != index_.end()) return tiles_[it->second].second;
    auto made = std::make_shared<TileStateContainer>(tileId);
    Set(tileId, made);
    return made;
  }

 private:
  std::string id_;
  std::vector<Entry> tiles_;
  std::unordered_map<std::string, std::size_t> index_;
  std::string sceneName_;
};

}  // namespace TolvarGames::TileMapSystem
