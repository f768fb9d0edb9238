/*
 * Carries a projectile from injection to release. Construct connects the relays to
 * TriggerEnterHandler, the settings and the aim are stored, and Shot then sets the two flags that
 * let FixedUpdate move it and Update run its life down. An obstacle clears only `moving`, so a
 * stopped projectile still ages and can still hit an enemy. A hit and a timeout both end in
 * Release, whose flag shuts off later contacts and countdown.
 */
#include "game/combat/Projectile.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "game/combat/RagdollController.h"
#include "game/contracts/ICharacterState.h"

namespace Combat {

void Projectile::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<Projectile>("Projectile")
      .Field("collidesExistingTimeIncrease", &Projectile::collidesExistingTimeIncrease)
      .Field("existingTime", &Projectile::existingTime)
      .Field("obstacleLayer", &Projectile::obstacleLayer)
      .Field("triggerStateBehaviours", &Projectile::triggerStateBehaviours)
      .Field("shotSound", &Projectile::shotSound)
      .Field("propsHitSound", &Projectile::propsHitSound)
      .Field("needToCorrectDirection", &Projectile::needToCorrectDirection)
      .Field("trail", &Projectile::trail)
      .Field("randomDirectionAngleHorizontal", &Projectile::randomDirectionAngleHorizontal)
      .Min(0)
      .Field("randomDirectionAngleVertical", &Projectile::randomDirectionAngleVertical)
      .Min(0);
}

void Projectile::Construct(dreeve::Ref<Foundation::IAssetProvider> provider, dreeve::Ref<Audio::IAudioService> audio) {
  assetProvider = provider;
  audioService = audio;
  relaySubscriptions_.clear();
  const dreeve::Ref<Projectile> self(this);
  for (const dreeve::Ref<TriggerStateBehaviour>& relay : triggerStateBehaviours) {
    if (TriggerStateBehaviour* behaviour = relay.Get())
      relaySubscriptions_.push_back(behaviour->TriggerEnterCallback.Subscribe([self](dreeve::Collider* other) {
        // The callback holds a reference instead of `this`, so a relay that outlives the
        // projectile finds it empty and calls nothing.
        if (Projectile* projectile = self.Get()) projectile->TriggerEnterHandler(other);
      }));
  }
  // This is a layer number, not a bit mask, which is why TriggerEnterHandler compares it with
  // `==`.
  layerMask = dreeve::LayerMask::NameToLayer(obstacleLayer);
}

void Projectile::SetProjectileSettings(int damageValue, float speed, float stunning) {
  damage = damageValue;
  movementSpeed = speed;
  stunningDuration = stunning;
}

void Projectile::SetTargetPosition(dreeve::Vector3 targetPosition, float /*yHeight*/) {
  const dreeve::Vector3 position = transform()->Position();
  // Leaving out the height difference keeps the aim level: from (0, 1, 0) to (3, 5, 4) the offset
  // is (3, 0, 4), its length 5 and the direction (0.6, 0, 0.8).
  const dreeve::Vector3 offset(targetPosition.x - position.x, 0.f, targetPosition.z - position.z);
  const float distance = dreeve::Math::Magnitude(offset);
  direction = distance > 0.00001f ? offset / distance : dreeve::Vector3(0.f);
}

void Projectile::Shot() {
  shoted = true;
  moving = true;
  transform()->SetParent(nullptr, true);
  PlaySound(shotSound);
  if (dreeve::TrailRenderer* t = trail.Get()) t->SetEmitting(true);
  if (CombatRecord* record = combatRecord.Get()) record->ProjectileShot(KindName());
}

void Projectile::FixedUpdate() {
  if (moving) Move();
}

void Projectile::Move() {
  dreeve::Transform* own = transform();
  // Must run before the random turn below, because setting the forward axis afterwards would wipe
  // out the spread.
  if (needToCorrectDirection && !directionCorrected) {
    directionCorrected = true;
    // A zero aim (a target at the projectile itself) keeps the facing.
    if (dreeve::Math::SqrMagnitude(direction) > 0) own->SetForward(direction);
  }
  if (!angleRandomized) {
    angleRandomized = true;
    const float horizontal = dreeve::Random::Range(-randomDirectionAngleHorizontal, randomDirectionAngleHorizontal);
    const float vertical = dreeve::Random::Range(-randomDirectionAngleVertical, randomDirectionAngleVertical);
    // The product applies from right to left: the current rotation, then the vertical turn, then
    // the horizontal one. Multiplying on the left is what makes both turns use world axes instead
    // of the projectile's own.
    own->SetRotation(dreeve::Math::AngleAxis(horizontal, dreeve::Math::Up()) *
                     dreeve::Math::AngleAxis(vertical, dreeve::Math::Right()) * own->Rotation());
  }
  own->SetPosition(own->Position() + own->Forward() * movementSpeed * dreeve::Time::deltaTime());
}

void Projectile::Update() {
  if (!shoted || released_) return;
  // The time is tested before it is reduced, so the release comes one frame after it runs out: 2 s
  // at 0.5 s per frame counts down for four frames and releases on the fifth.
  if (existingTime > 0) {
    existingTime -= dreeve::Time::deltaTime();
  } else {
    Release();
  }
}

void Projectile::TriggerEnterHandler(dreeve::Collider* other) {
  if (!shoted || released_ || other == nullptr) return;
  // The enemy test comes first, so an enemy that is itself on the obstacle layer takes damage
  // instead of stopping the projectile.
  if (auto* enemy = other->gameObject()->GetComponent<IEnemyCharacterBrain>()) {
    ApplyDamage(enemy);
  } else if (other->gameObject()->Layer() == layerMask) {
    TryToStopMovement();
  }
}

void Projectile::ApplyDamage(IEnemyCharacterBrain* enemyBrain) {
  // Release waits for the end of the frame, so later contacts of the same step arrive here too:
  // only the first enemy is hit.
  if (enemyBrain == nullptr || hitDone_) return;
  hitDone_ = true;
  // The impulse is stored before the damage is dealt, so the bone already holds it if this hit
  // kills.
  if (RagdollController* ragdoll = enemyBrain->Ragdoll())
    ragdoll->FindNearestBoneAndCacheForce(transform()->Position(), transform()->Forward());
  bool killed = false;
  if (Player::ICharacterState* state = enemyBrain->State()) {
    // A kill is counted only when this hit turns alive into dead; hitting an enemy that was
    // already dead is recorded as a hit alone.
    const bool wasAlive = !state->IsDead();
    state->ApplyDamage(damage);
    state->SetStun(stunningDuration);
    killed = wasAlive && state->IsDead();
  }
  if (CombatRecord* record = combatRecord.Get()) {
    record->ProjectileHit(KindName());
    if (killed) record->ProjectileKilled(KindName());
  }
  if (dreeve::TrailRenderer* t = trail.Get()) t->SetEmitting(false);
  Release();
}

void Projectile::TryToStopMovement() {
  moving = false;
  dreeve::Transform* own = transform();
  own->SetPosition(own->Position() - own->Forward());
  // The increase is added to what is left: with 0.5 s remaining and the default of 2, the stopped
  // projectile stays for 2.5 s.
  existingTime += collidesExistingTimeIncrease;
  PlaySound(propsHitSound);
}

void Projectile::Release() {
  if (released_) return;
  released_ = true;
  moving = false;
  // Without a provider the object is destroyed directly, so it still disappears.
  if (Foundation::IAssetProvider* provider = assetProvider.Get()) {
    provider->ReleaseInstance(gameObject());
  } else {
    dreeve::Destroy(gameObject());
  }
}

void Projectile::PlaySound(const dreeve::AssetReference& sound) {
  if (!sound.RuntimeKeyIsValid()) return;
  if (Audio::IAudioService* audio = audioService.Get()) audio->PlaySoundOneShot(sound.key);
}

}  // namespace Combat
