#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/foundation/commands/ICommandEntity.h"

namespace TolvarGames::Command::Assets {

/// The loaded command assets. Enumerating yields handles (they read empty once an asset was
/// unloaded).
class ICommandAssetDataBase {
 public:
  using Entries = std::vector<dreeve::Ref<Interfaces::ICommandEntity>>;

  virtual ~ICommandAssetDataBase() = default;

  /// Loads every command asset of the label; see the implementation for failures.
  virtual dreeve::Task<> LoadAllCommandAssets() = 0;
  /// Calls `handler` after each load, successful or not. Unsubscribe by dropping the token.
  [[nodiscard]] virtual dreeve::Subscription SubscribeOnCommandsLoaded(std::function<void()> handler) = 0;

  /// The loaded command assets in load order; valid until the next load or disposal.
  virtual const Entries& Commands() const = 0;
  Entries::const_iterator begin() const { return Commands().begin(); }
  Entries::const_iterator end() const { return Commands().end(); }
};

}  // namespace TolvarGames::Command::Assets
