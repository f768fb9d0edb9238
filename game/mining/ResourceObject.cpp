/*
 * Runs a minable object through hits, drops, emptying and regrowth around one
 * `ResourceObjectState`. `Construct` checks the record and builds that state; while it is null,
 * hits and updates return at once. `ApplyDamage` takes hit points and hands the removed amount to
 * the spawn command, and once none are left `Update` runs the cooldown down and refills them. The
 * collider depends on both the `miningEnabled` switch and the remaining points, the obstacle on
 * the points alone.
 */
#include "game/mining/ResourceObject.h"

#include <sstream>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "game/contracts/ActivatedOnTileOpenedExtention.h"
#include "game/mining/SpawnMaterialsInRangeCommand.h"

namespace Mining {

using TolvarGame::Balance::Halvern::ResourceObjectAsset;
using TolvarGame::Balance::Halvern::ToolType;

namespace {

// Walks from the object up to the root and puts each parent's name in front, giving for example
// "Level/Rocks/Rock".
std::string PathOf(const dreeve::GameObject& object) {
  std::string path = object.Name();
  for (const dreeve::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent())
    path = t->gameObject()->Name() + "/" + path;
  return path;
}

// `SoundKey` returns a reference, so its answer without a record needs a string that outlives the
// call.
const std::string kNoKey;

// A stream prints 2.5 as "2.5", where `std::to_string` would give "2.500000".
std::string Seconds(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void ResourceObject::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<ResourceObject>("ResourceObject")
      .Field("interactionPriority", &ResourceObject::interactionPriority)
      .Field("balanceObject", &ResourceObject::balanceObject)
      .Field("SpawnRange", &ResourceObject::SpawnRange)
      .Min(0)
      .Field("MaterialsSpawnsMaxAmount", &ResourceObject::MaterialsSpawnsMaxAmount)
      .Min(0)
      .Field("view", &ResourceObject::view)
      .Field("targetCollider", &ResourceObject::targetCollider)
      .Field("obstacle", &ResourceObject::obstacle)
      .Method("SetInteractionEnabled", &ResourceObject::SetInteractionEnabled);
}

void ResourceObject::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&ResourceObject::Construct);
  // Arrives apart from `Construct` and may stay null; `ApplyDamage` tests it before counting.
  injection.Field(&ResourceObject::statistics);
}

// Returns the first problem found. The order matters, since each check reads what the one before
// has proved present: the record, its count, its material, then the material's template.
std::string ResourceObject::ContentProblem() const {
  const ResourceObjectAsset* asset = balanceObject.Get();
  const std::string where = "\"" + PathOf(*gameObject()) + "\"";
  if (asset == nullptr) return "the resource object " + where + " has no resource record (\"balanceObject\")";
  const dreeve::CatalogEntry* entry = dreeve::ContentCatalog::Current().FindEntry(asset->Key());
  // Without a catalog entry the asset's key stands in for the file name, so the error still points
  // at the record.
  const std::string file = entry != nullptr ? entry->file : asset->Key();
  const auto& record = asset->RecordRef();
  if (record.MaterialCount <= 0)
    return dreeve::ContentError(file, "value.MaterialCount",
                                "must be above 0 (it is " + std::to_string(record.MaterialCount) +
                                    "); the resource object " + where + " is not minable")
        .what();
  const auto* material = record.Material.Get();
  if (material == nullptr)
    return dreeve::ContentError(file, "value.Material",
                                "names no material; the resource object " + where + " is not minable")
        .what();
  if (material->InteractablePrefabKey().empty())
    return dreeve::ContentError(file, "value.Material",
                                "the material '" + material->Id() +
                                    "' has no collectable piece template (\"interactablePrefabRef\"); the resource "
                                    "object " +
                                    where + " is not minable")
        .what();
  return {};
}

void ResourceObject::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner, Audio::IAudioService* audio) {
  commandRunner = runner;
  audioService = audio;
  // Disposed before it is freed because the health object is shared through `HealthBehaviour()`
  // and may outlive the state, while the subscription's callback points into the state.
  if (state) state->Dispose();
  state.reset();
  if (const std::string problem = ContentProblem(); !problem.empty()) {
    // Not minable rather than mined for nothing: no hit may take units it cannot drop.
    dreeve::Log::Error("[Resource] " + problem, this);
    SetColliderEnabled(false);
    return;
  }
  state = std::make_unique<ResourceObjectState>(balanceObject->Value());
  // A switch-off that came before the injection, or before a repeated one, is kept: the object is
  // then full but its collider stays off.
  SetColliderEnabled(miningEnabled);
  SetObstacleEnabled(true);
  if (ResourceObjectView* v = view.Get()) v->SetStage(state->HpPercent());
}

// Reads the record rather than the state, so it answers before `Construct` and after bad content
// too.
ToolType ResourceObject::RequiredToolType() const {
  const ResourceObjectAsset* asset = balanceObject.Get();
  return asset != nullptr ? asset->RecordRef().RequiredToolType : ToolType::Unknown;
}

int ResourceObject::RequiredToolPower() const {
  const ResourceObjectAsset* asset = balanceObject.Get();
  return asset != nullptr ? asset->RecordRef().RequiredToolPower : 0;
}

std::shared_ptr<Player::IHealthBehaviour> ResourceObject::HealthBehaviour() const {
  return state ? state->HealthBehaviour() : nullptr;
}

const std::string& ResourceObject::SoundKey() const {
  const ResourceObjectAsset* asset = balanceObject.Get();
  return asset != nullptr ? asset->sound.key : kNoKey;
}

bool ResourceObject::CanInteract() {
  return state != nullptr && !state->IsResourceRespawning();
}

void ResourceObject::SetInteractionEnabled(bool value) {
  miningEnabled = value;
  // The wish is stored even while the object is empty; the collider then stays off until `Update`
  // applies the wish at the regrowth.
  SetColliderEnabled(value && CanInteract());
}

void ResourceObject::SetColliderEnabled(bool enabled) {
  dreeve::Collider* collider = targetCollider.Get();
  if (collider != nullptr && collider->enabled() != enabled) collider->SetEnabled(enabled);
}

void ResourceObject::SetObstacleEnabled(bool enabled) {
  dreeve::NavMeshObstacle* blocker = obstacle.Get();
  if (blocker != nullptr && blocker->enabled() != enabled) blocker->SetEnabled(enabled);
}

void ResourceObject::ApplyDamage(int damageValue, dreeve::Vector3 /*damagerPosition*/) {
  if (state == nullptr) return;
  // Counts weak hits too, with their damage of 0.
  if (statistics != nullptr) statistics->RecordHit(damageValue);
  ResourceObjectView* v = view.Get();
  if (damageValue <= 0) {
    if (v != nullptr) v->OnFakeInteract.Invoke();
  } else {
    // The drop is sized by what was really removed, not by the damage: with 3 units left, a hit of
    // 5 drops 3.
    const int removed = state->HealthBehaviour()->Damage(damageValue);
    if (removed > 0 && commandRunner != nullptr) {
      const auto& record = state->BalanceObject();
      commandRunner->Execute<SpawnMaterialsInRangeCommand>(
          SpawnMaterialsInRangePayload{transform()->Position() + dreeve::Vector3(0.f, 1.f, 0.f), record.Material,
                                       SpawnRange, MaterialsSpawnsMaxAmount, removed, 0.f});
    }
    if (state == nullptr) return;  // a command may have rebuilt or ended the object
    // Read again because the pointer fetched before the command may no longer be valid.
    v = view.Get();
    if (v != nullptr) v->Interact(state->HpPercent());
    if (state->IsResourceRespawning())
      dreeve::Log::Info(
          "[Resource] \"" + PathOf(*gameObject()) + "\" is empty; it regrows in " + Seconds(state->cooldown) + " s",
          this);
  }
  if (audioService != nullptr) audioService->PlaySoundOneShot(SoundKey());
  SetColliderEnabled(!state->IsResourceRespawning() && miningEnabled);
  SetObstacleEnabled(!state->IsResourceRespawning());
}

void ResourceObject::Update() {
  if (state == nullptr || !state->IsResourceRespawning()) return;
  // Tested before the subtraction, so the refill comes one update after the time has run out: a
  // cooldown of 1 s with frames of 0.5 s subtracts twice and refills in the third update.
  if (state->cooldown <= 0) {
    // Refilling ends the respawning condition, so later updates return at the top until the object
    // is emptied again.
    state->HealthBehaviour()->ReinitHp();
    if (ResourceObjectView* v = view.Get()) v->Respawn(1);
    // Uses the stored switch rather than true, so an object whose interaction was disabled
    // meanwhile regrows without becoming hittable.
    SetColliderEnabled(miningEnabled);
    SetObstacleEnabled(true);
    dreeve::Log::Info("[Resource] \"" + PathOf(*gameObject()) + "\" has regrown", this);
    return;
  }
  state->cooldown -= dreeve::Time::deltaTime();
}

void ResourceObject::HandleOnTileOpened(bool opened, bool animated, float animationDuration) {
  Tiles::ActivatedOnTileOpenedExtention::ScaleHandleOnTileOpened(this, opened, animated, gameObject(),
                                                                 animationDuration);
}

void ResourceObject::OnDestroy() {
  // Only the subscription ends here; the state itself stays until the component is freed, so calls
  // in between still find it.
  if (state) state->Dispose();
}

}  // namespace Mining
