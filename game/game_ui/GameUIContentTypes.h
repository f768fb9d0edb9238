#pragma once

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Registers the game UI's content types (the HUD screen and the consent popup). A DREEVE_CONTENT_TYPES block adds
/// them to the global registry; calling this again replaces the same descriptions.
void RegisterGameUIContentTypes(dreeve::TypeRegistry& registry);

}  // namespace GameUI
