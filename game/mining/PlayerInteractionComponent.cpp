#include "game/mining/PlayerInteractionComponent.h"

#include "engine/content/TypeRegistry.h"

namespace Mining {

void PlayerInteractionComponent::CheckForInteractables(Player::IPlayerCharacterBrain& /*interactedCharacter*/) {}

}  // namespace Mining
