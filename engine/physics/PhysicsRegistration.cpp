/*
 * Describes the physics components to the content registry: enum and bases first, then the
 * components built on them. Fields are bound to the private members themselves, not to the
 * setters, so the limits given here stand in for the setters' clamping.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace dreeve {

void RegisterPhysics(Registries& registries) {
  if (!registries.Begin("Physics")) return;
  TypeRegistry& registry = registries.types;
  // Comes before `Rigidbody`, whose "interpolation" field has this type.
  registry.RegisterEnum<RigidbodyInterpolation>(
      "RigidbodyInterpolation",
      {{"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}});
  registry.RegisterBase<Collider>("Collider")
      .Field("center", &Collider::center_)
      .Field("isTrigger", &Collider::isTrigger_)
      .Method("SetIsTrigger", &Collider::SetIsTrigger);
  registry.RegisterComponent<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Field("radius", &SphereCollider::radius_)
      .Min(0);
  // Size has no minimum because `BuildShape` takes absolute values: -2 builds the same side as 2.
  registry.RegisterComponent<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size_);
  // "direction" is an axis index; `BuildShape` indexes the scale with it and makes a shape only
  // for 0, 1 or 2.
  registry.RegisterComponent<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Field("radius", &CapsuleCollider::radius_)
      .Min(0)
      .Field("height", &CapsuleCollider::height_)
      .Min(0)
      .Field("direction", &CapsuleCollider::direction_)
      .Range(0, 2);
  // The mass minimum stays above zero because Bullet treats mass 0 as immovable.
  registry.RegisterComponent<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass_)
      .Min(1e-7)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("interpolation", &Rigidbody::interpolation_)
      .Method("SetIsKinematic", &Rigidbody::SetIsKinematic);
  registry.RegisterBase<Joint>("Joint").Field("connectedBody", &Joint::connectedBody_);
  registry.RegisterComponent<FixedJoint>("FixedJoint").Base<Joint>();
  // The same 0..180 as the clamps in the limit setters.
  registry.RegisterComponent<CharacterJoint>("CharacterJoint")
      .Base<Joint>()
      .Field("anchor", &CharacterJoint::anchor_)
      .Field("swingLimit", &CharacterJoint::swingLimit_)
      .Range(0, 180)
      .Field("twistLimit", &CharacterJoint::twistLimit_)
      .Range(0, 180);
}

}  // namespace dreeve
