#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace dreeve {

class Camera;
class FeedbackPlayer;
class ParticleSystem;
class TimelinePlayer;
class VirtualCamera;

/// The per-frame work of effects and presentation, in the effects slot of the update step (after
/// the components' `Update` and the systems before it, navigation included):
/// 1. particle clocks, then timeline players, then feedback players, each in the order they were
///    enabled, on game time;
/// 2. virtual cameras move to their follow targets, then the main camera takes the pose of the live
///    virtual camera (highest priority; among equals the one enabled last), so that components'
///    `LateUpdate` sees this frame's camera.
/// Components register themselves while enabled; the system keeps handles, never ownership.
class EffectsSystem final : public EngineSystem {
 public:
  static constexpr int kOrder = SystemOrder::Effects;

  void Update() override;

  // Used by the components on enable and disable.
  void Register(ParticleSystem* ps);
  void Unregister(ParticleSystem* ps);
  void Register(TimelinePlayer* player);
  void Unregister(TimelinePlayer* player);
  void Register(Camera* camera);
  void Unregister(Camera* camera);
  void Register(VirtualCamera* camera);
  void Unregister(VirtualCamera* camera);
  void Register(FeedbackPlayer* player);
  void Unregister(FeedbackPlayer* player);

  /// Enabled cameras in enable order (valid for the current call).
  std::vector<Camera*> Cameras() const;
  /// The live virtual camera, or null when none is enabled.
  VirtualCamera* LiveVirtualCamera() const;

 private:
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Ref<TimelinePlayer>> timelines_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<VirtualCamera>> virtualCameras_;
  std::vector<Ref<FeedbackPlayer>> feedbacks_;
};

}  // namespace dreeve
