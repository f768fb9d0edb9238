#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "game/combat/RagdollPartController.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// An enemy's ragdoll. While the enemy lives its bones are kinematic under the animator and hits
/// remember an impulse on the bone nearest to them; at death the animator stops, the bones
/// become physical and each remembered impulse is applied once. A stake may nail the nearest
/// bone to one of its joints. At removal the body sinks 10 units within 2 seconds and its object
/// is destroyed.
///
/// Nailing joints are let go at removal, before the bones turn kinematic, so a sinking body never
/// holds (or is held by) a stake; a stake that goes first lets go of them itself.
class RagdollController final : public dreeve::Component {
 public:
  /// How far the body sinks at removal.
  static constexpr float RAGDOLL_DISAPPEAR_HEIGHT = 10;
  /// Seconds the sinking takes.
  static constexpr float DISAPPEAR_DURATION = 2;

  /// Fixed direction added to every impulse.
  dreeve::Vector3 additionalVector{0, 1, 0};
  float additionalVectorMultiplier = 2.5f;
  /// Switched off while the ragdoll is on.
  dreeve::Ref<dreeve::Animator> animator;
  float directionMultiplier = 1.5f;
  float forcePower = 90;
  /// The bones, at least one (content checks it): the nearest-bone search starts from the first.
  std::vector<dreeve::Ref<RagdollPartController>> ragdollParts;
  /// The transform that sinks at removal (the controller's own when empty).
  dreeve::Ref<dreeve::Transform> rootRagdoll;

  /// The animator runs exactly when `enabled` is false; then every part follows `enabled`.
  void SetRagdollEnabled(bool enabled);
  void SetRagdollPartsEnabled(bool enabled);
  /// The bone nearest to `projectilePosition` remembers an impulse for `direction`.
  void FindNearestBoneAndCacheForce(dreeve::Vector3 projectilePosition, dreeve::Vector3 direction);
  /// Moves the nearest bone's body to `projectilePosition` (at the next physics step) and makes it
  /// the connected body of `fixedJoint`, which is remembered until removal.
  void FindNearestBoneAndNailOnStakeGun(dreeve::Vector3 projectilePosition, dreeve::FixedJoint* fixedJoint);
  /// Removal: lets go of every nailing joint, turns the bones kinematic again (no impulse), sinks
  /// `rootRagdoll` by `RAGDOLL_DISAPPEAR_HEIGHT` over `DISAPPEAR_DURATION` with the tweens'
  /// default ease and then destroys the controller's object. A second call does nothing.
  void DestroyRagdoll();
  /// The nearest part to `projectilePosition` (the earlier on equal distances), or null without
  /// parts. For the current call.
  RagdollPartController* FindNearestBone(dreeve::Vector3 projectilePosition);

  bool Removing() const { return removing_; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;

 private:
  /// Lets go of every remembered joint that still holds one of this ragdoll's bones.
  void ReleaseNails();

  std::vector<dreeve::Ref<dreeve::FixedJoint>> nails_;
  bool removing_ = false;
};

}  // namespace Combat
