#pragma once

#include <string>
#include <vector>

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "game/audio/IAudioService.h"
#include "game/combat/CombatRecord.h"
#include "game/combat/TriggerStateBehaviour.h"
#include "game/contracts/IEnemyCharacterBrain.h"
#include "game/contracts/IProjectile.h"
#include "game/foundation/injection/IAssetProvider.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// The straight projectile: after its shot it flies along its forward axis (turned to the aim
/// direction once when `needToCorrectDirection`, then spread once by a random angle) at its
/// speed each physics step, hits the first enemy a relay touches (damage, stun, a remembered
/// ragdoll impulse) and is released; a contact with the obstacle layer stops it 1 unit back and
/// lengthens its life, which counts down each frame after the shot until it is released.
/// Contacts before the shot are ignored.
///
/// It is released exactly once, through the asset provider: contacts that come after the hit in
/// the same physics step (several relays, several enemies) find it finished and do nothing.
class Projectile : public dreeve::Component, public IProjectile, public dreeve::IInjectable {
 public:
  /// Seconds added to the remaining life when an obstacle stops the projectile.
  float collidesExistingTimeIncrease = 2;
  /// Remaining life after the shot, seconds.
  float existingTime = 2;
  /// Name of the layer whose objects stop the projectile; a name of no layer stops it nowhere.
  std::string obstacleLayer;
  /// The relays whose enter contacts hit things.
  std::vector<dreeve::Ref<TriggerStateBehaviour>> triggerStateBehaviours;
  dreeve::AssetReference shotSound;
  dreeve::AssetReference propsHitSound;
  bool needToCorrectDirection = false;
  /// Emits during flight; may be empty.
  dreeve::Ref<dreeve::TrailRenderer> trail;
  /// Spread of the one-time random turn, degrees about world up and world right.
  float randomDirectionAngleHorizontal = 0;
  float randomDirectionAngleVertical = 0;
  /// Injected (field): where shots and hits are counted.
  dreeve::Ref<CombatRecord> combatRecord;

  /// The injection method: keeps the services, listens to the relays' enter contacts and looks
  /// the obstacle layer up. Again: the relays are listened to once.
  virtual void Construct(dreeve::Ref<Foundation::IAssetProvider> assetProvider,
                         dreeve::Ref<Audio::IAudioService> audioService);

  void SetProjectileSettings(int damage, float movementSpeed, float stunningDuration) override;
  /// The aim: horizontal unit direction to `targetPosition` at the projectile's own height (zero
  /// when the target is at most 0.00001 away, which keeps the projectile's facing). `yHeight` is
  /// not used.
  void SetTargetPosition(dreeve::Vector3 targetPosition, float yHeight) override;
  /// Fires: detaches from the thrower keeping the world pose, plays the shot sound, starts the
  /// trail and the flight.
  void Shot() override;

  /// Damage, stun and the remembered impulse on `enemyBrain`, then the release. Once per
  /// projectile.
  virtual void ApplyDamage(IEnemyCharacterBrain* enemyBrain);
  /// One physics step of flight.
  virtual void Move();
  /// An obstacle's contact.
  virtual void TryToStopMovement();

  bool Moving() const { return moving; }
  bool Shoted() const { return shoted; }
  dreeve::Vector3 Direction() const { return direction; }
  int Damage() const { return damage; }
  float MovementSpeed() const { return movementSpeed; }
  float StunningDuration() const { return stunningDuration; }
  /// The layer number named by `obstacleLayer` (-1 for none), known after `Construct`.
  int ObstacleLayerNumber() const { return layerMask; }
  /// True once the projectile has asked to be released.
  bool Released() const { return released_; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void FixedUpdate() override;
  void Update() override;

  /// The contact of one relay with `other` (for the current call).
  virtual void TriggerEnterHandler(dreeve::Collider* other);
  /// Gives the projectile back to the asset provider, once.
  virtual void Release();
  /// The kind of projectile as the combat record counts it.
  virtual const char* KindName() const { return "Projectile"; }
  void PlaySound(const dreeve::AssetReference& sound);

  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
  dreeve::Ref<Audio::IAudioService> audioService;
  int damage = 0;
  float movementSpeed = 0;
  float stunningDuration = 0;
  bool moving = false;
  bool shoted = false;
  dreeve::Vector3 direction{0.f};
  int layerMask = -1;
  bool directionCorrected = false;
  bool angleRandomized = false;

 private:
  std::vector<dreeve::Subscription> relaySubscriptions_;
  bool hitDone_ = false;
  bool released_ = false;
};

}  // namespace Combat
