/*
 * Picks the HUD out of newly created screens by its dynamic type and hands its joystick to the
 * virtual joystick.
 */
#include "game/game_ui/DreeveUIFactory.h"

#include "game/game_ui/GameplayHUDScreen.h"

namespace GameUI {

void DreeveUIFactory::OnScreenCreated(Foundation::UIScreen* screen) {
  if (auto* hud = dynamic_cast<GameplayHUDScreen*>(screen)) OnHUDCreated(hud);
}

void DreeveUIFactory::OnHUDCreated(GameplayHUDScreen* hud) {
  if (virtualJoystick != nullptr) virtualJoystick->SetJoystick(hud->Joystick());
}

}  // namespace GameUI
