#pragma once

#include <string>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

/// " bar=off fill=1.00 hints=0 camera=Player blinks=1 panel=Wood:5,Stone:2": whether the player's
/// health bar is shown and its health layer's fill (both "-" without a player or bar), the hints
/// flying over every character of the active scene, the object the camera rig follows ("-" for
/// none), the blinks of the scene's outlines so far, and for each price panel in the scene its
/// shown slots (icon and amount; "-" for none). Reads the scene only; empty before the global
/// scope is built.
std::string DescribeUIStatus(Engine& engine);

}  // namespace dreeve::app
