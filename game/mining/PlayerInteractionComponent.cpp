/*
 * Turns the colliders a cone cast reports into a list of candidates and, once a countdown has run
 * out, hands that list and the asking character to a command. List and countdown stay in the
 * component between searches. Each search with candidates takes one frame's delta time off the
 * countdown, so its pace holds only if the search is called once per frame.
 */
#include "game/mining/PlayerInteractionComponent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/physics/Collider.h"
#include "game/mining/StartPlayerInteractCommand.h"

namespace Mining {

void PlayerInteractionComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PlayerInteractionComponent>("PlayerInteractionComponent")
      .Field("interacationDelay", &PlayerInteractionComponent::interacationDelay)
      .Min(0)
      .Field("coneCaster", &PlayerInteractionComponent::coneCaster);
}

void PlayerInteractionComponent::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&PlayerInteractionComponent::Construct);
}

void PlayerInteractionComponent::Awake() {
  // `clear()` keeps this capacity, so the searches don't reallocate while a cast reports at most
  // `MAX_CANDIDATES` hits.
  foundInteractables.reserve(MAX_CANDIDATES);
}

void PlayerInteractionComponent::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  commandRunner = runner;
}

void PlayerInteractionComponent::CheckForInteractables(Player::IPlayerCharacterBrain& interactedCharacter) {
  foundInteractables.clear();
  if (Foundation::ConeCasterComponent* caster = coneCaster.Get()) {
    for (const auto& hit : caster->Cast()) {
      const dreeve::Collider* collider = hit.Get();
      if (collider == nullptr) continue;
      if (auto* candidate = collider->gameObject()->GetComponent<IReqiuredToolInteractableObject>())
        foundInteractables.emplace_back(candidate);
    }
  }
  if (foundInteractables.empty()) {
    interactionCooldownTimer = interacationDelay;
    return;
  }
  // With a delay of 1 s and frames of 0.25 s, four searches only count down and the fifth runs the
  // command.
  if (interactionCooldownTimer > 0) {
    interactionCooldownTimer -= dreeve::Time::deltaTime();
    return;
  }
  if (commandRunner == nullptr) return;
  commandRunner->Execute<StartPlayerInteractCommand>(
      TryToInteractObjectsPayload{&interactedCharacter, foundInteractables});
}

}  // namespace Mining
