/*
 * Starts mining on the first candidate, by priority, that an owned tool can handle. Execute
 * returns early unless the brain can start an action, orders the caller's list, and walks it until
 * a candidate passes both the interaction and the tool check. The chosen tool's asset is kept for
 * ToolForMining and given to the brain; at most one StartMine happens per call.
 */
#include "game/mining/StartPlayerInteractCommand.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/di/InjectionRegistry.h"
#include "game/contracts/ICharacterState.h"

namespace Mining {

using TolvarGame::Balance::Halvern::ToolObject;
using TolvarGame::Balance::Halvern::ToolObjectAsset;

void StartPlayerInteractCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&StartPlayerInteractCommand::Construct);
}

void StartPlayerInteractCommand::Construct(Player::IEquipmentService* equipment, GameData::IAssetBalance* balance) {
  equipmentService = equipment;
  assetBalance = balance;
}

void StartPlayerInteractCommand::Execute(TryToInteractObjectsPayload payload) {
  character = payload.PlayerCharacter;
  Player::IPlayerCharacterBrain* brain = payload.PlayerCharacter;
  if (brain == nullptr || equipmentService == nullptr || assetBalance == nullptr) return;
  Player::ICharacterState* state = brain->State();
  if (state == nullptr || !state->CanStartAction() || payload.ObjectsToAttack.empty()) return;

  // Sorted in place: the candidates are read once (nothing runs between that could destroy one),
  // sorted by the comparer, and their handles written back in that order.
  sorting.clear();
  for (const auto& ref : payload.ObjectsToAttack) sorting.push_back(Sortable{ref.Get(), ref});
  // std::sort isn't stable, so candidates the comparer rates equal may end up in either order.
  std::sort(sorting.begin(), sorting.end(),
            [this](const Sortable& a, const Sortable& b) { return comparer.Compare(a.candidate, b.candidate) < 0; });
  // The span views the caller's own list, so the new order is visible there after the call.
  for (std::size_t i = 0; i < sorting.size(); ++i) payload.ObjectsToAttack[i] = sorting[i].handle;

  for (const auto& candidate : payload.ObjectsToAttack) {
    IReqiuredToolInteractableObject* target = candidate.Get();
    if (target == nullptr || !target->CanInteract()) continue;
    std::shared_ptr<ToolObject> tool;
    if (!equipmentService->FindBestToolFor(target->RequiredToolType(), target->RequiredToolPower(), tool) || !tool)
      continue;
    const dreeve::Ref<ToolObjectAsset> asset = assetBalance->GetObjectAsset<ToolObjectAsset>(tool->Id());
    if (!asset) {
      dreeve::Log::Error("[Interaction] The owned tool '" + tool->Id() + "' has no tool asset in the balance");
      // Ends the whole search: later candidates aren't tried in place of this one.
      return;
    }
    // Set before StartMine, so code run by it already reads the new tool from ToolForMining.
    toolForMining = asset;
    brain->StartMine(*asset);
    return;
  }
}

}  // namespace Mining
