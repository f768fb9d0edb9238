/*
 * Spreads an amount of one material over several piles around a point. Execute filters out
 * requests with nothing to drop; Spawn then sizes the piles and issues them in turn, pausing
 * between them when a frequency is given. SpawnPile picks a direction and passes the pile on to
 * SpawnMaterialCommand.
 */
#include "game/mining/SpawnMaterialsInRangeCommand.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "game/mining/SpawnMaterialCommand.h"

namespace Mining {

void SpawnMaterialsInRangeCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&SpawnMaterialsInRangeCommand::Construct);
}

void SpawnMaterialsInRangeCommand::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  commandRunner = runner;
}

void SpawnMaterialsInRangeCommand::Execute(SpawnMaterialsInRangePayload payload) {
  if (payload.MaximumStacksAmount <= 0 || payload.TotalAmount == 0) return;
  if (payload.TotalAmount < 0) {
    const auto* material = payload.MaterialToSpawn.Get();
    dreeve::Log::Warning("[SpawnMaterials] A drop of " + std::to_string(payload.TotalAmount) + " units of '" +
                         (material != nullptr ? material->Id() : std::string("?")) + "' was not made");
    return;
  }
  Spawn(std::move(payload)).Forget();
}

dreeve::Task<> SpawnMaterialsInRangeCommand::Spawn(SpawnMaterialsInRangePayload payload) {
  co_await dreeve::BindTo(lifetime);
  const int piles = payload.MaximumStacksAmount;
  // 7 units in 3 piles give base 2 and extra 1, so the piles hold 3, 2 and 2.
  const int base = payload.TotalAmount / piles;
  int extra = payload.TotalAmount - base * piles;
  for (int i = 0; i < piles; ++i) {
    int units = base;
    if (extra > 0) {
      ++units;
      --extra;
    }
    // With fewer units than piles the base is 0: 2 units in 5 piles make two piles of 1 and stop
    // here.
    if (units <= 0) break;  // no empty pile
    SpawnPile(payload, units);
    if (payload.SpawnFrequency > 0 && i + 1 < piles) co_await dreeve::Delay(payload.SpawnFrequency);
  }
}

void SpawnMaterialsInRangeCommand::SpawnPile(const SpawnMaterialsInRangePayload& payload, int units) {
  dreeve::Vector2 direction = dreeve::Random::insideUnitCircle();
  const float length = glm::length(direction);
  // The random point may lie anywhere inside the circle; scaling it to length 1 puts the pile at
  // the full Range. A point too close to the centre has no usable direction and gives no offset.
  direction = length > 0.00001f ? direction / length : dreeve::Vector2(0.f);
  commandRunner->Execute<SpawnMaterialCommand>(
      SpawnMaterialPayload{payload.MaterialToSpawn, units, payload.SpawnPosition, direction * payload.Range});
}

}  // namespace Mining
