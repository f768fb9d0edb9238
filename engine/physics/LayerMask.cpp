/*
 * Answers layer-name look-ups from the settings held by the current engine's physics world.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace dreeve {

int LayerMask::NameToLayer(std::string_view name) {
  return Engine::Current().System<PhysicsWorld>().Settings().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
  return Engine::Current().System<PhysicsWorld>().Settings().LayerToName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  const PhysicsSettings& s = Engine::Current().System<PhysicsWorld>().Settings();
  unsigned mask = 0;
  for (std::string_view n : names) {
    const int layer = s.NameToLayer(n);
    // Layers 3 and 5 give 8 | 32 = 40. The -1 of an unknown name must not reach the shift, which
    // would be undefined.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace dreeve
