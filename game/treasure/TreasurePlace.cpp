/*
 * Takes a dig site from full hit points to its reward. Construct builds the health model and
 * subscribes to its health-over event; ApplyDamage feeds hits into that model, and the event leads
 * to FinishDigging, which picks the loot or chest command by treasureType. Hits before Construct
 * are ignored. The finished flag, set before any reward is given, keeps the site closed to tools
 * whatever its tile switches later.
 */
#include "game/treasure/TreasurePlace.h"

#include <stdexcept>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "game/mining/InteractionPriorityConstants.h"
#include "game/mining/SpawnDropLootOppositePlayerCommand.h"
#include "game/player/CommonHealthBehaviour.h"
#include "game/treasure/SpawnChestCommand.h"

namespace Treasure {

using TolvarGame::Balance::Halvern::ToolType;

namespace {

// Walks up the parents and prepends each name, so "Dig" under "Tile" under "Level" gives
// "Level/Tile/Dig". The same text names the site in the log and in the statistics.
std::string PathOf(const dreeve::GameObject& object) {
  std::string path = object.Name();
  for (const dreeve::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent())
    path = t->gameObject()->Name() + "/" + path;
  return path;
}

// The texts match the names registered for the enum below and are what the statistics store. A
// value outside the enum also reads "None".
const char* NameOf(TreasurePlace::TreasureType type) {
  switch (type) {
    case TreasurePlace::TreasureType::Chest:
      return "Chest";
    case TreasurePlace::TreasureType::Materials:
      return "Materials";
    case TreasurePlace::TreasureType::None:
      break;
  }
  return "None";
}

}  // namespace

void TreasurePlace::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterEnum<TreasureType>(
      "TreasureType",
      {{"None", TreasureType::None}, {"Chest", TreasureType::Chest}, {"Materials", TreasureType::Materials}});
  registry.RegisterComponent<TreasurePlace>("TreasurePlace")
      .Field("maxHp", &TreasurePlace::maxHp)
      .Min(1)
      .Field("interactionCollider", &TreasurePlace::interactionCollider)
      .Field("view", &TreasurePlace::view)
      .Field("extraDropCollectionSpawner", &TreasurePlace::extraDropCollectionSpawner)
      .Field("sound", &TreasurePlace::sound)
      .Field("treasureType", &TreasurePlace::treasureType)
      .Field("dropCollection", &TreasurePlace::dropCollection)
      .Field("chestPrefab", &TreasurePlace::chestPrefab)
      .Method("SetInteractionEnabled", &TreasurePlace::SetInteractionEnabled)
      .Method("OnTileClosed", &TreasurePlace::OnTileClosed);
}

void TreasurePlace::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&TreasurePlace::Construct);
  injection.Field(&TreasurePlace::statistics);
}

// The model must exist before the view is staged: without one HpPercent returns 0, which the view
// takes as dug out.
void TreasurePlace::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner, Audio::IAudioService* audio) {
  commandRunner = runner;
  audioService = audio;
  finished = false;
  healthBehaviour = std::make_shared<Player::CommonHealthBehaviour>(maxHp);
  healthBehaviour->ReinitHp();
  healthOverSubscription = healthBehaviour->OnHealthOver().Subscribe([this] { FinishDigging(); });
  if (TreasurePlaceView* v = view.Get()) v->SetStage(HpPercent());
}

int TreasurePlace::InteractionPriority() const {
  return Mining::InteractionPriorityConstants::TREASURE_PLACE_PRIORITY;
}

ToolType TreasurePlace::RequiredToolType() const {
  return ToolType::Shovel;
}

float TreasurePlace::HpPercent() const {
  return healthBehaviour ? healthBehaviour->CurrentPercent() : 0.f;
}

// The flag is checked beside the collider, so a finished site refuses even if something else
// switched its collider on.
bool TreasurePlace::CanInteract() {
  const dreeve::Collider* collider = interactionCollider.Get();
  return !finished && collider != nullptr && collider->enabled();
}

void TreasurePlace::SetInteractionEnabled(bool active) {
  SetColliderEnabled(active && !finished);
}

void TreasurePlace::SetColliderEnabled(bool enabled) {
  dreeve::Collider* collider = interactionCollider.Get();
  // Acts only on a change, so repeated requests for the same state do not reach the collider.
  if (collider != nullptr && collider->enabled() != enabled) collider->SetEnabled(enabled);
}

void TreasurePlace::ApplyDamage(int damageValue, dreeve::Vector3 /*damagerPosition*/) {
  if (!healthBehaviour) return;
  // The emptying hit runs FinishDigging from inside this call, so the steps below then see a
  // finished site, and an exception from there skips them.
  healthBehaviour->Damage(damageValue);
  if (TreasurePlaceView* v = view.Get())
    v->Interact(HpPercent());
  else
    dreeve::Log::Error("[TreasurePlace] \"" + PathOf(*gameObject()) + "\" has no view; the hit shows nothing", this);
  // Zero means this hit finished the site. With 6 hit points and hits of 2, the first two hits (4
  // and 2 left) scatter a drop and the third does not.
  if (healthBehaviour && healthBehaviour->CurrentHp() != 0) {
    if (RandomDropCollectionSpawner* spawner = extraDropCollectionSpawner.Get())
      spawner->Spawn();
    else
      dreeve::Log::Error(
          "[TreasurePlace] \"" + PathOf(*gameObject()) + "\" has no extra-drop spawner; the hit drops nothing", this);
  }
  if (audioService != nullptr) audioService->PlaySoundOneShot(SoundKey());
}

void TreasurePlace::FinishDigging() {
  // Finished before the loot: even a site whose content fails below is no mining target again.
  finished = true;
  SetColliderEnabled(false);
  switch (treasureType) {
    case TreasureType::Materials:
      SpawnLoot();
      break;
    case TreasureType::Chest:
      SpawnChest();
      break;
    case TreasureType::None:
      break;
  }
  dreeve::Log::Info("[TreasurePlace] \"" + PathOf(*gameObject()) + "\" is dug out (" + NameOf(treasureType) + ")",
                    this);
  // Reached only when the content step did not throw, so a site that lacks its content is closed
  // to tools but neither recorded nor announced.
  if (statistics != nullptr) statistics->RecordSiteFinished(PathOf(*gameObject()), NameOf(treasureType));
  OnFinished.Raise(this);
  // Comes last because this method runs from the subscription's own callback; no member is used
  // after it is replaced.
  healthOverSubscription = dreeve::Subscription();
}

void TreasurePlace::SpawnLoot() {
  // Checked before the runner, so missing loot is reported even where no runner was injected. A
  // missing runner alone just drops nothing.
  if (!MaterialsSetUp()) throw std::runtime_error("DropLoot/Materials is incorrectly set upped");
  if (commandRunner == nullptr) return;
  commandRunner->Execute<Mining::SpawnDropLootOppositePlayerCommand>(
      Mining::SpawnDropLootPayload{dropCollection, transform()->Position(), 0.f});
}

// The view's own template key must be valid too, and SpawnChest relies on the null check here when
// it dereferences the view.
bool TreasurePlace::ChestSetUp() const {
  const TreasurePlaceView* v = view.Get();
  return chestPrefab.RuntimeKeyIsValid() && v != nullptr && v->IsSetUp();
}

void TreasurePlace::SpawnChest() {
  if (!ChestSetUp() || !MaterialsSetUp()) throw std::runtime_error("Chest is incorrectly set upped");
  if (commandRunner == nullptr) return;
  TreasurePlaceView* v = view.Get();
  // The two flags ask for the jump and leave the placeholder's position unsnapped. The view goes
  // along so that the command can clear the partly-dug object.
  commandRunner->Execute<SpawnChestCommand>(SpawnChestPayload{chestPrefab, dropCollection, v->GetChestPosition(),
                                                              v->GetChestRotation(), dreeve::Ref<TreasurePlaceView>(v),
                                                              true, false});
}

void TreasurePlace::OnTileClosed(bool closed) {
  if (TreasurePlaceView* v = view.Get()) v->OnTileClosed(closed);
  // Set before the event, so a listener that asks IsTileOpened gets true.
  isTileOpened = !closed;
  if (!closed) OnTileOpened.Raise(this);
}

// Leaves the finished flag, the collider and the subscription as they are; only the model and the
// look go back.
void TreasurePlace::Restore() {
  if (!healthBehaviour) return;
  healthBehaviour->ReinitHp();
  if (TreasurePlaceView* v = view.Get()) v->SetStage(HpPercent());
}

}  // namespace Treasure
