#pragma once

#include "engine/core/Object.h"
#include "engine/di/LifetimeScope.h"

namespace Player {
class PlayerCharacterBrain;
}

namespace GameFlow {

class TimelineHelpersHandler;

/// The level's injection scope, an object of the level scene named "LEVEL_DI_CONTAINER". Authored
/// not to build on creation, with the global scope as parent; the level state builds it once the
/// scene is loaded. Its build registers the baked player brain (injected while the container is
/// built) and then injects the whole hierarchy of every object on the baked list.
class LevelDIContainer : public dreeve::LifetimeScope {
 public:
  static constexpr const char* SCENE_PATH = "LEVEL_DI_CONTAINER";

  /// The level scope of the active scene: the component on the active object named
  /// "LEVEL_DI_CONTAINER", or null (then "Can't find object with path: LEVEL_DI_CONTAINER" is
  /// logged). For the current call only.
  static LevelDIContainer* FindInActiveScene();

  /// The scene's player brain (content field "Player").
  dreeve::Ref<::Player::PlayerCharacterBrain> Player;
  /// The scene's cut-scene signal handler (content field "TimelineHelpersHandler"); not read.
  dreeve::Ref<GameFlow::TimelineHelpersHandler> TimelineHelpersHandler;

 protected:
  /// Registers the baked player brain under its class; a scope without one cannot be built.
  void Configure(dreeve::ContainerBuilder& builder) override;
};

}  // namespace GameFlow
