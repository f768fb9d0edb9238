/*
 * Counts down once per update and raises the end event on expiry; `Construct` rearms the object
 * for reuse.
 */
#include "game/foundation/components/LifetimeObject.h"

#include <utility>

#include "engine/core/Time.h"

namespace Foundation {

void LifetimeObject::Construct(float lifetime, std::function<void()> callback) {
  onLifeTimeEnded.Clear();
  constructedListener.Reset();
  if (callback) constructedListener = onLifeTimeEnded.Subscribe(std::move(callback));
  lifetimeLeft = lifetime;
  isLifeTimeEnded = false;
}

void LifetimeObject::Destroy() {
  isLifeTimeEnded = true;
  onLifeTimeEnded.Raise();
}

void LifetimeObject::Update() {
  // With 0.05 s left and a 0.1 s frame, the count drops to -0.05 and the next update raises.
  if (lifetimeLeft > 0) {
    lifetimeLeft -= dreeve::Time::deltaTime();
    return;
  }
  if (isLifeTimeEnded) return;
  // Set before raising, so a listener that calls `Construct` keeps its fresh count.
  isLifeTimeEnded = true;
  onLifeTimeEnded.Raise();
}

void LifetimeObject::OnDestroy() {
  onLifeTimeEnded.Clear();
  constructedListener.Reset();
}

}  // namespace Foundation
