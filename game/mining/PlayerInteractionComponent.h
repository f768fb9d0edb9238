#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/contracts/IPlayerInteractionComponent.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/foundation/components/ConeCasterComponent.h"
#include "game/mining/IReqiuredToolInteractableObject.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// Looks in front of the player for something to mine, once per frame in which the brain asks:
/// the minable objects of the colliders in the cone caster's cone. While candidates stay in
/// reach, the delay `interacationDelay` runs down over the searches; from then on every search
/// runs `StartPlayerInteractCommand`. A search that finds nothing re-arms the whole delay (a fresh
/// component acts at once). Before its injection it runs no command. Allocates nothing.
class PlayerInteractionComponent : public dreeve::Component, public IPlayerInteractionComponent {
 public:
  static constexpr int MAX_CANDIDATES = 30;  // the most a cone caster reports

  /// Seconds candidates must be in reach before the first command runs.
  float interacationDelay = 1.0f;
  dreeve::Ref<Foundation::ConeCasterComponent> coneCaster;

  /// The injection method; the runner is global and outlives the component.
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner);
  void CheckForInteractables(Player::IPlayerCharacterBrain& interactedCharacter) override;

  float InteractionCooldownTimer() const { return interactionCooldownTimer; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void Awake() override;

 private:
  std::vector<dreeve::Ref<IReqiuredToolInteractableObject>> foundInteractables;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  float interactionCooldownTimer = 0;
};

}  // namespace Mining
