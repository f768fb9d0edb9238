#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Foundation {

/// Counts a lifetime down in game time and calls its listeners once when it has run out, in the
/// frame after the one in which the count reached 0 or below. Material pieces expire with it.
class LifetimeObject : public dreeve::Component {
 public:
  /// Starts a new count of `lifetime` seconds; `onLifeTimeEnded` replaces every earlier listener
  /// (an empty callback leaves none). Called by whoever hands the object out, every time.
  void Construct(float lifetime, std::function<void()> onLifeTimeEnded);
  /// Ends the lifetime now: the listeners are called at once (also when they were called before).
  void Destroy();

  /// Listeners of the end of the lifetime; a subscription lasts while its token lives, or until
  /// the next `Construct`, or until the component is destroyed.
  dreeve::Event<>& OnLifeTimeEnded() { return onLifeTimeEnded; }

  float LifetimeLeft() const { return lifetimeLeft; }
  bool IsLifeTimeEnded() const { return isLifeTimeEnded; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  dreeve::Event<> onLifeTimeEnded;
  dreeve::Subscription constructedListener;
  float lifetimeLeft = 0;
  bool isLifeTimeEnded = false;
};

}  // namespace Foundation
