#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/audio/IAudioService.h"
#include "game/contracts/IActivatedOnTileOpened.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/game_data/ResourceObject.h"
#include "game/mining/IResourceObject.h"
#include "game/mining/MiningStatistics.h"
#include "game/mining/ResourceObjectState.h"
#include "game/mining/ResourceObjectView.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// A minable thing placed in the level (a tree, a rock, a bush). Its hit points are the materials
/// it still holds: an effective hit removes the damage (at most what is left) and drops exactly
/// that many units around it (`SpawnMaterialsInRangeCommand`); a hit with a too weak tool only
/// raises the view's fake-hit event. Every hit plays the record's sound. Emptied, it stops being
/// minable, switches its collider and navigation obstacle off and regrows after its record's
/// cooldown. Its tile switches its interaction (`SetInteractionEnabled`) and shows it
/// (`HandleOnTileOpened`).
///
/// Made minable by `Construct` (the level's injection). Bad content leaves it not minable, with one
/// error naming the object, the record and the field: no record, a record whose `MaterialCount` is
/// 0 or less, a record without its material, a material without a collectable piece template.
class ResourceObject : public dreeve::Component,
                       public IResourceObject,
                       public TolvarGames::Utils::IInjectable,
                       public Tiles::IActivatedOnTileOpened {
 public:
  int interactionPriority = 0;
  dreeve::Ref<TolvarGame::Balance::Halvern::ResourceObjectAsset> balanceObject;
  /// Distance from the object at which dropped pieces land.
  float SpawnRange = 0;
  /// The most piles one hit's drop is split into (0 drops nothing).
  int MaterialsSpawnsMaxAmount = 0;
  dreeve::Ref<ResourceObjectView> view;
  /// The collider the player's cone finds and the tool hits.
  dreeve::Ref<dreeve::Collider> targetCollider;
  /// Optional: blocks the navigation mesh while the object stands.
  dreeve::Ref<dreeve::NavMeshObstacle> obstacle;
  /// Counts the hits when set (injected).
  MiningStatistics* statistics = nullptr;

  /// The injection method: keeps the services (global, outliving the object), builds a full state
  /// from the record and shows the full stages. Running it again starts over full.
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner, Audio::IAudioService* audioService);

  int InteractionPriority() const override { return interactionPriority; }
  TolvarGame::Balance::Halvern::ToolType RequiredToolType() const override;
  int RequiredToolPower() const override;
  TolvarGame::Balance::Halvern::ResourceObjectAsset* BalanceAsset() const override { return balanceObject.Get(); }
  std::shared_ptr<Player::IHealthBehaviour> HealthBehaviour() const override;

  /// True once constructed and while not regrowing.
  bool CanInteract() override;
  void SetInteractionEnabled(bool value) override;
  void ApplyDamage(int damageValue, dreeve::Vector3 damagerPosition) override;
  void HandleOnTileOpened(bool opened, bool animated, float animationDuration) override;

  /// The key of the record's hit sound; empty without a record or a sound.
  const std::string& SoundKey() const;
  /// The live state, or null before `Construct` (or after bad content). For the current call.
  const ResourceObjectState* State() const { return state.get(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  /// The reason the record cannot be mined, or empty.
  std::string ContentProblem() const;
  void SetColliderEnabled(bool enabled);
  void SetObstacleEnabled(bool enabled);

  std::unique_ptr<ResourceObjectState> state;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  Audio::IAudioService* audioService = nullptr;
  bool miningEnabled = true;
};

}  // namespace Mining
