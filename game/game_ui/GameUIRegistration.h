#pragma once

namespace dreeve {
class Registries;
}

namespace GameUI {

/// Registers the game UI's content types (the HUD screen, the consent popup and the character UI)
/// and the HUD's injection method, after the player it builds on.
void RegisterGameUI(dreeve::Registries& registries);

}  // namespace GameUI
