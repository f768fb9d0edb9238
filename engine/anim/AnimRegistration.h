#pragma once

namespace dreeve {

class Registries;

/// Registers the animation's content types: the asset "AnimatorController" (its own format) and
/// the component "Animator" ("controller", "speed").
void RegisterAnim(Registries& registries);

}  // namespace dreeve
