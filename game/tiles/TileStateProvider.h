#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/save_load/records/TileMapState.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::TileMapSystem {

/// Base of every per-tile state component. The library stores the state objects opaquely: a tile
/// hands its container to its providers and asks them for their current objects.
class TileStateProvider : public dreeve::Component {
 public:
  /// Makes the authored default the live state and applies it.
  virtual void InitState() = 0;
  /// The current state object (the live one, or the default before any is live). Never null.
  virtual std::shared_ptr<ITileStateObject> GetTileState() = 0;
  /// Takes this provider's object from `tileStateContainer` (its default when the container has
  /// none of its class) and applies it.
  virtual void GatherState(const TileStateContainer& tileStateContainer) = 0;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

/// A provider of state objects of class T. After `InitState` the live state IS the authored
/// default object (no copy), so changes made during play stay in the default for the scene's
/// life; after `GatherState` it is the container's object, shared with the record.
template <class T>
class TileStateProviderT : public TileStateProvider {
 public:
  /// Authored per tile; never null.
  std::shared_ptr<T> defaultState = std::make_shared<T>();

  /// The live state, or the default before one is live.
  T& State() const { return state ? *state : *defaultState; }
  void SetState(std::shared_ptr<T> value) { state = std::move(value); }
  /// Whether a state is live (false until the first `InitState` or `GatherState`).
  bool HasLiveState() const { return state != nullptr; }

  void InitState() override {
    state = defaultState;
    ApplyState(*defaultState);
  }
  std::shared_ptr<ITileStateObject> GetTileState() override {
    return state ? std::static_pointer_cast<ITileStateObject>(state) : defaultState;
  }
  void GatherState(const TileStateContainer& tileStateContainer) override {
    state = tileStateContainer.GetState<T>(defaultState);
    ApplyState(state ? *state : *defaultState);
  }
  /// Makes the scene match `value`. Implemented by the game's provider.
  virtual void ApplyState(T& value) = 0;
  /// Calls `InitState`; the game's provider calls it when its object wakes.
  void InvokeInitState() { InitState(); }

 protected:
  std::shared_ptr<T> state;
};

}  // namespace TolvarGames::TileMapSystem
