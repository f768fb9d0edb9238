#pragma once

#include "engine/core/Object.h"
#include "game/contracts/ICharactersFactory.h"

namespace dreeve {
class IObjectResolver;
}

namespace Foundation {
class IAssetProvider;
}

namespace GameFlow {

/// Takes over the player placed in the level scene, puts it on the navigation mesh and injects
/// it; forgets it on restart. A single instance of the global scope. The player is held as a
/// handle: once its object is gone `Player()` reads null. Main thread only.
class CharactersFactory final : public ICharactersFactory {
 public:
  /// Search radius, world units, for the mesh point the player is placed on.
  static constexpr float INSTANTIATE_CHARACTER_NAVIGATION_SAMPLE_THRESHOLD = 100;

  /// `diContainer` (the global container) and `assetProvider` must outlive the factory.
  CharactersFactory(dreeve::IObjectResolver& diContainer, Foundation::IAssetProvider& assetProvider);

  ::Player::ICharacterBrain* Player() override;

  /// Takes the active level scope's baked player; moves it to the nearest navigation-mesh point
  /// within the threshold (else leaves it where it is); injects its whole hierarchy through the
  /// global container (an injection method's exception reaches the caller, the player is kept).
  /// Without a level scope (logged by the lookup) or without a baked player (logged here) there
  /// is no player afterwards.
  void CreatePlayer() override;

  void DestroyPlayer() override;

 private:
  dreeve::IObjectResolver& diContainer;
  /// Given by the container; no operation uses it.
  Foundation::IAssetProvider& assetProvider;
  dreeve::Ref<::Player::ICharacterBrain> player;
};

}  // namespace GameFlow
