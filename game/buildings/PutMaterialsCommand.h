#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "game/audio/IAudioService.h"
#include "game/buildings/BuildingStatistics.h"
#include "game/buildings/IMaterialsStorage.h"
#include "game/foundation/commands/CommandWithPayloadAsset.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/game_data/IAssetBalance.h"
#include "game/game_data/MaterialObject.h"
#include "game/mining/IBackpackService.h"

namespace dreeve {
class TypeRegistry;
class InjectionRegistry;
}  // namespace dreeve

namespace Buildings {

/// One firing's payment.
struct PutMaterialsData {
  /// The storage paid into; used during the call only.
  IMaterialsStorage* storage = nullptr;
  /// The object standing in the zone: the pieces start where it is at the call. May be null (they
  /// then start at the landing point).
  dreeve::GameObject* player = nullptr;
  /// Where the pieces land (world space).
  dreeve::Vector3 placeMaterialPoint{0.f};
  /// Called once after the firing's pieces have landed; may be empty. Its maker keeps it safe to
  /// call after the maker is gone (the put interaction's checks that it still lives).
  std::function<void()> onMaterialAdded;
  /// The zone's acceleration at the firing (at least 1; less counts as 1).
  float currentAccelerations = 1;
};

/// The paying step: each firing of a zone moves one unit of every material that the storage still
/// lacks and the backpack holds from the backpack into the storage, throws one pooled piece per
/// unit from the standing object to the landing point (a deviating jump, its bow chosen by the
/// material's flight channel, spinning), plays "MaterialOut" at once and "MaterialIn" when the
/// pieces land. A unit is committed at once and arrives when its piece lands (one flight time).
///
/// One command asset for the run; its working buffers serve every zone and are reused. Its
/// routines are bound to it. Decisions:
/// - A material is paid once per firing, at most its largest price line's shortfall
///   (`MissingMaterials`), and a unit leaves the backpack only when the backpack holds it and the
///   storage still lacks it, checked just before.
/// - A material id without a material asset is skipped and logged once (nothing is taken).
/// - The angle table: an empty one flies straight (angle 0), a channel beyond it wraps around; the
///   first such flight logs a warning naming the asset.
class PutMaterialsCommand : public TolvarGames::Command::Assets::CommandWithPayloadAsset<PutMaterialsData> {
 public:
  static constexpr int PLACE_MATERIAL_AMOUNT = 1;

  /// The authored shape of the flights: a jump height and a sideways bow, both drawn from ranges,
  /// shared between them by the channel's angle.
  struct DeviateJumpData {
    dreeve::Vector2 JumpPowerRange{0.f};
    dreeve::Vector2 DeviatePowerRange{0.f};
    /// Degrees per flight channel: 0 a straight high arc, ±90 a flat arc bowed fully aside.
    std::vector<float> ChannelDeviateAndgles;

    /// The channel's angle: 0 with an empty table, the table wrapped around beyond its end.
    float AngleOf(int channel) const;
    /// (1 − |angle / 90|) × a random value in `JumpPowerRange`.
    float GetJumpPower(int channel) const;
    /// (angle / 90) × a random value in `DeviatePowerRange`.
    float GetDeviatePower(int channel) const;
  };

  /// Flight seconds at acceleration 1.
  float initJumpDuration = 0.5f;
  DeviateJumpData deviateJumpData;
  dreeve::Ease jumpEase = dreeve::Ease::InBack;
  /// Counts the units paid when set (injected).
  BuildingStatistics* statistics = nullptr;

  PutMaterialsCommand();

  void Construct(Foundation::IInstancePoolService* gameObjectPoolService, GameData::IAssetBalance* assetBalance,
                 Mining::IBackpackService* backpackService, Audio::IAudioService* audioService);
  void Execute(PutMaterialsData data) override;

  /// The flight time of the latest firing.
  float CurrentJumpDuration() const { return currentJumpDuration; }
  /// The ids the latest firing moved, in order (the command's reused buffer).
  const std::vector<std::string>& LastMaterialIds() const { return materialIdBuffer; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
  static void RegisterInjection(dreeve::InjectionRegistry& injection);

 private:
  dreeve::Task<> Fly(dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> material, dreeve::Vector3 from,
                     dreeve::Vector3 to);
  dreeve::Task<> Land(std::function<void()> onMaterialAdded, float duration);
  /// The material's asset, or null (logged once per id) when the balance has none under the id.
  TolvarGame::Balance::Halvern::MaterialObjectAsset* MaterialAsset(const std::string& id);
  int ChannelOf(dreeve::ObjectId material);
  void WarnOfAngleTable(int channel);

  std::vector<std::pair<dreeve::ObjectId, int>> materialObjectAssetToDeviateJumpChannel;
  float currentJumpDuration = 0;
  std::vector<std::string> materialIdBuffer;
  /// The assets of `materialIdBuffer`, found once per firing (valid within `Execute` only).
  std::vector<TolvarGame::Balance::Halvern::MaterialObjectAsset*> materialAssetBuffer;
  Foundation::IInstancePoolService* gameObjectPoolService = nullptr;
  GameData::IAssetBalance* assetBalance = nullptr;
  Mining::IBackpackService* backpackService = nullptr;
  Audio::IAudioService* audioService = nullptr;
  std::set<std::string, std::less<>> unknownMaterials;  // already logged
  bool angleTableWarned = false;
};

}  // namespace Buildings
