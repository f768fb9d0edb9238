#include "game/mining/PlayerToolDamageComponent.h"

#include "engine/content/TypeRegistry.h"

DREEVE_CONTENT_TYPES(MiningPlayerToolDamageComponent) {
  registry.RegisterComponent<Mining::PlayerToolDamageComponent>("PlayerToolDamageComponent");
}
