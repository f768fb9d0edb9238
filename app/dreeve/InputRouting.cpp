#include "app/dreeve/InputRouting.h"

#include <ostream>

#include "app/dreeve/InputScript.h"
#include "engine/core/Engine.h"

namespace dreeve::app {

void RouteInput(Engine& engine, const InputEvent& ev, std::ostream& out) {
  switch (ev.kind) {
    case InputEvent::Kind::Focus:
      engine.SetFocus(ev.flag);
      break;
    case InputEvent::Kind::Pause:
      engine.SetPause(ev.flag);
      break;
    case InputEvent::Kind::Quit:
      engine.RequestQuit();
      break;
    case InputEvent::Kind::Joystick:
    case InputEvent::Kind::Click:
      out << "input: no UI to receive " << (ev.kind == InputEvent::Kind::Click ? "click " + ev.path : "joystick")
          << "\n";
      break;
  }
}

}  // namespace dreeve::app
