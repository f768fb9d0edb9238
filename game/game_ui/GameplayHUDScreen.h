#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/contracts/WeaponData.h"
#include "game/foundation/ui/UIScreen.h"
#include "game/player/IInputService.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// The game's one screen: the on-screen joystick, three weapon buttons and a restart button. Made
/// by the UI service from the template "GameplayHUDScreen" on its first show, injected once and
/// kept under the UI root for the rest of the run (a restart keeps it, its listeners and the
/// joystick binding). It is `IInjectable` through its view base.
///
/// Content type "GameplayHUDScreen" (base "BaseUIUnit"); every field is required and non-null:
/// "restartButton", "simpleWeaponButton", "grenadeWeaponButton", "stackeGunButton" (references to
/// `Button`s of the template), "stackegun", "simpleWeapon", "grenadeWeapon" (asset references to
/// `WeaponData`) and "Joystick" (a reference to the template's `Joystick` control). A missing or
/// null one stops the load with a `ContentError` naming the field.
class GameplayHUDScreen final : public Foundation::UIScreen {
 public:
  static constexpr std::string_view CLASS_NAME = "GameplayHUDScreen";

  /// The injection method: keeps both services (they outlive the screen), then adds one click
  /// listener to each button, in this order: simple weapon, stake gun, grenade, restart. Running
  /// it again replaces the listeners it added before, so a button never acts twice per click.
  /// Buttons absent (a screen made in code) get no listener.
  void Construct(Player::IInputService* inputService, TolvarGames::Command::Interfaces::ICommandRunner* commandRunner);

  /// Announces `weaponData` through the input service (nothing before injection).
  void ChangeWeapon(Combat::WeaponData* weaponData);

  /// The screen's joystick control, or null. Valid for the current call.
  dreeve::Joystick* Joystick() const { return joystick.Get(); }
  void SetJoystick(dreeve::Joystick* value) { joystick = value; }

  /// Authored on the template.
  dreeve::Ref<dreeve::Button> restartButton;
  dreeve::Ref<dreeve::Button> simpleWeaponButton;
  dreeve::Ref<dreeve::Button> grenadeWeaponButton;
  dreeve::Ref<dreeve::Button> stackeGunButton;
  dreeve::Ref<Combat::WeaponData> stackegun;
  dreeve::Ref<Combat::WeaponData> simpleWeapon;
  dreeve::Ref<Combat::WeaponData> grenadeWeapon;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  void Restart();

  Player::IInputService* inputService = nullptr;
  dreeve::Ref<dreeve::Joystick> joystick;
  dreeve::Subscription simpleWeaponClick_;
  dreeve::Subscription stackeGunClick_;
  dreeve::Subscription grenadeWeaponClick_;
  dreeve::Subscription restartClick_;
};

}  // namespace GameUI
