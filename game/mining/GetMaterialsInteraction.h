#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/contracts/IGetMaterialsInteraction.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/foundation/components/OverlapEvents.h"
#include "game/mining/MaterialInteractionObject.h"

namespace dreeve {
class TypeRegistry;
}

namespace Mining {

/// Picks up the material pieces the player walks over: the pieces among the colliders newly in
/// reach of the player's pickup sensor (each piece once, in the reported order) go to one run of
/// `PickupMaterialsCommand`. Listens to the sensor while enabled. Runs nothing before the brain
/// gave it the command runner.
class GetMaterialsInteraction : public dreeve::Component, public IGetMaterialsInteraction {
 public:
  /// The player's pickup sensor.
  dreeve::Ref<Foundation::OverlapEvents> overlapEvents;

  /// Keeps the player's brain (as a handle) and the command runner (a global service that
  /// outlives the level).
  void Initialize(Player::ICharacterBrain* characterBrain,
                  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner) override;

  /// The brain given last; empty once it is destroyed. For the current call only.
  Player::ICharacterBrain* CharacterBrain() const { return characterBrain.Get(); }
  TolvarGames::Command::Interfaces::ICommandRunner* CommandRunner() const { return commandRunner; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnOverlapEnter(Foundation::OverlapEvents::Colliders colliders);

  std::vector<dreeve::Ref<MaterialInteractionObject>> cachedInteractStayMaterials;
  dreeve::Ref<Player::ICharacterBrain> characterBrain;
  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  dreeve::Subscription overlapEntered;
};

}  // namespace Mining
