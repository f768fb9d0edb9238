#pragma once

namespace dreeve {

class TypeRegistry;

/// Registers the physics components with the content registry: "SphereCollider", "BoxCollider",
/// "CapsuleCollider" (fields "center", "isTrigger" and their dimensions), "Rigidbody" ("mass",
/// "useGravity", "isKinematic", "interpolation"), "FixedJoint" and "CharacterJoint"
/// ("connectedBody" as a reference, "anchor", "swingLimit", "twistLimit"). The global registry
/// runs it by itself; tests with a registry of their own call it.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace dreeve
