#pragma once

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/IInjectable.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/buildings/InteractionZone.h"
#include "game/buildings/MaterialsStorage.h"
#include "game/foundation/commands/ICommandRunner.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Buildings {

/// Turns each firing of its zone into one run of `PutMaterialsCommand` into its storage, while the
/// storage is not full: the player pays while it stands still. Listens while enabled; before its
/// injection a firing does nothing.
class PutMaterialsInteraction : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  dreeve::Ref<MaterialsStorage> target;
  dreeve::Ref<InteractionZone> interactionZone;
  /// Where the flying pieces land; the interaction's own object when unset.
  dreeve::Ref<dreeve::Transform> placeMaterialPoint;
  /// Raised after the pieces of each paying firing have landed (while this component lives).
  dreeve::AuthoredEvent<> onMaterialAdded;
  /// Counts the firings when set (injected).
  BuildingStatistics* statistics = nullptr;

  /// The injection method; the runner is global and outlives the object.
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnInteract(dreeve::GameObject* other);

  TolvarGames::Command::Interfaces::ICommandRunner* commandRunner = nullptr;
  dreeve::Subscription interaction;
};

}  // namespace Buildings
