/*
 * Pays a storage from the player's backpack, a fixed amount of each missing material per call.
 * Execute first gathers the materials that the storage lacks, the backpack holds and the balance
 * knows, then books each payment at once and starts its flight as a separate task. One further
 * task, Land, plays the landing sound and calls back once for the whole call. The channel list and
 * the jump duration are members shared with the flights, and Execute sets both afresh before
 * starting them.
 */
#include "game/buildings/PutMaterialsCommand.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "game/audio/Sounds.h"
#include "game/buildings/EaseField.h"
#include "game/foundation/components/TweenExtension.h"

namespace Buildings {

using TolvarGame::Balance::Halvern::MaterialObjectAsset;

namespace {

// These are reservations, not limits: a price with more materials still fits, at the cost of an
// allocation.
constexpr std::size_t kMaterialIdRoom = 10;
constexpr std::size_t kChannelRoom = 5;

bool StillMissing(const IMaterialsStorage& storage, const std::string& id) {
  for (const GameData::MaterialStack& missing : storage.RemainingMaterials())
    if (missing.MaterialId == id) return true;
  return false;
}

}  // namespace

float PutMaterialsCommand::DeviateJumpData::AngleOf(int channel) const {
  if (ChannelDeviateAndgles.empty()) return 0;
  const auto count = static_cast<int>(ChannelDeviateAndgles.size());
  // The remainder of a negative channel is negative in C++, so the count is added before the
  // second remainder: with 3 angles, channel 4 gives 1 and channel -1 gives 2.
  const int wrapped = ((channel % count) + count) % count;
  return ChannelDeviateAndgles[static_cast<std::size_t>(wrapped)];
}

// The wider the angle, the lower the jump: 45 or -45 keeps half of the drawn power, 90 or -90
// none, and beyond that the factor turns negative.
float PutMaterialsCommand::DeviateJumpData::GetJumpPower(int channel) const {
  return (1 - std::abs(AngleOf(channel) / 90.f)) * dreeve::Random::Range(JumpPowerRange.x, JumpPowerRange.y);
}

// Keeps the angle's sign, so -45 gives minus half of the drawn power, and 0 gives no deviation.
float PutMaterialsCommand::DeviateJumpData::GetDeviatePower(int channel) const {
  return AngleOf(channel) / 90.f * dreeve::Random::Range(DeviatePowerRange.x, DeviatePowerRange.y);
}

void PutMaterialsCommand::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterStruct<DeviateJumpData>("DeviateJumpData")
      .Field("JumpPowerRange", &DeviateJumpData::JumpPowerRange)
      .Field("DeviatePowerRange", &DeviateJumpData::DeviatePowerRange)
      .Field("ChannelDeviateAndgles", &DeviateJumpData::ChannelDeviateAndgles);
  registry.RegisterAsset<PutMaterialsCommand>("PutMaterialsCommand")
      .Field("initJumpDuration", &PutMaterialsCommand::initJumpDuration)
      .Min(0)
      .Field("deviateJumpData", &PutMaterialsCommand::deviateJumpData)
      .Reader({"jumpEase"}, [](PutMaterialsCommand& command, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        ReadEaseField(json, ctx, "jumpEase", command.jumpEase);
      });
}

void PutMaterialsCommand::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&PutMaterialsCommand::Construct);
  injection.Field(&PutMaterialsCommand::statistics);
}

PutMaterialsCommand::PutMaterialsCommand() {
  materialObjectAssetToDeviateJumpChannel.reserve(kChannelRoom);
  materialIdBuffer.reserve(kMaterialIdRoom);
  materialAssetBuffer.reserve(kMaterialIdRoom);
}

void PutMaterialsCommand::Construct(Foundation::IInstancePoolService* pool, GameData::IAssetBalance* balance,
                                    Mining::IBackpackService* backpack, Audio::IAudioService* audio) {
  gameObjectPoolService = pool;
  assetBalance = balance;
  backpackService = backpack;
  audioService = audio;
}

MaterialObjectAsset* PutMaterialsCommand::MaterialAsset(const std::string& id) {
  MaterialObjectAsset* asset = nullptr;
  std::string problem;
  // An unknown id and an asset of another kind both end as null, but with different words in the
  // log.
  try {
    asset = assetBalance->GetObjectAsset<MaterialObjectAsset>(id).Get();
    if (asset == nullptr) problem = "the balance has no material asset under it";
  } catch (const GameData::BalanceCastError&) {
    problem = "the balance asset under it is not a material";
  }
  // The insert succeeds only for an id not seen before, so each unknown material is logged once,
  // however often a payment is tried.
  if (asset == nullptr && unknownMaterials.insert(id).second)
    dreeve::Log::Error("[PutMaterials] The material '" + id + "' of a price is skipped: " + problem, this);
  return asset;
}

void PutMaterialsCommand::Execute(PutMaterialsData data) {
  materialIdBuffer.clear();
  if (data.storage == nullptr || backpackService == nullptr || assetBalance == nullptr) return;
  materialAssetBuffer.clear();
  // Collected first and paid afterwards, because paying changes the very amounts this walk reads.
  for (const GameData::MaterialStack& missing : data.storage->RemainingMaterials()) {
    if (!backpackService->IsMaterialsContains(GameData::MaterialStack(missing.MaterialId, PLACE_MATERIAL_AMOUNT)))
      continue;
    MaterialObjectAsset* material = MaterialAsset(missing.MaterialId);
    if (material == nullptr) continue;
    materialIdBuffer.push_back(missing.MaterialId);
    materialAssetBuffer.push_back(material);
  }
  if (materialIdBuffer.empty()) return;

  materialObjectAssetToDeviateJumpChannel.clear();
  // Acceleration can only shorten the jump: values below 1 count as 1, and 2 halves the duration.
  currentJumpDuration = initJumpDuration / std::max(1.f, data.currentAccelerations);
  if (audioService != nullptr) audioService->PlaySoundOneShot(std::string(Audio::Sounds::MATERIAL_OUT));
  const dreeve::Vector3 from = data.player != nullptr ? data.player->transform()->Position() : data.placeMaterialPoint;
  for (MaterialObjectAsset* material : materialAssetBuffer) {
    const GameData::MaterialStack unit(material->Id(), PLACE_MATERIAL_AMOUNT);
    // Checked just before: the backpack's or the storage's handlers may have changed either.
    if (!backpackService->IsMaterialsContains(unit) || !StillMissing(*data.storage, unit.MaterialId)) continue;
    // Taken from the backpack before the storage gets it, so handlers that run in between never
    // find the unit in both.
    backpackService->RemoveMaterials(unit);
    data.storage->AddWithDelay(unit, currentJumpDuration);
    if (statistics != nullptr) statistics->RecordPaid(unit.Amount);
    // Not waited for: the payment is already booked, so a piece that cannot be made costs only the
    // sight of its flight.
    Fly(dreeve::Ref<MaterialObjectAsset>(material), from, data.placeMaterialPoint).Forget();
  }
  // Waits as long as the arrivals do, and runs even when the second check above skipped every
  // unit.
  Land(std::move(data.onMaterialAdded), currentJumpDuration).Forget();
}

// The callback is taken by value, since the task goes on after the Execute call that started it
// has returned.
dreeve::Task<> PutMaterialsCommand::Land(std::function<void()> onMaterialAdded, float duration) {
  co_await dreeve::BindTo(this);
  co_await dreeve::Delay(duration);
  if (audioService != nullptr) audioService->PlaySoundOneShot(std::string(Audio::Sounds::MATERIAL_IN));
  if (onMaterialAdded) onMaterialAdded();
}

// A new material gets the number of pairs so far as its channel, so the first three get 0, 1 and
// 2, and a repeated one gets its old channel back.
int PutMaterialsCommand::ChannelOf(dreeve::ObjectId material) {
  for (const auto& [asset, channel] : materialObjectAssetToDeviateJumpChannel)
    if (asset == material) return channel;
  const auto channel = static_cast<int>(materialObjectAssetToDeviateJumpChannel.size());
  materialObjectAssetToDeviateJumpChannel.emplace_back(material, channel);
  return channel;
}

// Warns once per command: with 3 angles, channels 0 to 2 pass and channel 3 sets off the warning;
// an empty table does so at channel 0.
void PutMaterialsCommand::WarnOfAngleTable(int channel) {
  const auto count = deviateJumpData.ChannelDeviateAndgles.size();
  if (angleTableWarned || static_cast<std::size_t>(channel) < count) return;
  angleTableWarned = true;
  const dreeve::CatalogEntry* entry = dreeve::ContentCatalog::Current().FindEntry(Key());
  const std::string file =
      entry != nullptr ? entry->file : (Key().empty() ? std::string("PutMaterialsCommand") : Key());
  dreeve::Log::Warning(
      std::string("[PutMaterials] ") +
          dreeve::ContentError(file, "deviateJumpData.ChannelDeviateAndgles",
                               count == 0 ? "no angles: every flight goes straight (angle 0)"
                                          : std::to_string(count) + " angles, too few for flight channel " +
                                                std::to_string(channel) + ": channels beyond the table wrap around")
              .what(),
      this);
}

dreeve::Task<> PutMaterialsCommand::Fly(dreeve::Ref<MaterialObjectAsset> material, dreeve::Vector3 from,
                                        dreeve::Vector3 to) {
  co_await dreeve::BindTo(this);
  const MaterialObjectAsset* asset = material.Get();
  if (asset == nullptr || gameObjectPoolService == nullptr) co_return;
  dreeve::GameObject* made = co_await gameObjectPoolService->GetAsync(asset->NonInteractablePrefabKey());
  // A handle is kept beside the raw pointer because the piece may be destroyed during the flight;
  // after the wait only the handle can tell.
  const dreeve::Ref<dreeve::GameObject> piece(made);
  if (made == nullptr) co_return;

  const dreeve::Vector3 spin = dreeve::Math::ToEuler(dreeve::Random::rotation());
  const int turns = dreeve::Random::Range(100, 300);
  // Asked for once the piece has been made, so channels follow the order in which pieces become
  // ready, not the order of payment.
  const int channel = ChannelOf(material.Id());
  WarnOfAngleTable(channel);
  const float jumpPower = deviateJumpData.GetJumpPower(channel);
  const float deviatePower = deviateJumpData.GetDeviatePower(channel);

  dreeve::Transform* t = made->transform();
  t->SetPosition(from);
  // The jump's own sequence carries the spin too: one sequence eased as a whole, without nesting
  // it in another (a firing makes five of these, and each nesting costs a sequence of its own).
  dreeve::Sequence flight =
      Foundation::TweenExtension::DODeviateJump(t, to, jumpPower, deviatePower, currentJumpDuration, false);
  // Joined to run alongside the jump and given the same duration, so both end together.
  flight.Join(dreeve::DORotate(t, spin * static_cast<float>(turns), currentJumpDuration));
  flight.SetLink(made).SetEase(jumpEase);
  co_await flight.ToTask();
  // Ended by its landing, or by the piece's death (the level went): only a live piece goes back.
  if (dreeve::GameObject* landed = piece.Get()) gameObjectPoolService->Release(landed);
}

}  // namespace Buildings
