#pragma once

namespace dreeve {

class TypeRegistry;

/// Registers the UI's content types on `registry`: the components Canvas, Button, Image, Text and
/// Joystick (with the base Graphic) and the assets Texture, Sprite and Material. The program's
/// global registry gets them automatically; tests that build their own registry call this.
void RegisterUIContentTypes(TypeRegistry& registry);

}  // namespace dreeve
