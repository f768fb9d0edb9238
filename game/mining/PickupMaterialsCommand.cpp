/*
 * Moves the units of the given pieces into the backpack and then sends the pieces away. The units
 * are added at once, before any animation; the flights and the collect sound are separate routines
 * that finish later. The claim bridges that gap, since it keeps other pickups and the piece's
 * expiry off it until the release through the materials factory. Both routines are bound to the
 * command, as they use its members after their waits.
 */
#include "game/mining/PickupMaterialsCommand.h"

#include <string>
#include <utility>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "game/audio/Sounds.h"
#include "game/foundation/components/TweenExtension.h"
#include "game/game_data/MaterialStack.h"

namespace Mining {

void PickupMaterialsCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterAsset<PickupMaterialsCommand>("PickupMaterialsCommand")
      .Field("moveToPlayerDuration", &PickupMaterialsCommand::moveToPlayerDuration)
      .Min(0)
      .Reader({"moveToPlayerEase"},
              [](PickupMaterialsCommand& command, const dreeve::Json& json, dreeve::ReadContext& ctx) {
                auto it = json.find("moveToPlayerEase");
                // An absent key is no error: the command keeps the ease it already has.
                if (it == json.end()) return;
                auto scope = ctx.Enter("moveToPlayerEase");
                // The lines after each Fail rely on it not returning: the text is read as a string
                // next, and the ease is dereferenced after its own check.
                if (!it->is_string()) ctx.Fail("expected the name of an ease, got " + dreeve::ReadContext::KindOf(*it));
                const auto ease = dreeve::Easing::FromName(it->get<std::string>());
                if (!ease) ctx.Fail("unknown ease \"" + it->get<std::string>() + "\"");
                command.moveToPlayerEase = *ease;
              });
}

void PickupMaterialsCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&PickupMaterialsCommand::Construct);
  // Injected apart from Construct's services and optional: Execute tests it for null before
  // counting.
  injection.Field(&PickupMaterialsCommand::statistics);
}

void PickupMaterialsCommand::Construct(IBackpackService* backpack, IMaterialsFactory* factory,
                                       Audio::IAudioService* audio) {
  backpackService = backpack;
  materialsFactory = factory;
  audioService = audio;
}

void PickupMaterialsCommand::Execute(PickupMaterialsPayload payload) {
  // Backpack and factory are both required, since adding units without being able to release the
  // piece would leave it lying there. The audio service is optional and is tested only when the
  // sound is due.
  if (backpackService == nullptr || materialsFactory == nullptr) return;
  const bool flight = !payload.IgnorePlayAnimation && payload.Player != nullptr;
  // Kept as a ref so that a flight can notice that the player has gone.
  const dreeve::Ref<dreeve::Transform> player(payload.Player != nullptr ? payload.Player->transform() : nullptr);
  // Copied first: a pickup may run inside a pickup (the backpack's handlers), and a release may
  // change the list it was given.
  std::vector<dreeve::Ref<MaterialInteractionObject>> given(payload.Materials.begin(), payload.Materials.end());
  int counted = 0;
  for (const auto& ref : given) {
    MaterialInteractionObject* piece = ref.Get();
    if (piece == nullptr) continue;
    const std::string* id = piece->BalanceId();
    // This also covers a piece listed twice: its second entry finds it claimed or released, so its
    // units are added once.
    if (id == nullptr || piece->IsClaimed() || piece->IsReleased()) continue;
    const int units = piece->State().ValueInOnePiece;
    if (units <= 0) {
      dreeve::Log::Warning("[Pickup] A piece of '" + *id + "' with " + std::to_string(units) + " units was skipped",
                           piece);
      continue;
    }
    const GameData::MaterialStack stack(*id, units);
    // Asked anew for each piece, after the earlier ones were added. If there were room for 5 units
    // in total, pieces of 3, 3 and 2 would be taken, left and taken; the one left stays unclaimed
    // for a later pickup.
    if (!backpackService->IsSpaceAvailable(stack)) continue;
    // Comes before AddMaterials because the backpack's handlers may start another pickup, which
    // would otherwise take the same piece again.
    piece->Claim();
    ++counted;
    backpackService->AddMaterials(stack);
    if (statistics != nullptr) statistics->RecordPicked(units);
    MaterialInteractionObject* live = ref.Get();  // the backpack's handlers ran in between
    if (live == nullptr) continue;
    if (flight) {
      // Not awaited, so the loop goes on and the pieces fly side by side.
      FlyToPlayer(ref, player).Forget();
    } else {
      ReleaseNow(*live);
    }
  }
  // One sound for the whole call however many pieces were taken, and none when nothing was.
  if (counted > 0) PlayCollectSound().Forget();
}

// The switch-off comes before the release, while the piece still belongs to this borrow.
// DestroyIfCan then removes a scene-placed piece and leaves a pooled one alone.
void PickupMaterialsCommand::ReleaseNow(MaterialInteractionObject& piece) {
  piece.SetInteractive(false);
  materialsFactory->ReleaseMaterial(&piece);
  piece.DestroyIfCan();
}

dreeve::Task<> PickupMaterialsCommand::FlyToPlayer(dreeve::Ref<MaterialInteractionObject> piece,
                                                   dreeve::Ref<dreeve::Transform> player) {
  co_await dreeve::BindTo(this);
  MaterialInteractionObject* flying = piece.Get();
  dreeve::Transform* target = player.Get();
  if (flying == nullptr) co_return;
  // The units are already in the backpack, so without a player to fly to the piece is still
  // released, just without the move.
  if (target == nullptr) {
    ReleaseNow(*flying);
    co_return;
  }
  // Taken before the wait, to be compared after it: a piece lent again in the meantime has a
  // higher number and must not be released by this flight.
  const unsigned borrow = flying->Generation();
  flying->SetInteractive(false);
  dreeve::Tween chase = Foundation::TweenExtension::DOChase(flying->transform(), target, moveToPlayerDuration)
                            .SetEase(moveToPlayerEase)
                            .SetLink(flying->gameObject());
  // Handing the tween to the piece lets KillTweens stop the flight when the borrow ends some other
  // way, and replaces a jump still under way.
  flying->SetMotion(chase);
  co_await chase.ToTask();
  // Ended by its arrival, or by the piece's death (the level unloaded): only a piece still in this
  // borrow is handed back.
  MaterialInteractionObject* arrived = piece.Get();
  if (arrived == nullptr || arrived->Generation() != borrow) co_return;
  materialsFactory->ReleaseMaterial(arrived);
  arrived->DestroyIfCan();
}

dreeve::Task<> PickupMaterialsCommand::PlayCollectSound() {
  co_await dreeve::BindTo(this);
  // Waits as long as a flight lasts, so the sound falls together with the arrival; a pickup
  // without a flight has the same delay.
  co_await dreeve::Delay(moveToPlayerDuration);
  if (audioService != nullptr) audioService->PlaySoundOneShot(std::string(Audio::Sounds::COLLECT));
}

}  // namespace Mining
