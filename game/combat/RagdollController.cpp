/*
 * Coordinates the parts of one character's ragdoll: it hands them shared force settings, switches
 * between animation and physics, and passes a projectile's impulse to the closest part. Joints
 * that nail a part to a stake are remembered in `nails_`, so that DestroyRagdoll can detach them
 * before it sinks the body and destroys the object. Part references that read empty are skipped
 * throughout.
 */
#include "game/combat/RagdollController.h"

#include <limits>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace Combat {

void RagdollController::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<RagdollController>("RagdollController")
      .Field("additionalVector", &RagdollController::additionalVector)
      .Field("additionalVectorMultiplier", &RagdollController::additionalVectorMultiplier)
      .Field("animator", &RagdollController::animator)
      .Field("directionMultiplier", &RagdollController::directionMultiplier)
      .Field("forcePower", &RagdollController::forcePower)
      .Field("ragdollParts", &RagdollController::ragdollParts)
      .Field("rootRagdoll", &RagdollController::rootRagdoll)
      .Method("DestroyRagdoll", &RagdollController::DestroyRagdoll)
      .Method("SetRagdollEnabled", &RagdollController::SetRagdollEnabled)
      // The nearest-bone search starts from the first part.
      .Reader({"ragdollParts"}, [](RagdollController& ragdoll, const dreeve::Json&, dreeve::ReadContext& ctx) {
        // Only the length of the list is checked here; an entry with an empty reference passes.
        if (!ragdoll.ragdollParts.empty()) return;
        auto scope = ctx.Enter("ragdollParts");
        ctx.Fail("a ragdoll needs at least one part");
      });
}

void RagdollController::Awake() {
  for (const dreeve::Ref<RagdollPartController>& entry : ragdollParts)
    if (RagdollPartController* part = entry.Get())
      part->SetForcePowerParams(forcePower, additionalVector, directionMultiplier, additionalVectorMultiplier);
}

void RagdollController::SetRagdollEnabled(bool enabled) {
  // The animator and the ragdoll take turns: one is switched off whenever the other is switched
  // on, so they do not both drive the bones.
  if (dreeve::Animator* a = animator.Get()) a->SetEnabled(!enabled);
  SetRagdollPartsEnabled(enabled);
}

// Kept apart from the animator switch so that DestroyRagdoll can turn the parts off without
// starting the animation again.
void RagdollController::SetRagdollPartsEnabled(bool enabled) {
  for (const dreeve::Ref<RagdollPartController>& entry : ragdollParts)
    if (RagdollPartController* part = entry.Get()) part->SetRagdollEnabled(enabled);
}

RagdollPartController* RagdollController::FindNearestBone(dreeve::Vector3 projectilePosition) {
  RagdollPartController* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const dreeve::Ref<RagdollPartController>& entry : ragdollParts) {
    RagdollPartController* part = entry.Get();
    if (part == nullptr) continue;
    // The first live part is the fallback: a distance that is not a number fails the comparison
    // below, and without this line the search could return null although parts exist.
    if (nearest == nullptr) nearest = part;
    const float distance = dreeve::Math::Distance(part->transform()->Position(), projectilePosition);
    // The strict comparison keeps the earlier part on a tie: distances 3, 1, 1 choose the second
    // part.
    if (distance < best) {
      best = distance;
      nearest = part;
    }
  }
  return nearest;
}

void RagdollController::FindNearestBoneAndCacheForce(dreeve::Vector3 projectilePosition, dreeve::Vector3 direction) {
  if (RagdollPartController* bone = FindNearestBone(projectilePosition)) bone->ChacheForce(direction);
}

void RagdollController::FindNearestBoneAndNailOnStakeGun(dreeve::Vector3 projectilePosition,
                                                         dreeve::FixedJoint* fixedJoint) {
  RagdollPartController* bone = FindNearestBone(projectilePosition);
  dreeve::Rigidbody* body = bone != nullptr ? bone->Rigidbody() : nullptr;
  // Both the body and the joint are needed; otherwise nothing is moved, connected or remembered.
  if (body == nullptr || fixedJoint == nullptr) return;
  body->MovePosition(projectilePosition);
  fixedJoint->SetConnectedBody(body);
  nails_.emplace_back(fixedJoint);
}

void RagdollController::ReleaseNails() {
  for (const dreeve::Ref<dreeve::FixedJoint>& entry : nails_) {
    dreeve::FixedJoint* joint = entry.Get();
    if (joint == nullptr) continue;  // the stake went first and took its joint along
    const dreeve::Rigidbody* held = joint->connectedBody();
    // A joint is let go only while it holds a body of this ragdoll; one that has since been
    // connected to something else keeps its connection.
    for (const dreeve::Ref<RagdollPartController>& part : ragdollParts)
      if (part && held != nullptr && part->Rigidbody() == held) joint->SetConnectedBody(nullptr);
  }
  nails_.clear();
}

void RagdollController::DestroyRagdoll() {
  if (removing_) return;
  // Set at once, because the object lives on until the tween ends and a second call would start
  // another sinking move from a lower point.
  removing_ = true;
  // Joints are released and parts switched off before the tween starts, so that they do not work
  // against the downward move.
  ReleaseNails();
  SetRagdollPartsEnabled(false);
  dreeve::Transform* root = rootRagdoll ? rootRagdoll.Get() : transform();
  // The tween moves `root`, which may be another object, but what is destroyed at the end is this
  // component's own object, unless it is already gone by then.
  const dreeve::Ref<dreeve::GameObject> self(gameObject());
  dreeve::DOMove(root, root->Position() - dreeve::Vector3(0, RAGDOLL_DISAPPEAR_HEIGHT, 0), DISAPPEAR_DURATION)
      .SetLink(gameObject())
      .OnComplete([self] {
        if (dreeve::GameObject* object = self.Get()) dreeve::Destroy(object);
      });
}

}  // namespace Combat
