/*
 * Registers the selector under the same name, base and field as RegisterPlayer, so change both
 * together.
 */
#include "game/player/PlayerTargetSelector.h"

#include "engine/content/TypeRegistry.h"

DREEVE_CONTENT_TYPES(PlayerTargetSelector) {
  using Player::PlayerTargetSelector;
  registry.RegisterComponent<PlayerTargetSelector>("PlayerTargetSelector")
      .Base<Combat::LookAtTargetSelector>()
      .Field("playerBrain", &PlayerTargetSelector::playerBrain);
}
