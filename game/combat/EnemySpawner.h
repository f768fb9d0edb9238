#pragma once

#include "engine/content/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/IInjectable.h"
#include "game/combat/CombatRecord.h"
#include "game/foundation/injection/IAssetProvider.h"

namespace dreeve {
class TypeRegistry;
}

namespace Combat {

/// Spawns the enemy template at its own position every `timeToSpawn` seconds once injected (at
/// once, in its first frame, with `prewarm`), until `totalAmount` spawns have started (0: no
/// cap). Spawned enemies are not kept; dead ones are not replaced.
///
/// The template is loaded with the spawner's scene, so that a broken enemy stops the level's
/// load with its content error instead of failing each spawn.
class EnemySpawner final : public dreeve::Component, public dreeve::IInjectable {
 public:
  /// The enemy template.
  dreeve::AssetReference enemyCharacterBrain;
  bool prewarm = false;
  float timeToSpawn = 0;
  int totalAmount = 0;
  /// Injected (field): where spawns are counted.
  dreeve::Ref<CombatRecord> combatRecord;

  /// The injection method: keeps the provider and starts the countdown.
  void Construct(dreeve::Ref<Foundation::IAssetProvider> assetProvider);

  bool Inited() const { return inited; }
  int CurrentAmount() const { return currentAmount; }
  float EllapsedTime() const { return ellapsedTime; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Update() override;

 private:
  bool inited = false;
  int currentAmount = 0;
  float ellapsedTime = 0;
  dreeve::Ref<Foundation::IAssetProvider> assetProvider;
};

}  // namespace Combat
