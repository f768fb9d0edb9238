/*
 * Lends material pieces from the instance pools and takes them back. Creation checks the request,
 * waits for a pooled instance, starts a new borrow on its piece and arms the lifetime timer. When
 * the timer ends the piece shrinks, and the end of the shrink runs the handler chosen at creation:
 * an ordinary piece is released, a premium one goes through the pickup command. The two lists hold
 * refs that can go dead, so they are pruned whenever a piece is added or released.
 */
#include "game/mining/MaterialFactory.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/contracts/ICharacterBrain.h"
#include "game/foundation/components/LifetimeObject.h"
#include "game/game_data/ConstantObject.h"
#include "game/mining/PickupMaterialsCommand.h"

namespace Mining {

using TolvarGame::Balance::Halvern::ConstantObject;
using TolvarGame::Balance::Halvern::ConstantObjectAsset;
using TolvarGame::Balance::Halvern::MaterialObjectAsset;

MaterialFactory::MaterialFactory(Foundation::IInstancePoolService& pools, GameData::IAssetBalance& balance,
                                 TolvarGames::Command::Interfaces::ICommandRunner& runner,
                                 GameFlow::ICharactersFactory& characters, MiningStatistics* counts)
    : instancePoolService(pools),
      assetBalance(balance),
      commandRunner(runner),
      charactersFactory(characters),
      statistics(counts) {}

dreeve::Task<MaterialInteractionObject*> MaterialFactory::CreateMaterialAsync(dreeve::Ref<MaterialObjectAsset> material,
                                                                              int materialAmount) {
  // Ties the wait below to the factory's own lifetime, so that the code after it cannot run on
  // destroyed members.
  co_await dreeve::BindTo(lifetime);
  const MaterialObjectAsset* asset = material.Get();
  if (asset == nullptr) throw std::invalid_argument("[MaterialFactory] No material to make a piece of");
  // Refused before anything is borrowed, so a bad amount costs no pool instance: 0 and -3 throw, 1
  // is the smallest load.
  if (materialAmount <= 0)
    throw std::invalid_argument("[MaterialFactory] A piece of '" + asset->Id() + "' cannot carry " +
                                std::to_string(materialAmount) + " units");
  const std::string key = asset->InteractablePrefabKey();
  if (key.empty())
    throw std::runtime_error("[MaterialFactory] The material '" + asset->Id() +
                             "' has no collectable piece template (\"interactablePrefabRef\")");

  dreeve::GameObject* instance = co_await instancePoolService.GetAsync(key);
  auto* piece = instance->GetComponent<MaterialInteractionObject>();
  if (piece == nullptr) {
    // The instance is on loan from here on, so it is handed back before the throw; otherwise the
    // pool would not get it back.
    instancePoolService.Release(instance);
    throw std::runtime_error("[MaterialFactory] The piece template '" + key + "' of the material '" + asset->Id() +
                             "' has no MaterialInteractionObject");
  }
  asset = material.Get();  // assets live for the run; read it again after the wait all the same
  if (asset == nullptr) {
    instancePoolService.Release(instance);
    throw std::runtime_error("[MaterialFactory] The material went while its piece was made");
  }

  const bool premium = asset->RecordRef().IsPremium();
  // The handlers carry a copy of this token beside `this` and test it first, because a piece can
  // outlive the factory.
  const dreeve::LifetimeToken alive = lifetime.Token();
  MaterialInteractionObject::Handler handler;
  if (premium) {
    std::erase_if(instancedPremiumObjects, [](const auto& ref) { return !ref; });
    instancedPremiumObjects.emplace_back(piece);
    // Not recorded as expired: the pickup command counts the units and releases the piece itself
    // when the backpack takes them.
    handler = [this, alive](MaterialInteractionObject& p) {
      if (alive.IsAlive()) PickupPremium(p);
    };
  } else {
    handler = [this, alive](MaterialInteractionObject& p) {
      if (!alive.IsAlive()) return;
      if (statistics != nullptr) statistics->RecordExpired(p.State().ValueInOnePiece);
      ReleaseMaterial(&p);
    };
  }
  // Must come before the timer is armed, since it moves the generation on. The piece starts
  // uncollectable; its collider stays off until someone calls SetInteractive(true).
  piece->Construct(MaterialInteractionObjectState{asset->value, materialAmount}, std::move(handler), false);

  if (auto* lifetimeObject = instance->GetComponent<Foundation::LifetimeObject>()) {
    const dreeve::Ref<ConstantObjectAsset> constants =
        assetBalance.GetObjectAsset<ConstantObjectAsset>(ConstantObject::DEFAULT_KEY);
    const float pieceLifetime = constants ? constants->RecordRef().MaterialLifetime : 0.f;
    // Captured by value so that a late timer can be told apart: if this borrow is 5 and the piece
    // has since been lent again as 6, the callback for 5 changes nothing.
    const unsigned borrow = piece->Generation();
    dreeve::Ref<MaterialInteractionObject> self(piece);
    lifetimeObject->Construct(pieceLifetime, [this, alive, self, borrow] {
      if (!alive.IsAlive()) return;
      if (MaterialInteractionObject* p = self.Get()) OnLifetimeEnded(*p, borrow);
    });
  }

  std::erase_if(borrowed, [](const auto& ref) { return !ref; });
  borrowed.emplace_back(piece);
  // Counted last, so a creation that failed on the way adds no dropped units.
  if (statistics != nullptr) statistics->RecordDropped(materialAmount);
  co_return piece;
}

void MaterialFactory::OnLifetimeEnded(MaterialInteractionObject& piece, unsigned borrow) {
  // Once a pickup has begun, the end of the lifetime no longer concerns the piece; nor does the
  // end of an older borrow's lifetime.
  if (piece.Generation() != borrow || piece.IsClaimed() || piece.IsReleased()) return;
  piece.SetDisappear();
}

// Hands the single piece to the same command as any other pickup. The command copies the refs when
// it starts, so the flight does not depend on the local array.
void MaterialFactory::PickupPremium(MaterialInteractionObject& piece) {
  ::Player::ICharacterBrain* player = charactersFactory.Player();
  const dreeve::Ref<MaterialInteractionObject> one[] = {dreeve::Ref<MaterialInteractionObject>(&piece)};
  commandRunner.Execute<PickupMaterialsCommand>(
      PickupMaterialsPayload{player != nullptr ? player->SceneObject() : nullptr, one, false});
}

// Drops the given piece and, in the same pass, refs whose piece no longer exists.
void MaterialFactory::Forget(std::vector<dreeve::Ref<MaterialInteractionObject>>& list,
                             const MaterialInteractionObject* piece) {
  std::erase_if(list, [piece](const auto& ref) { return !ref || ref.Get() == piece; });
}

// Ends a borrow. MarkReleased comes first so that a repeated call stops there, and the pool comes
// last: once it has the object it may lend it out again, so nothing here may touch the piece
// afterwards. A piece without a record is treated as ordinary.
void MaterialFactory::ReleaseMaterial(MaterialInteractionObject* piece) {
  if (piece == nullptr) return;
  if (!piece->MarkReleased()) {
    dreeve::Log::Warning("[MaterialFactory] A piece was released twice in one borrow; the second release is ignored",
                         piece);
    return;
  }
  if (piece->State().BalanceObject && piece->State().BalanceObject->IsPremium()) Forget(instancedPremiumObjects, piece);
  Forget(borrowed, piece);
  // Whatever still moves or shrinks the piece belongs to the borrow that ends here.
  piece->KillTweens();
  instancePoolService.Release(piece->gameObject());
}

// Destroyed pieces stay in the list until the next pruning, so they are filtered here: three refs
// of which one is dead give 2.
int MaterialFactory::PiecesOut() const {
  return static_cast<int>(std::count_if(borrowed.begin(), borrowed.end(), [](const auto& ref) {
    const MaterialInteractionObject* piece = ref.Get();
    return piece != nullptr && !piece->IsReleased();
  }));
}

}  // namespace Mining
