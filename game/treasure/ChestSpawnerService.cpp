/*
 * Spawns chests, files them by id and turns them into save records and back. Both `SpawnChest`
 * overloads end in the one taking an asset, which instantiates, sets id and drop, then calls
 * `Keep`. A restore first puts the record's chests into `pending` and moves them one by one
 * through the same path into `chests`. `GetState` joins the two lists, so the order in which
 * entries enter and leave them decides what a save contains.
 */
#include "game/treasure/ChestSpawnerService.h"

#include <cstdio>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/tasks/Scheduler.h"

namespace Treasure {

using SaveLoad::ChestSpawnerData;

ChestSpawnerService::ChestSpawnerService(SaveLoad::IProgressService& progressService,
                                         Foundation::IAssetProvider& provider, GameData::IAssetBalance& balance,
                                         GameFlow::ISceneLoader& sceneLoader)
    : assetProvider(&provider), balance(balance), sceneLoader(sceneLoader) {
  progressService.RegisterHaveStateObject(ChestSpawnerData::CHEST_SPAWNER_ID, this);
  // Made after the start-up load, the service was handed nothing: it takes the record that load
  // read, or its first save would write its empty table over the level's saved chests.
  for (const auto& record : progressService.GetLoadedStateObjects()) {
    // The loaded records belong to various owners, so the cast picks out chest records; the scene
    // check keeps one level's chests from being made in another. Only the first match is restored.
    auto saved = std::dynamic_pointer_cast<ChestSpawnerData>(record);
    if (!saved || saved->SceneName() != sceneLoader.GetActiveSceneName()) continue;
    // A constructor cannot await, so the restore runs on its own, bound to the service's lifetime.
    SetStateAsync(saved).Forget();
    break;
  }
}

int ChestSpawnerService::ChestsCount() const {
  int count = 0;
  // Counts without erasing: a table of 3 entries with 1 dead handle gives 2, and the dead entry
  // stays until the next `GetState`.
  for (const auto& [id, chest] : chests)
    if (chest) ++count;
  return count;
}

dreeve::Task<Chest*> ChestSpawnerService::InstantiateChest(std::string prefabKey, dreeve::Vector3 position,
                                                           dreeve::Quaternion rotation, bool samplePosition) {
  co_await dreeve::BindTo(GetLifetime());
  dreeve::NavMeshHit hit;
  // When no mesh point is found, the requested position is kept and the chest is still made.
  if (samplePosition &&
      dreeve::NavMesh::SamplePosition(position, hit, dreeve::NavMesh::kUnlimited, dreeve::NavMesh::AllAreas))
    position = hit.position;
  Foundation::IAssetProvider* provider = assetProvider.Get();
  if (provider == nullptr) co_return nullptr;
  // An exception from the provider is not caught here; it travels through `SpawnChest` to the
  // caller, and `SetStateAsync` catches it per chest.
  Chest* chest = co_await provider->InstantiateAsyncInjectable<Chest>(prefabKey, position);
  if (chest == nullptr) {
    dreeve::Log::Error("[ChestSpawner] The template \"" + prefabKey + "\" made no chest");
    co_return nullptr;
  }
  chest->transform()->SetRotation(rotation);
  chest->SetPrefabKey(prefabKey);
  co_return chest;
}

dreeve::Task<Chest*> ChestSpawnerService::SpawnChest(std::string id, std::string prefabKey, dreeve::Vector3 position,
                                                     dreeve::Quaternion rotation,
                                                     dreeve::Ref<GameData::DropCollectionBalanceAsset> dropBalance,
                                                     bool samplePosition) {
  co_await dreeve::BindTo(GetLifetime());
  Chest* chest = co_await InstantiateChest(prefabKey, position, rotation, samplePosition);
  if (chest == nullptr) co_return nullptr;
  // The id must be final before `Keep`, which copies it as the table key. A later change would
  // leave the entry under the old key, where `PerformChestOpened` would not find it.
  if (id.empty())
    chest->GenerateNewId();
  else
    chest->SetId(id);
  chest->SetDropBalance(std::move(dropBalance));
  Keep(*chest);
  co_return chest;
}

dreeve::Task<Chest*> ChestSpawnerService::SpawnChest(std::string id, std::string prefabKey, dreeve::Vector3 position,
                                                     dreeve::Quaternion rotation, std::string dropCollectionId,
                                                     bool samplePosition) {
  co_await dreeve::BindTo(GetLifetime());
  auto drop = balance.GetObjectAsset<GameData::DropCollectionBalanceAsset>(dropCollectionId);
  // An unknown drop collection does not stop the spawn: the chest is made with a null drop, and
  // `OpenChestCommand` later opens it empty.
  if (!drop)
    dreeve::Log::Error("[ChestSpawner] The drop collection \"" + dropCollectionId +
                       "\" is not in the balance; the chest \"" + id + "\" holds nothing");
  // Passing the asset instead of the id selects the other overload, so this is not a recursion.
  co_return co_await SpawnChest(std::move(id), std::move(prefabKey), position, rotation, std::move(drop),
                                samplePosition);
}

// Keeps ids unique in the table. A chest with a known id takes over the existing slot: with A, B
// in the table, a new A leaves the order A, B, and the former A is no longer saved though its
// object is not destroyed here.
void ChestSpawnerService::Keep(Chest& chest) {
  const dreeve::Ref<Chest> handle(&chest);
  for (auto& [key, kept] : chests) {
    if (key == chest.Id()) {
      kept = handle;
      return;
    }
  }
  chests.emplace_back(chest.Id(), handle);
}

void ChestSpawnerService::PerformChestOpened(Chest* chest) {
  if (chest == nullptr) return;
  // Matches by id, not by object, and an id that was never kept removes nothing. Once the entry is
  // gone, the next `GetState` no longer writes the chest.
  std::erase_if(chests, [&](const auto& entry) { return entry.first == chest->Id(); });
}

dreeve::Task<> ChestSpawnerService::InitState() {
  co_await dreeve::BindTo(GetLifetime());
  co_await dreeve::NextFrame();
}

std::shared_ptr<SaveLoad::IStateObjectData> ChestSpawnerService::GetState() {
  // Chests die with their level, the table does not: forget those that are gone.
  std::erase_if(chests, [](const auto& entry) { return !entry.second; });
  std::vector<SaveLoad::ChestData> data;
  data.reserve(chests.size() + pending.size());
  // The dereference relies on the erase above having removed the dead handles.
  for (const auto& [id, chest] : chests) data.push_back(chest->GetData());
  // Chests still waiting are written back exactly as they were read. With 3 saved chests and 1
  // made so far, the state has 1 live entry and 2 pending ones.
  for (const auto& [serial, chest] : pending) data.push_back(chest);
  return std::make_shared<ChestSpawnerData>(sceneLoader.GetActiveSceneName(), std::move(data));
}

dreeve::Task<> ChestSpawnerService::SetStateAsync(std::shared_ptr<SaveLoad::IStateObjectData> record) {
  co_await dreeve::BindTo(GetLifetime());
  auto saved = std::dynamic_pointer_cast<ChestSpawnerData>(record);
  std::vector<std::uint64_t> serials;
  if (saved) {
    for (const SaveLoad::ChestData& chest : saved->Chests()) {
      // Serials keep counting across restores: a first record of 2 chests takes 0 and 1, the next
      // one starts at 2. Overlapping restores thus remove only their own entries, even if chest
      // ids repeat.
      serials.push_back(nextPending++);
      pending.emplace_back(serials.back(), chest);
    }
  }
  co_await dreeve::NextFrame();
  for (std::uint64_t serial : serials) {
    // Copied out by serial, because `pending` can grow or shrink while the spawn below is awaited,
    // which would invalidate a reference or an index.
    SaveLoad::ChestData chest;
    for (const auto& [s, data] : pending)
      if (s == serial) chest = data;
    const dreeve::Vector3 position(chest.Position.x, chest.Position.y, chest.Position.z);
    const dreeve::Quaternion rotation = dreeve::Math::Euler(chest.Rotation.x, chest.Rotation.y, chest.Rotation.z);
    try {
      Chest* made =
          co_await SpawnChest(chest.Id, chest.PrefabKey, position, rotation, chest.DropCollectionId.value_or(""), true);
      if (made != nullptr) {
        const dreeve::Vector3 at = made->transform()->Position();
        char where[64];
        std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y),
                      static_cast<double>(at.z));
        dreeve::Log::Info("[ChestSpawner] The saved chest \"" + made->Id() + "\" is back at " + where, made);
      }
    } catch (const std::exception& error) {
      dreeve::Log::Error("[ChestSpawner] The saved chest \"" + chest.Id + "\" could not be made: " + error.what());
    }
    // Removed only after the attempt, so a save taken during the spawn still contains this chest.
    // A failed attempt is removed too, and the loop goes on.
    std::erase_if(pending, [serial](const auto& entry) { return entry.first == serial; });
  }
}

}  // namespace Treasure
