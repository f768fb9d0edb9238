#pragma once

#include "engine/core/Lifetime.h"

namespace Player {
class ICharacterBrain;
}

namespace GameFlow {

/// The one place that knows the player. Services and commands reach the player only through
/// `Player`. Main thread only. A component that keeps it holds it as
/// `dreeve::Ref<ICharactersFactory>`.
class ICharactersFactory : public virtual dreeve::LifetimeOwner {
 public:
  virtual ~ICharactersFactory() = default;

  /// The current player brain, or null before the first `CreatePlayer`, after `DestroyPlayer`
  /// and once the player's object is gone. For the current call only.
  virtual Player::ICharacterBrain* Player() = 0;

  /// Takes over the active level's baked player, places it on the navigation mesh and injects
  /// its whole hierarchy through the global container.
  virtual void CreatePlayer() = 0;

  /// Destroys the player's object (at the end of the frame) and forgets it; nothing without one.
  virtual void DestroyPlayer() = 0;
};

}  // namespace GameFlow
