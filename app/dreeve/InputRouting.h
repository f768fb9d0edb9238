#pragma once

#include <iosfwd>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

struct InputEvent;

/// Delivers one scripted input to the running game:
/// - focus, pause and quit go to the engine;
/// - a joystick direction is held on the joystick control(s) until the next joystick event: every
///   control that is active and enabled takes it now, and one that becomes so later takes it then;
/// - a click by UI path ("UIRoot/PrivacyPolicyPopup/AcceptButton", from a root object of any loaded
///   scene) clicks the `Button` on that object when it is active, enabled and interactable.
/// Writes one line to `out` for an input nothing could take, saying why (no object at the path, no
/// button on it, inactive, disabled, not interactable, or no joystick control yet).
void RouteInput(Engine& engine, const InputEvent& event, std::ostream& out);

}  // namespace dreeve::app
