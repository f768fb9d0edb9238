#pragma once

#include "engine/core/Lifetime.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/foundation/commands/ICommandWithPayload.h"
#include "game/game_data/MaterialObject.h"

namespace dreeve {
class InjectionRegistry;
}

namespace Mining {

/// An amount of one material to drop around a point.
struct SpawnMaterialsInRangePayload {
  dreeve::Vector3 SpawnPosition{0.f};
  dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> MaterialToSpawn;
  /// Distance from the spawn point at which the piles land.
  float Range = 0;
  /// The most piles the amount is split into.
  int MaximumStacksAmount = 0;
  /// Units to drop.
  int TotalAmount = 0;
  /// Seconds of game time between two piles; 0 or less issues them all at once.
  float SpawnFrequency = 0;
};

/// Splits an amount into at most `MaximumStacksAmount` piles of equal size (the remainder one unit
/// each to the first piles, never an empty pile) and drops each as one piece landing `Range` away
/// in a random direction (`SpawnMaterialCommand`). Nothing is dropped for 0 or fewer piles or
/// units (a negative amount is warned). A plain command; its paced drops are bound to it and go on
/// by themselves otherwise (nothing cancels a drop in progress).
class SpawnMaterialsInRangeCommand final
    : public TolvarGames::Command::Interfaces::ICommandWithPayload<SpawnMaterialsInRangePayload> {
 public:
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner);
  void Execute(SpawnMaterialsInRangePayload payload) override;

  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> Spawn(SpawnMaterialsInRangePayload payload);
  void SpawnPile(const SpawnMaterialsInRangePayload& payload, int units);

  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  dreeve::Lifetime lifetime;
};

}  // namespace Mining
