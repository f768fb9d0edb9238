/*
 * Forwards size reads and changes to the current engine's UISystem, so the size belongs to the
 * engine and not this class.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace dreeve {

int Screen::width() {
  return Engine::Current().System<UISystem>().ScreenWidth();
}
int Screen::height() {
  return Engine::Current().System<UISystem>().ScreenHeight();
}
void Screen::SetResolution(int width, int height) {
  Engine::Current().System<UISystem>().SetScreenSize(width, height);
}

}  // namespace dreeve
