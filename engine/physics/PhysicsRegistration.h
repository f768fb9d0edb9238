#pragma once

namespace dreeve {

class Registries;

/// Registers the physics components with the content registry: "SphereCollider", "BoxCollider",
/// "CapsuleCollider" (fields "center", "isTrigger" and their dimensions), "Rigidbody" ("mass",
/// "useGravity", "isKinematic", "interpolation"), "FixedJoint" and "CharacterJoint"
/// ("connectedBody" as a reference, "anchor", "swingLimit", "twistLimit").
void RegisterPhysics(Registries& registries);

}  // namespace dreeve
