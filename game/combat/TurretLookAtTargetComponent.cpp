/*
 * Registers the turret rig's content fields on top of its base's, and turns the tower by first
 * setting a full look direction, then keeping only the clamped local pitch of it.
 */
#include "game/combat/TurretLookAtTargetComponent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Math.h"

namespace Combat {

void TurretLookAtTargetComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TurretLookAtTargetComponent>("TurretLookAtTargetComponent")
      .Base<LookAtTargetComponent>()
      .Field("Tower", &TurretLookAtTargetComponent::Tower)
      .Field("AimTransform", &TurretLookAtTargetComponent::AimTransform)
      .Field("correctionHeight", &TurretLookAtTargetComponent::correctionHeight);
}

void TurretLookAtTargetComponent::UpdateTower() {
  dreeve::Transform* tower = Tower.Get();
  const dreeve::Transform* target = Target.Get();
  if (tower == nullptr || target == nullptr) return;
  const dreeve::Vector3 away = -((target->Position() + dreeve::Math::Up() * correctionHeight) - tower->Position());
  // Pointing along nothing would give the identity; the tower keeps its pose instead.
  if (dreeve::Math::SqrMagnitude(away) <= 0.f) return;
  tower->SetForward(away);
  float pitch = tower->LocalEulerAngles().x;
  // Angles above 180 are read as negative turns before the clamp: 350 becomes -10 and stays, 300
  // becomes -60 and ends at -35; unconverted, both would clamp to +35.
  if (pitch > 180) pitch -= 360;
  pitch = dreeve::Math::Clamp(pitch, -MAX_TOWER_PITCH, MAX_TOWER_PITCH);
  tower->SetLocalEulerAngles(dreeve::Vector3(pitch, 0, 0));
}

}  // namespace Combat
