#pragma once

#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IObjectResolver.h"
#include "game/foundation/commands/ICommandAssetDataBase.h"
#include "game/foundation/commands/ICommandFactory.h"

namespace TolvarGames::Command::Container {

/// The command factory of the game: one instance per command class for the whole run, found by
/// exact class in one lookup without allocation. Plain commands are made on first request with
/// their default constructor and injected by the container; command assets are injected and
/// cached, by their own class, when the asset database reports a load (a class already cached is
/// skipped, so a repeated load changes nothing). A global single instance.
///
/// Plain commands are owned by the factory; command assets by the content catalog, kept loaded by
/// the database (an asset entry that was unloaded counts as absent).
class ContainerCommandFactory final : public Interfaces::ICommandFactory, public dreeve::IDisposable {
 public:
  /// Subscribes to the database's loaded event: the factory must exist before a load finishes.
  /// Both arguments must outlive the factory.
  ContainerCommandFactory(dreeve::IObjectResolver& diContainer, Assets::ICommandAssetDataBase& commandAssetDataBase);

  using Interfaces::ICommandFactory::GetCommand;
  Interfaces::ICommandEntity& GetCommand(const Interfaces::CommandType& type) override;

  /// Unsubscribes from the database. Commands stay cached.
  void Dispose() override;

  /// The cached instance of exactly `type`, or null (for tests and tools).
  Interfaces::ICommandEntity* Find(std::type_index type) const;

 private:
  struct Entry {
    std::unique_ptr<Interfaces::ICommandEntity> owned;  // plain commands and early-made asset commands
    dreeve::Ref<Interfaces::ICommandEntity> asset;      // loaded command assets
    /// A command interface: the class bound to it, whose entry holds the instance.
    std::optional<std::type_index> bound;
    Interfaces::ICommandEntity* Get() const { return owned ? owned.get() : asset.Get(); }
  };

  /// Injects every loaded asset whose class is not cached yet and caches it. An injection error
  /// propagates (it fails the load).
  void OnCommandAssetsLoaded();
  void InjectCommand(Interfaces::ICommandEntity& command);

  dreeve::IObjectResolver& diContainer;
  Assets::ICommandAssetDataBase& commandAssetDataBase;
  std::unordered_map<std::type_index, Entry> commandsCache;
  dreeve::Subscription commandsLoadedSubscription;
};

}  // namespace TolvarGames::Command::Container
