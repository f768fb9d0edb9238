#pragma once

#include <string>

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/physics/Collider.h"
#include "engine/tasks/Task.h"
#include "game/contracts/IActivatedOnTileOpened.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/mining/IInteractableObject.h"
#include "game/save_load/records/ChestSpawnerData.h"
#include "game/treasure/ChestView.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Treasure {

/// A chest: made by the chest spawner when a Chest dig site finishes, or placed in the level with
/// its fields authored (its tile then switches and shows it). The first entry of the player (the
/// collider whose own object carries the player's brain) into its trigger while it is interactive
/// opens it through `OpenChestCommand`; every later touch, and any touch while it is not
/// interactive (during its jump, while its tile is closed), is ignored. Its object is destroyed
/// open + hide milliseconds after the touch. Lives and dies with its level scene.
class Chest : public dreeve::Component,
              public Mining::IInteractableObject,
              public TolvarGames::Utils::IInjectable,
              public Tiles::IActivatedOnTileOpened {
 public:
  dreeve::Ref<GameData::DropCollectionBalanceAsset> dropBalance;
  std::string id;
  std::string prefabKey;
  dreeve::Ref<ChestView> view;
  /// The open sound's container.
  dreeve::AssetReference OpenChestSound;

  /// The injection method (the runner is a global service that outlives the chest).
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner);

  bool CanInteract() override { return interactionEnabled; }
  void SetInteractionEnabled(bool value) override { interactionEnabled = value; }
  void HandleOnTileOpened(bool opened, bool animated, float animationDuration) override;

  void SetId(std::string value) { id = std::move(value); }
  void SetDropBalance(dreeve::Ref<GameData::DropCollectionBalanceAsset> value) { dropBalance = std::move(value); }
  void SetPrefabKey(std::string value) { prefabKey = std::move(value); }
  /// Gives an empty id "Chest_" and a new GUID; returns the id either way.
  const std::string& GenerateNewId();
  /// The saved form: id, world position, world rotation as Euler degrees in [0, 360), the drop
  /// collection's id (none without one) and the template key.
  SaveLoad::ChestData GetData() const;
  /// The view's open animation (not awaited); the chest's object is destroyed open + hide
  /// milliseconds later. Bound to the chest.
  dreeve::Task<> StartOpenAnimation();
  void PlayGroundedVfx();

  const std::string& Id() const { return id; }
  ChestView* View() const { return view.Get(); }
  /// The drop collection asset, or null.
  GameData::DropCollectionBalanceAsset* Drop() const { return dropBalance.Get(); }
  bool JustOpened() const { return justOpened; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void OnTriggerEnter(dreeve::Collider* other) override;

 private:
  bool interactionEnabled = true;
  bool justOpened = false;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
};

}  // namespace Treasure
