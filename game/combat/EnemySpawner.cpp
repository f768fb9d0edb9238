/*
 * Counts down frame by frame and starts an asynchronous spawn whenever the countdown has run out,
 * until the cap is reached. Nothing happens before `Construct` has supplied the provider and set
 * the first wait.
 */
#include "game/combat/EnemySpawner.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/EnemyCharacterBrain.h"

namespace Combat {

void EnemySpawner::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<EnemySpawner>("EnemySpawner")
      .Field("enemyCharacterBrain", &EnemySpawner::enemyCharacterBrain)
      .Field("prewarm", &EnemySpawner::prewarm)
      .Field("timeToSpawn", &EnemySpawner::timeToSpawn)
      .Min(0)
      .Field("totalAmount", &EnemySpawner::totalAmount)
      .Min(0)
      .Reader({"enemyCharacterBrain"}, [](EnemySpawner& spawner, const dreeve::Json&, dreeve::ReadContext& ctx) {
        if (!spawner.enemyCharacterBrain.RuntimeKeyIsValid()) return;
        auto scope = ctx.Enter("enemyCharacterBrain");
        ctx.LoadAsset(spawner.enemyCharacterBrain.key);
      });
}

void EnemySpawner::Construct(dreeve::Ref<Foundation::IAssetProvider> provider) {
  assetProvider = provider;
  if (!prewarm) ellapsedTime = timeToSpawn;
  inited = true;
}

void EnemySpawner::Update() {
  if (!inited) return;
  if (totalAmount != 0 && currentAmount >= totalAmount) return;
  // A frame either spawns or counts down, never both. With `timeToSpawn` 2 and frames of 0.5 s,
  // four frames bring the countdown to 0 and the fifth spawns.
  if (ellapsedTime <= 0) {
    if (Foundation::IAssetProvider* provider = assetProvider.Get())
      provider->InstantiateAsyncInjectable<EnemyCharacterBrain>(enemyCharacterBrain.key, transform()->Position())
          .Forget();
    // The spawn is counted when it is requested, without waiting for the enemy to exist, so the
    // record and the cap both measure started spawns.
    if (CombatRecord* record = combatRecord.Get()) record->EnemySpawned();
    ellapsedTime = timeToSpawn;
    ++currentAmount;
  } else {
    ellapsedTime -= dreeve::Time::deltaTime();
  }
}

}  // namespace Combat
