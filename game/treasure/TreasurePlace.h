#pragma once

#include <memory>
#include <string>

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/physics/Collider.h"
#include "game/audio/IAudioService.h"
#include "game/contracts/IHaveHealth.h"
#include "game/contracts/ITileClosedVisuals.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/game_data/DropCollectionBalance.h"
#include "game/mining/IDamagable.h"
#include "game/mining/IReqiuredToolInteractableObject.h"
#include "game/treasure/RandomDropCollectionSpawner.h"
#include "game/treasure/TreasurePlaceView.h"
#include "game/treasure/TreasureStatistics.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Treasure {

/// A dig site on a tile, dug with a shovel. Every hit removes its damage from the site's hit
/// points, advances the view, scatters an extra drop while hit points remain and plays the dig
/// sound. The hit that empties it finishes it: a Materials site drops `dropCollection` through
/// `SpawnDropLootOppositePlayerCommand`, a Chest site spawns a chest of `chestPrefab` with that
/// collection at the view's placeholder (`SpawnChestCommand`), a None site gives nothing.
///
/// A finished site is no mining target any more: its collider goes off and stays off, also when
/// its tile switches interaction on, so the player never swings at it again and mines what stands
/// beside it. Content the finishing needs and lacks throws the fixed message ("DropLoot/Materials
/// is incorrectly set upped", "Chest is incorrectly set upped") from `ApplyDamage` to the tool hit,
/// which the frame logs; a missing view or extra-drop spawner is logged and that step skipped.
/// Made diggable by `Construct` (the level's injection); it has no per-frame work.
class TreasurePlace : public dreeve::Component,
                      public Mining::IReqiuredToolInteractableObject,
                      public TolvarGames::Utils::IInjectable,
                      public Tiles::ITileClosedVisuals,
                      public Mining::IDamagable,
                      public Player::IHaveHealth {
 public:
  enum class TreasureType { None = 0, Chest = 1, Materials = 2 };

  /// Raised once when digging finishes.
  dreeve::Event<TreasurePlace*> OnFinished;
  /// Raised on every report of an open tile.
  dreeve::Event<TreasurePlace*> OnTileOpened;

  int maxHp = 6;
  /// What the player's cone finds and the tool hits; its switch is the site's interaction switch.
  dreeve::Ref<dreeve::Collider> interactionCollider;
  dreeve::Ref<TreasurePlaceView> view;
  dreeve::Ref<RandomDropCollectionSpawner> extraDropCollectionSpawner;
  /// The dig sound's container.
  dreeve::AssetReference sound;
  TreasureType treasureType = TreasureType::None;
  /// The loot of a Materials site; the collection of a Chest site's chest.
  dreeve::Ref<GameData::DropCollectionBalanceAsset> dropCollection;
  dreeve::AssetReference chestPrefab;
  /// Told of the finish when set (injected).
  TreasureStatistics* statistics = nullptr;

  /// The injection method: keeps the services (global, outliving the site), makes a full health
  /// model and shows the full view. Running it again starts the site over.
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner, Audio::IAudioService* audioService);

  int InteractionPriority() const override;
  TolvarGame::Balance::Halvern::ToolType RequiredToolType() const override;
  int RequiredToolPower() const override { return 1; }

  /// The interaction collider is on (never again once finished).
  bool CanInteract() override;
  /// Switches the interaction collider; a finished site keeps it off.
  void SetInteractionEnabled(bool active) override;
  /// One hit of `damageValue` (the position is not used). Nothing before `Construct`.
  void ApplyDamage(int damageValue, dreeve::Vector3 damagerPosition) override;
  void OnTileClosed(bool closed) override;
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override { return healthBehaviour; }
  /// Refills the hit points and shows the matching stage (no caller in the game; a finished site
  /// stays finished).
  void Restore();

  float HpPercent() const;
  bool IsTileOpened() const { return isTileOpened; }
  bool IsFinished() const { return finished; }
  const std::string& SoundKey() const { return sound.key; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  void FinishDigging();
  void SpawnLoot();
  void SpawnChest();
  bool MaterialsSetUp() const { return static_cast<bool>(dropCollection); }
  bool ChestSetUp() const;
  void SetColliderEnabled(bool enabled);

  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  Audio::IAudioService* audioService = nullptr;
  std::shared_ptr<Player::IHealthBehaviour> healthBehaviour;
  dreeve::Subscription healthOverSubscription;
  bool isTileOpened = false;
  bool finished = false;
};

}  // namespace Treasure
