#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace dreeve {

class TypeRegistry;

/// A small feedback effect for UI: a pulse that scales `target` up to `pulseScale` times its
/// resting scale and back over `duration` seconds of game time (a half sine). Playing again while
/// it runs restarts the same pulse from its resting scale, so pulses never pile up. Advanced in
/// the effects step of the frame; a disabled player stops and leaves the target at rest.
class FeedbackPlayer final : public Component {
 public:
  /// Seconds of one pulse; 0.2 by default.
  float duration = 0.2f;
  /// Scale factor at the pulse's peak; 1.1 by default (1: the pulse changes nothing).
  float pulseScale = 1.1f;
  /// What the pulse scales; its own object's transform when unset.
  Ref<Transform> target;

  /// Starts the pulse, or restarts it when it runs.
  void PlayFeedbacks();
  /// Ends the pulse at once, the target back at rest.
  void StopFeedbacks();

  bool IsPlaying() const { return playing_; }
  /// Plays since the player was made (restarts included).
  int PlayCount() const { return playCount_; }
  /// Seconds into the running pulse.
  float Elapsed() const { return elapsed_; }

  /// Moves the pulse on by `dt` game seconds. Called by the effects system.
  void Advance(float dt);

  static void RegisterContentTypes(TypeRegistry& registry);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Transform* Target() const;
  void Apply();

  bool playing_ = false;
  int playCount_ = 0;
  float elapsed_ = 0.f;
  Vector3 restScale_{1.f, 1.f, 1.f};
};

}  // namespace dreeve
