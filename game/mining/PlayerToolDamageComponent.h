#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IPlayerToolDamageComponent.h"
#include "game/contracts/PlayerChangeAttackData.h"
#include "game/game_data/ToolObject.h"

namespace dreeve {
class TypeRegistry;
}

namespace Mining {

/// The hit of the player's mining tool, on the object of the tool's trigger collider. The brain
/// opens its hit window at the start of a swing with the swung tool; in each physics step of the
/// window the collider is on exactly while the swing holds the marker bone's local x scale at
/// `DISABLE_SCALE_SIZE` or more, and the window closes `deactivationInterval` seconds of game time
/// after it opened (the collider goes off at the latest one step later). Every entry of a collider
/// into the trigger is one hit on its minable object: the tool's power as damage, or 0 for a tool
/// of the right type that is too weak (another type, or an object that refuses interaction, is not
/// hit). A dead owner hits nothing.
class PlayerToolDamageComponent : public dreeve::Component, public IPlayerToolDamageComponent {
 public:
  static constexpr float DISABLE_SCALE_SIZE = 0.9f;

  /// The swing's marker bone; only its local x scale is read.
  dreeve::Ref<dreeve::Transform> targetBoneTransform;
  /// The tool's trigger collider (on this component's object, which hears its touches).
  dreeve::Ref<dreeve::Collider> targetCollider;
  /// The player's character state: its death and its position.
  dreeve::Ref<Player::ICharacterState> owner;
  /// Seconds of the hit window.
  float deactivationInterval = 0.5f;

  /// Opens (true, remembering the game time) or closes (false) the hit window.
  void SetToolActive(bool active) override;
  /// The tool of the swing that starts; kept after the window closes until the next swing.
  void SetComponentData(PlayerChangeAttackData data) override;

  /// The tool's power, 0 without a tool.
  int Damage() const;
  bool ToolActivated() const { return toolActivated; }
  const std::shared_ptr<TolvarGame::Balance::Halvern::ToolObject>& MiningTool() const { return miningTool; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void FixedUpdate() override;
  void OnTriggerEnter(dreeve::Collider* other) override;

 private:
  void SetColliderEnabled(bool enabled);

  std::shared_ptr<TolvarGame::Balance::Halvern::ToolObject> miningTool;
  bool toolActivated = false;
  float activationTime = 0;
};

}  // namespace Mining
