#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/IMaterialsFactory.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Mining {

/// One piece to drop.
struct SpawnMaterialPayload {
  dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> MaterialToSpawn;
  /// Units the piece carries (above 0; other amounts make no piece, with a warning).
  int MaterialAmount = 0;
  dreeve::Vector3 SpawnPosition{0.f};
  /// The landing offset on the ground plane: x is added to world x, y to world z.
  dreeve::Vector2 DropVector{0.f};
};

/// Takes one piece from the material factory, places it at the spawn position and makes it jump
/// onto the navigation mesh point nearest to the landing point (searched over the whole mesh; the
/// raw point when there is no mesh), `HEIGHT_CORRECTION` above it; the piece becomes collectable
/// when it lands. A jump whose piece's borrow ended on the way (it expired, was picked up or its
/// level went) changes nothing when it ends. A command asset; its routines are bound to it.
class SpawnMaterialCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<SpawnMaterialPayload> {
 public:
  static constexpr float HEIGHT_CORRECTION = 0.4f;
  static constexpr int JUMP_NUM = 1;

  float jumpDuration = 0.5f;
  float jumpPower = 2;

  void Construct(IMaterialsFactory* materialsFactory);
  void Execute(SpawnMaterialPayload payload) override;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> Spawn(SpawnMaterialPayload payload);

  IMaterialsFactory* materialsFactory = nullptr;
};

}  // namespace Mining
