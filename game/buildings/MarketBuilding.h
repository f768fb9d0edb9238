#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/buildings/IFoundationStage.h"
#include "game/buildings/InteractionZone.h"
#include "game/foundation/commands/ICommandRunner.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Buildings {

/// The last stage of a building chain: it listens to its own zone, with a handler that does
/// nothing yet. Not paid, so nothing advances it.
class MarketBuilding : public dreeve::Component, public IFoundationStage, public TolvarGames::Utils::IInjectable {
 public:
  dreeve::Ref<InteractionZone> interactionZone;

  /// The injection method; the runner is global and outlives the object.
  void Construct(TolvarGames::Command::Interfaces::ICommandRunner* commandRunner);
  /// Does nothing.
  void SetAlignment(BuildingAlignment alignment) override;
  /// Whether the zone's object is active itself.
  bool CanInteract() override;
  /// Activates or deactivates the zone's object.
  void SetInteractionEnabled(bool value) override;
  /// Does nothing; nothing calls it.
  void CallOpenMarketUI() {}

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
