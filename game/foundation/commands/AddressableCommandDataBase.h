#pragma once

#include <string_view>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/di/IDisposable.h"
#include "game/foundation/commands/CommandDataAsset.h"
#include "game/foundation/commands/ICommandAssetDataBase.h"

namespace TolvarGames::Command::Assets {

/// The command assets of the content catalog: every data asset labelled "Command". A global
/// single instance; the catalog owns the assets, this database holds them loaded until disposed.
class AddressableCommandDataBase final : public ICommandAssetDataBase, public dreeve::IDisposable {
 public:
  static constexpr std::string_view COMMAND_LABEL = "Command";

  /// Empty; nothing is loaded until `LoadAllCommandAssets`.
  AddressableCommandDataBase() = default;
  /// Disposes (see `Dispose`).
  ~AddressableCommandDataBase() override;
  AddressableCommandDataBase(const AddressableCommandDataBase&) = delete;
  AddressableCommandDataBase& operator=(const AddressableCommandDataBase&) = delete;

  /// Loads every `CommandDataAsset` labelled "Command" from the current engine's catalog (never
  /// within the calling frame). On success the list becomes exactly the loaded assets, in catalog
  /// order, so a repeated load leaves one entry per asset. A failed load (bad content, which the
  /// catalog logs with its file and field) leaves the list unchanged. Either way
  /// `OnCommandsLoaded` is raised after; an exception of a subscriber fails the task. The handle
  /// of an earlier load is replaced, not released (its assets stay loaded). When the database is
  /// destroyed during the load, the task ends as cancelled and nothing is raised (the assets that
  /// arrive stay loaded until the catalog closes).
  dreeve::Task<> LoadAllCommandAssets() override;
  [[nodiscard]] dreeve::Subscription SubscribeOnCommandsLoaded(std::function<void()> handler) override {
    return OnCommandsLoaded.Subscribe(std::move(handler));
  }
  const Entries& Commands() const override { return commandsCache; }

  /// Empties the list and gives the assets of the latest load back to the catalog. Idempotent.
  void Dispose() override;

 private:
  dreeve::Event<> OnCommandsLoaded;
  Entries commandsCache;
  dreeve::AsyncOperation<std::vector<CommandDataAsset*>> loadAllCommandsOperation;
  // What the latest successful load holds, as handles: released on disposal when still loaded.
  std::vector<dreeve::Ref<dreeve::Asset>> loadedAssets;
  dreeve::Lifetime lifetime;  // last: a load bound to it ends before the members go
};

}  // namespace TolvarGames::Command::Assets
