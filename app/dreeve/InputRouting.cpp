/*
 * Hands one scripted event to the part of the program that can act on it: the engine, the UI
 * system or a button found by path. Only joystick and click events can write a line, and they do
 * so when nothing took the input. The event is assumed to be valid already, since ranges and paths
 * are checked when the script is parsed.
 */
#include "app/dreeve/InputRouting.h"

#include <ostream>
#include <string>

#include "app/dreeve/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

namespace dreeve::app {
namespace {

// The active object at the path if there is one, else the first object there at all (to say why
// it cannot be clicked).
GameObject* FindForClick(Engine& engine, const std::string& path) {
  // Matters when objects share a path: an inactive one in an earlier scene must not hide an active
  // one that could take the click.
  if (GameObject* active = GameObject::Find(path)) return active;
  for (Scene* scene : engine.Scenes())
    if (GameObject* any = scene->Find(path)) return any;
  return nullptr;
}

// The tests run from the most basic obstacle to the last, and only the first that applies is
// reported. The click itself happens inside the final condition, so silence means it was
// delivered.
void Click(Engine& engine, const std::string& path, std::ostream& out) {
  GameObject* go = FindForClick(engine, path);
  if (go == nullptr) {
    out << "input: click " << path << ": no object at that path\n";
    return;
  }
  auto* button = go->GetComponent<Button>();
  if (button == nullptr) {
    out << "input: click " << path << ": the object has no Button\n";
  } else if (!go->activeInHierarchy()) {
    out << "input: click " << path << ": the button's object is inactive\n";
  } else if (!button->enabled()) {
    out << "input: click " << path << ": the Button is disabled\n";
  } else if (!button->interactable()) {
    out << "input: click " << path << ": the Button is not interactable\n";
  } else if (!button->Click()) {
    out << "input: click " << path << ": the button is being destroyed\n";
  }
}

}  // namespace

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
      // The call is needed for its effect, not just its result: it hands over the direction, and
      // zero merely decides whether the notice is printed.
      if (engine.System<UISystem>().HoldJoystick(ev.direction) == 0)
        out << "input: joystick (" << ev.direction.x << ", " << ev.direction.y
            << ") held; no joystick control yet to take it\n";
      break;
    case InputEvent::Kind::Click:
      Click(engine, ev.path, out);
      break;
  }
}

}  // namespace dreeve::app
