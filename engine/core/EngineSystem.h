#pragma once

namespace dreeve {

/// A platform facility that takes part in the frame (tasks, physics, tweens, ...). Created on first
/// use through `Engine::System<T>()`; runs in the order of `T::kOrder` (lower first) within each
/// phase; destroyed with the engine, after every scene object.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  /// Phase 1: beginning of the frame.
  virtual void FrameStart() {}
  /// Phase 2, once per fixed step, after the components' `FixedUpdate`.
  virtual void FixedStep() {}
  /// Phase 3, after the components' `Update`.
  virtual void Update() {}
  /// Phase 4, after the components' `LateUpdate`.
  virtual void LateUpdate() {}
  /// Phase 5, before deferred destroys.
  virtual void EndOfFrame() {}
  /// Phase 5, after deferred destroys and scene activations: the last work of the frame.
  virtual void AfterEndOfFrame() {}
};

/// Phase order of the engine's own systems.
namespace SystemOrder {
inline constexpr int Injection = 0;
inline constexpr int Tasks = 100;
inline constexpr int Content = 200;
inline constexpr int Tween = 300;
inline constexpr int Physics = 400;
inline constexpr int Navigation = 500;
inline constexpr int Animation = 600;
inline constexpr int UI = 700;
inline constexpr int Effects = 800;
inline constexpr int Audio = 900;
}  // namespace SystemOrder

}  // namespace dreeve
