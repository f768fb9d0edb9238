#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/game_ui/CameraFollow.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace GameFlow {
class ICharactersFactory;
}

namespace GameUI {

/// Binds the level's camera rig to the player once: at its injection when the player exists, or
/// else in the first frame in which the characters factory has a player (checked at the update
/// and again after it, so a player taken over during the frame's update is bound in that frame). A later change
/// of player is not followed (a restart reloads the level, and with it a new `PlayerCamera`).
class PlayerCamera : public dreeve::Component, public TolvarGames::Utils::IInjectable {
 public:
  dreeve::Ref<CameraFollow> cameraFollow;

  /// The injection method. The factory is a global service that outlives the level's camera.
  void Construct(GameFlow::ICharactersFactory* charactersFactory);
  /// True once bound.
  bool Inited() const { return inited; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  void Check();

  GameFlow::ICharactersFactory* charactersFactory = nullptr;
  bool inited = false;
};

}  // namespace GameUI
