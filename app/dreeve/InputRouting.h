#pragma once

#include <iosfwd>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

struct InputEvent;

/// Delivers one scripted input to the running game: focus, pause and quit to the engine;
/// joystick directions and clicks by UI path to the UI. Writes a line to `out` for an input
/// nothing could take (a click on a path with no button).
void RouteInput(Engine& engine, const InputEvent& event, std::ostream& out);

}  // namespace dreeve::app
