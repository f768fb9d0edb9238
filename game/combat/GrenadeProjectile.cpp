/*
 * Flies a grenade along an arc to a fixed point, damages the enemies around the place where it
 * ends, and gives the grenade and its effect back to the asset provider. The calls build on each
 * other: `SetProjectileSettings` supplies the speed that `SetTargetPosition` turns into a flight
 * time, and `Shot` then lets `FixedUpdate` move the grenade. When the time is up, `FixedUpdate`
 * starts `Explode`, which uses the shared `ExplodeAt` for the damage and may outlive the grenade
 * while it waits for the effect.
 */
#include "game/combat/GrenadeProjectile.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMaskReader.h"
#include "engine/physics/Physics.h"
#include "engine/tasks/Scheduler.h"
#include "game/combat/RagdollController.h"
#include "game/contracts/ICharacterState.h"
#include "game/contracts/IEnemyCharacterBrain.h"

namespace Combat {
namespace {

/// Gives a blast effect back `seconds` after it appeared. Bound to the effect, not to the
/// grenade, which is gone by then.
dreeve::Task<void> ReleaseEffectAfterDelay(dreeve::Ref<Foundation::IAssetProvider> provider,
                                           dreeve::Ref<dreeve::GameObject> effect, float seconds) {
  // If the effect is destroyed early, the routine ends here and does not release it again. The
  // parameters are taken by value because the routine outlives the call that started it.
  co_await dreeve::BindTo(effect.Get());
  co_await dreeve::Delay(seconds);
  if (Foundation::IAssetProvider* p = provider.Get()) {
    p->ReleaseInstance(effect.Get());
  } else {
    dreeve::Destroy(effect.Get());
  }
}

}  // namespace

void GrenadeProjectile::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<GrenadeProjectile>("GrenadeProjectile")
      .Field("maxHeightPercent", &GrenadeProjectile::maxHeightPercent)
      .Min(0)
      .Field("damageRange", &GrenadeProjectile::damageRange)
      .Min(0)
      .Field("explodeLayerMask", &GrenadeProjectile::explodeLayerMask)
      .Field("explosionSound", &GrenadeProjectile::explosionSound)
      .Field("throwSound", &GrenadeProjectile::throwSound)
      .Field("explosionVfx", &GrenadeProjectile::explosionVfx)
      .Field("delayBeforeParticleDestroy", &GrenadeProjectile::delayBeforeParticleDestroy)
      .Min(0)
      .Field("trail", &GrenadeProjectile::trail);
}

void GrenadeProjectile::Construct(dreeve::Ref<Foundation::IAssetProvider> provider,
                                  dreeve::Ref<Audio::IAudioService> audio) {
  assetProvider = provider;
  audioService = audio;
}

void GrenadeProjectile::SetProjectileSettings(int damageValue, float speed, float stunning) {
  damage = damageValue;
  movementSpeed = speed;
  stunningDuration = stunning;
}

void GrenadeProjectile::SetTargetPosition(dreeve::Vector3 target, float /*yHeight*/) {
  // The start is fixed here, not in `Shot`, so the grenade must already be at its launch position.
  startPosition = transform()->Position();
  targetPosition = target;
  pathLength = dreeve::Math::Distance(startPosition, targetPosition);
  // The percentage is used as a plain factor: a path of 20 with 0.5 peaks at 10, and at speed 10
  // it takes 2 seconds.
  maxHeight = pathLength * maxHeightPercent;
  // Without a speed the flight would never end; content requires one, and the flight then
  // arrives at once rather than never.
  arrivingTime = movementSpeed > 0 ? pathLength / movementSpeed : 0.f;
}

void GrenadeProjectile::Shot() {
  moving = true;
  // Detached from its parent, so that the thrower's movement no longer carries the grenade along.
  transform()->SetParent(nullptr, true);
  PlaySound(throwSound);
  if (dreeve::TrailRenderer* t = trail.Get()) t->SetEmitting(true);
  // The same name is used for hits and kills in `Explode`; a different spelling would split the
  // tally into two entries.
  if (CombatRecord* record = combatRecord.Get()) record->ProjectileShot("GrenadeProjectile");
}

void GrenadeProjectile::FixedUpdate() {
  if (!moving) return;
  // A flight of no length is over at once: its share of the way is all of it (0 / 0 otherwise).
  const float t = arrivingTime > 0 ? ellapsedTime / arrivingTime : 1.f;
  const float f = dreeve::Math::Clamp01(t);
  const float arc = 2.f * std::fabs(0.5f - t);
  // A parabola over the share of the way `t`: 0 at both ends and `maxHeight` in the middle. At `t`
  // = 0.25, `arc` is 0.5 and the height is 0.75 of the maximum.
  const float height = maxHeight * (1.f - arc * arc);
  transform()->SetPosition(startPosition + (targetPosition - startPosition) * f + dreeve::Math::Up() * height);
  ellapsedTime += dreeve::Time::deltaTime();
  // Time advances after the move, so the blast happens at the position set in this same step.
  if (ellapsedTime > arrivingTime) {
    moving = false;
    Explode().Forget();
  }
}

// Returns the number of hits. `kills` may be null and is only added to, so the caller has to start
// it at 0.
int GrenadeProjectile::ExplodeAt(dreeve::Vector3 position, float range, int layerMask, int damageValue, float stunning,
                                 int* kills) {
  // The fixed buffer limits a blast to `MAX_BLAST_COLLIDERS` colliders; further ones are not
  // affected.
  std::array<dreeve::Ref<dreeve::Collider>, MAX_BLAST_COLLIDERS> found;
  const int count = dreeve::Physics::OverlapSphereNonAlloc(position, range, found, layerMask);
  int hits = 0;
  for (int i = 0; i < count; ++i) {
    dreeve::Collider* collider = found[static_cast<std::size_t>(i)].Get();
    auto* enemy = collider != nullptr ? collider->gameObject()->GetComponent<IEnemyCharacterBrain>() : nullptr;
    Player::ICharacterState* state = enemy != nullptr ? enemy->State() : nullptr;
    if (state == nullptr) continue;
    const dreeve::Transform* body = state->Transform();
    const dreeve::Vector3 offset = (body != nullptr ? body->Position() : collider->transform()->Position()) - position;
    const float distance = dreeve::Math::Magnitude(offset);
    // An enemy at the very centre has no direction, so zero is used instead of dividing by almost
    // nothing. An offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    const dreeve::Vector3 direction = distance > 0.00001f ? offset / distance : dreeve::Vector3(0.f);
    // Done before the damage, because a deadly hit raises the death event, whose listener switches
    // the ragdoll on.
    if (RagdollController* ragdoll = enemy->Ragdoll())
      ragdoll->FindNearestBoneAndCacheForce(position, direction + dreeve::Math::Up());
    // Remembered so that a blast on a body already dead counts as a hit but not as a kill.
    const bool wasAlive = !state->IsDead();
    state->ApplyDamage(damageValue);
    state->SetStun(stunning);
    ++hits;
    if (kills != nullptr && wasAlive && state->IsDead()) ++*kills;
  }
  return hits;
}

dreeve::Task<void> GrenadeProjectile::Explode() {
  exploded_ = true;
  const dreeve::Vector3 at = transform()->Position();
  int kills = 0;
  const int hits = ExplodeAt(at, damageRange, explodeLayerMask.value, damage, stunningDuration, &kills);
  if (CombatRecord* record = combatRecord.Get()) {
    record->ProjectileHit("GrenadeProjectile", hits);
    record->ProjectileKilled("GrenadeProjectile", kills);
  }
  PlaySound(explosionSound);
  if (dreeve::TrailRenderer* t = trail.Get()) t->SetEmitting(false);

  // Not bound to the grenade: an effect that arrives after the grenade went must still be given
  // back, and the grenade is released whatever became of its effect.
  const dreeve::Ref<GrenadeProjectile> self(this);
  // Copied into locals because the grenade may be destroyed during the wait below; after it, no
  // member may be used until `self` has been checked.
  const dreeve::Ref<Foundation::IAssetProvider> provider = assetProvider;
  const std::string effectKey = explosionVfx.key;
  const float effectLife = delayBeforeParticleDestroy;
  if (!effectKey.empty() && provider) {
    dreeve::GameObject* effect = nullptr;
    try {
      effect = co_await provider->InstantiateAsyncObject(effectKey, at);
    } catch (const std::exception& error) {
      dreeve::Log::Error("GrenadeProjectile: the blast effect '" + effectKey + "' could not be made: " + error.what());
    }
    // Runs on its own, so the grenade goes now instead of waiting out the effect's lifetime.
    if (effect != nullptr) ReleaseEffectAfterDelay(provider, effect, effectLife).Forget();
  }
  GrenadeProjectile* grenade = self.Get();
  // The grenade was destroyed in the meantime, so there is nothing left to release.
  if (grenade == nullptr) co_return;
  if (Foundation::IAssetProvider* p = provider.Get()) {
    p->ReleaseInstance(grenade->gameObject());
  } else {
    dreeve::Destroy(grenade->gameObject());
  }
}

void GrenadeProjectile::PlaySound(const dreeve::AssetReference& sound) {
  if (!sound.RuntimeKeyIsValid()) return;
  if (Audio::IAudioService* audio = audioService.Get()) audio->PlaySoundOneShot(sound.key);
}

}  // namespace Combat
