#pragma once

#include "engine/di/IObjectResolver.h"
#include "game/foundation/ui/UIFactory.h"
#include "game/player/VirtualJoystick.h"

namespace GameUI {

class GameplayHUDScreen;

/// The game's UI factory: the generic view factory plus the hand-over of the HUD's joystick
/// control to the input side the moment the HUD is created. A single instance of the global
/// scope, registered as `IUIFactory`.
class DreeveUIFactory final : public Foundation::UIFactory {
 public:
  /// `objectResolver` injects the views; `virtualJoystick` receives the HUD's control. Both must
  /// outlive the factory (they are global single instances made before it).
  DreeveUIFactory(dreeve::IObjectResolver& objectResolver, Player::VirtualJoystick& virtualJoystick)
      : UIFactory(objectResolver), virtualJoystick(&virtualJoystick) {}

 protected:
  /// A `GameplayHUDScreen` goes to `OnHUDCreated`; any other screen, or none, changes nothing.
  void OnScreenCreated(Foundation::UIScreen* screen) override;
  /// Binds the virtual joystick to the HUD's control (a handle: a destroyed control reads as none).
  void OnHUDCreated(GameplayHUDScreen* hud);

 private:
  Player::VirtualJoystick* virtualJoystick;
};

}  // namespace GameUI
