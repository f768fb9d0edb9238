#pragma once

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"

namespace GameFlow {

/// The program's entry, on an object of the first scene. When it is created it makes the global
/// scope from its template (the container is built at once), keeps that scope across scene loads,
/// takes the game state machine from it and enters the bootstrap state.
///
/// Content type "GameBootstrapper": "diContainer", the template key of the global scope.
class GameBootstrapper : public dreeve::Component {
 public:
  dreeve::AssetReference diContainer;

 protected:
  /// A missing template, a scope that could not be built or a failing state machine ends the
  /// start here: the error is logged and nothing further runs.
  void Awake() override;
};

}  // namespace GameFlow
