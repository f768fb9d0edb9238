#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/contracts/ICharactersFactory.h"

namespace Combat {

/// An enemy's tuning for its states: the home point it wanders around (authored in the
/// template; nothing sets it at run time) and how far.
class EnemyDataComponent final : public dreeve::Component, public dreeve::IInjectable {
 public:
  float IdleWalkingRange = 0;
  /// The home point of idle wandering.
  dreeve::Vector3 SpawnerPosition{0.f};
  /// Set by the injection method; reads empty once the factory is gone.
  dreeve::Ref<GameFlow::ICharactersFactory> CharactersFactory;

  void Construct(dreeve::Ref<GameFlow::ICharactersFactory> charactersFactory) { CharactersFactory = charactersFactory; }
};

}  // namespace Combat
