#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/CombatRecord.h"
#include "game/player/CharacterState.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// An enemy's melee weapon: its trigger collider is live only while the attack animation scales
/// the weapon bone up (local x scale at least `DISABLE_SCALE_SIZE`, checked each physics step),
/// and each target that enters it takes `Damage` once per entry. Lives on the weapon's object.
class EnemyToolDamageComponent final : public dreeve::Component {
 public:
  static constexpr float DISABLE_SCALE_SIZE = 0.1f;

  /// The animated bone whose scale arms the collider.
  dreeve::Ref<dreeve::Transform> targetBoneTransform;
  /// The weapon's trigger collider.
  dreeve::Ref<dreeve::Collider> targetCollider;
  /// The enemy's state; a dead owner switches the weapon off at the next contact.
  dreeve::Ref<Player::CharacterState> owner;
  /// Damage per contact (set by the enemy's brain).
  int Damage = 0;
  /// Where the hits on the player are counted (set by the enemy's brain); may be empty.
  dreeve::Ref<CombatRecord> combatRecord;

  void SetComponentData(int damageValue) { Damage = damageValue; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void FixedUpdate() override;
  void OnTriggerEnter(dreeve::Collider* other) override;
};

}  // namespace Combat
