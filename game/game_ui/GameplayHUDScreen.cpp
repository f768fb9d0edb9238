/*
 * Wires the HUD's buttons to the game. The content reader fills the button, weapon and joystick
 * references; Construct then takes the services and subscribes to the buttons, and from there a
 * click goes through ChangeWeapon to the input service or through Restart to the command runner.
 * The button references must be filled before Construct runs, because it looks them up at that
 * moment.
 */
#include "game/game_ui/GameplayHUDScreen.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/contracts/IRestartCommand.h"
#include "game/foundation/commands/ICommandRunner.h"

namespace GameUI {

void GameplayHUDScreen::Construct(Player::IInputService* input,
                                  TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  inputService = input;
  commandRunner = runner;
  // Assigning a new subscription drops the one an earlier injection made.
  const auto listen = [](dreeve::Button* button, dreeve::Subscription& slot, auto onClick) {
    // A missing button empties the slot rather than leaving it alone, so a listener from an
    // earlier injection does not live on.
    slot = button != nullptr ? button->onClick().Subscribe(std::move(onClick)) : dreeve::Subscription();
  };
  // The weapon is looked up at click time, so a reference changed after injection counts from the
  // next click on.
  listen(simpleWeaponButton.Get(), simpleWeaponClick_, [this] { ChangeWeapon(simpleWeapon.Get()); });
  listen(stackeGunButton.Get(), stackeGunClick_, [this] { ChangeWeapon(stackegun.Get()); });
  listen(grenadeWeaponButton.Get(), grenadeWeaponClick_, [this] { ChangeWeapon(grenadeWeapon.Get()); });
  listen(restartButton.Get(), restartClick_, [this] { Restart(); });
}

void GameplayHUDScreen::ChangeWeapon(Combat::WeaponData* weaponData) {
  // Only a missing service is caught here; a null weapon is passed on as it is.
  if (inputService != nullptr) inputService->ChangeWeapon(weaponData);
}

void GameplayHUDScreen::Restart() {
  if (commandRunner != nullptr) commandRunner->Execute<GameFlow::IRestartCommand>();
}

void GameplayHUDScreen::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<GameplayHUDScreen>("GameplayHUDScreen")
      .Base<Foundation::BaseUIUnit>()
      .Reader({"restartButton", "simpleWeaponButton", "grenadeWeaponButton", "stackeGunButton", "stackegun",
               "simpleWeapon", "grenadeWeapon", "Joystick"},
              [](GameplayHUDScreen& hud, const dreeve::Json& json, dreeve::ReadContext& ctx) {
                // Every part is required: a HUD without one of them would leave the player
                // without a weapon choice, a restart or a way to walk.
                const auto required = [&](std::string_view key, auto& slot, std::string_view what) {
                  // Absent and null are separate cases: Require covers a missing key, the is_null
                  // test below a key that is there but set to null.
                  const dreeve::Json& value = ctx.Require(json, key);
                  // The scope must stay open until the read is done, so that an error raised below
                  // is reported under this key.
                  auto scope = ctx.Enter(key);
                  if (value.is_null()) ctx.Fail(std::string(what) + " of the HUD is required");
                  ctx.Read(value, slot);
                };
                required("restartButton", hud.restartButton, "a button");
                required("simpleWeaponButton", hud.simpleWeaponButton, "a button");
                required("grenadeWeaponButton", hud.grenadeWeaponButton, "a button");
                required("stackeGunButton", hud.stackeGunButton, "a button");
                required("stackegun", hud.stackegun, "a weapon definition");
                required("simpleWeapon", hud.simpleWeapon, "a weapon definition");
                required("grenadeWeapon", hud.grenadeWeapon, "a weapon definition");
                // This content key starts with a capital, unlike the others. The member is
                // private, but a lambda written inside a member function may reach it.
                required("Joystick", hud.joystick, "the joystick control");
              });
}

}  // namespace GameUI
