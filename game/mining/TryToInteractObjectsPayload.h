#pragma once

#include <span>

#include "engine/core/Object.h"
#include "game/contracts/IPlayerCharacterBrain.h"
#include "game/mining/IReqiuredToolInteractableObject.h"

namespace Mining {

/// What the player's look for something to mine hands to the interact command.
struct TryToInteractObjectsPayload {
  /// The brain that mines; for the current call only.
  Player::IPlayerCharacterBrain* PlayerCharacter = nullptr;
  /// The candidates: the looking component's own list, sorted in place by the command during the
  /// call. Entries may read empty.
  std::span<dreeve::Ref<IReqiuredToolInteractableObject>> ObjectsToAttack;
};

}  // namespace Mining
