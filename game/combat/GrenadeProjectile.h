#pragma once

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/physics/LayerMask.h"
#include "engine/tasks/Task.h"
#include "game/audio/IAudioService.h"
#include "game/combat/CombatRecord.h"
#include "game/contracts/IProjectile.h"
#include "game/foundation/injection/IAssetProvider.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// The lobbed projectile: after its shot it flies a parabola from where it was aimed to the
/// target point (peak `maxHeightPercent` of the distance, at mid-flight) in distance / speed
/// seconds, one step per physics step, and explodes once on arrival: area damage, the blast
/// sound, the blast effect (released `delayBeforeParticleDestroy` seconds after it appeared) and
/// its own release.
///
/// A target at the grenade itself arrives at the first step (no 0/0), and a grenade whose effect
/// cannot be made is released all the same.
class GrenadeProjectile final : public dreeve::Component, public IProjectile, public dreeve::IInjectable {
 public:
  float maxHeightPercent = 0.2f;
  float damageRange = 0;
  dreeve::LayerMask explodeLayerMask;
  dreeve::AssetReference explosionSound;
  dreeve::AssetReference throwSound;
  /// The blast effect's template; may be empty.
  dreeve::AssetReference explosionVfx;
  float delayBeforeParticleDestroy = 5;
  dreeve::Ref<dreeve::TrailRenderer> trail;
  /// Injected (field): where shots and hits are counted.
  dreeve::Ref<CombatRecord> combatRecord;

  /// The injection method: keeps the services.
  void Construct(dreeve::Ref<Foundation::IAssetProvider> assetProvider, dreeve::Ref<Audio::IAudioService> audioService);
  void SetProjectileSettings(int damage, float movementSpeed, float stunningDuration) override;
  /// Aims from the current position at `targetPosition` (height included; `yHeight` is not used).
  void SetTargetPosition(dreeve::Vector3 targetPosition, float yHeight) override;
  /// Detaches from the thrower keeping the world pose, plays the throw sound, starts the trail
  /// and the flight.
  void Shot() override;

  /// Damages and stuns every enemy found by one sphere query (once per collider whose object
  /// carries an enemy brain, in result order, dead ones included), first remembering on its
  /// nearest bone an impulse along the direction from the blast (zero within 0.00001) plus world
  /// up. Returns how many hits it dealt; adds to `kills`, when given, the enemies that were alive
  /// before their hit and dead after it. At most `MAX_BLAST_COLLIDERS` colliders are considered.
  static int ExplodeAt(dreeve::Vector3 position, float damageRange, int layerMask, int damage, float stunningDuration,
                       int* kills = nullptr);
  static constexpr int MAX_BLAST_COLLIDERS = 64;

  bool Moving() const { return moving; }
  float ArrivingTime() const { return arrivingTime; }
  float MaxHeight() const { return maxHeight; }
  dreeve::Vector3 StartPosition() const { return startPosition; }
  dreeve::Vector3 TargetPosition() const { return targetPosition; }
  bool Exploded() const { return exploded_; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void FixedUpdate() override;

 private:
  dreeve::Task<void> Explode();
  void PlaySound(const dreeve::AssetReference& sound);

  int damage = 0;
  float stunningDuration = 0;
  float movementSpeed = 0;
  float arrivingTime = 0;
  dreeve::Vector3 startPosition{0.f};
  dreeve::Vector3 targetPosition{0.f};
  float ellapsedTime = 0;
  bool moving = false;
  float pathLength = 0;
  float maxHeight = 1;
  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
  dreeve::Ref<Audio::IAudioService> audioService;
  bool exploded_ = false;
};

}  // namespace Combat
