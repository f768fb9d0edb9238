#pragma once

#include <memory>
#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/Projectile.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// The stake: a slowing projectile that pierces enemies. Each physics step of flight its body
/// moves by its speed, which then drops by `reductionSpeedValueOverTime` (and by
/// `reductionSpeedValueOnContact` at each enemy it damages); it stays moving at speed 0. An enemy
/// it kills is nailed to its next free joint (relay i marks where joint i holds); a live one is
/// stunned. With every joint used it drops under physics (`StopAtLimitReached`) or flies on
/// harming nobody. An empty stake passes through walls when `CanEmptyMoveThroughTheWalls`. It is
/// never released by a hit: it lives out its life, and lets go of its nailed bodies first.
class StakegunProjectile final : public Projectile {
 public:
  /// One nailing slot each, used in list order.
  std::vector<dreeve::Ref<dreeve::FixedJoint>> fixedJoints;
  /// The stake's body (kinematic while it flies).
  dreeve::Ref<dreeve::Rigidbody> rigidbody;
  bool CanEmptyMoveThroughTheWalls = true;
  bool StopAtLimitReached = false;
  /// Switched on during flight.
  dreeve::Ref<dreeve::GameObject> PusherObject;
  /// Entry n is invoked after the n-th nailing (counting from 1) while joints remain; entry 0
  /// never is. Content: a list of event lists.
  std::vector<std::unique_ptr<dreeve::AuthoredEvent<>>> OnJointed;
  /// Speed lost per physics step of flight.
  float reductionSpeedValueOverTime = 1;
  /// Speed lost at each enemy damaged.
  float reductionSpeedValueOnContact = 5;

  /// The base's injection, then only the first relay stays switched on.
  void Construct(dreeve::Ref<Foundation::IAssetProvider> assetProvider,
                 dreeve::Ref<Audio::IAudioService> audioService) override;
  /// The base's shot, then interpolation on and the pusher on.
  void Shot() override;
  void ApplyDamage(IEnemyCharacterBrain* enemyBrain) override;
  void Move() override;
  /// Stops once, when empty stakes may not pass walls or an enemy is nailed: pusher off, then the
  /// base's stop.
  void TryToStopMovement() override;

  int CurrentJointIndex() const { return currentJointIndex; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  /// Lets go of every nailed body, then the base's release.
  void Release() override;
  const char* KindName() const override { return "StakegunProjectile"; }

 private:
  /// Switches the object of relay `index` on or off, when there is one.
  void SetRelayActive(int index, bool active);

  int currentJointIndex = 0;
  bool stopped_ = false;
};

}  // namespace Combat
