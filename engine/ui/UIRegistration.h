#pragma once

namespace dreeve {

class Registries;

/// Registers the UI's content types: the components Canvas, Button, Image, Text and Joystick
/// (with the base Graphic) and the assets Texture, Sprite and Material.
void RegisterUI(Registries& registries);

}  // namespace dreeve
