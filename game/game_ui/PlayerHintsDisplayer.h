#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/ui/Material.h"
#include "game/game_ui/CharacterHintsDisplayer.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {
class IBackpackService;
}

namespace GameUI {

/// The player's hints: the health hints of every character, and "+N" for every material added to
/// the backpack, at a random point around `hintMaterialAddedSpawnPosition`.
///
/// The level injects the displayer more than once per load; it listens to the backpack once all
/// the same (a second injection with the same backpack keeps the one listener, another backpack
/// replaces it), so each added material floats one hint. The listener ends when the displayer is
/// destroyed: the backpack is a global service that outlives the level, and a restart brings a
/// new displayer.
class PlayerHintsDisplayer : public CharacterHintsDisplayer, public TolvarGames::Utils::IInjectable {
 public:
  /// Centre of the material hints' start points, in the displayer's canvas units.
  dreeve::Vector2 hintMaterialAddedSpawnPosition{0.f, -50.f};
  /// Font material of material hints (may be null).
  dreeve::Ref<dreeve::Material> addMaterialOutlineMaterial;
  dreeve::Color addMaterialFontColor = dreeve::Color::White();

  /// The injection method. `backpackService` must be the global backpack (or null: no hints for
  /// materials); the displayer keeps a listener on it until it is destroyed.
  void Construct(Mining::IBackpackService* backpackService);
  /// "+" and the short amount (1500 -> "+1.5K") at `GetHintMaterialAddedPosition()`.
  void ShowHintMaterialAdded(const std::string& materialId, int amount);
  /// `hintMaterialAddedSpawnPosition` plus a random point of the two ranges, ends included.
  dreeve::Vector2 GetHintMaterialAddedPosition() const;

  /// True while the displayer listens to a backpack.
  bool ListensToBackpack() const { return contentAdded.Active(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 protected:
  void OnDestroy() override;

 private:
  const Mining::IBackpackService* backpack = nullptr;  // identifies the backpack listened to; never dereferenced
  dreeve::Subscription contentAdded;
};

}  // namespace GameUI
