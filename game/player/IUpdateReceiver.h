#pragma once

namespace Player {

/// An object that its owner ticks once per frame instead of giving it a component of its own
/// (the player brain ticks its regenerating hit points this way).
class IUpdateReceiver {
 public:
  virtual ~IUpdateReceiver() = default;

  /// One frame of `deltaTime` seconds of game time.
  virtual void OnUpdate(float deltaTime) = 0;
};

}  // namespace Player
