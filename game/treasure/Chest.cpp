/*
 * Joins a chest's trigger, its saved form and its removal from the scene. A qualifying touch does
 * not open the chest here: it runs `OpenChestCommand`, which calls back `StartOpenAnimation` to
 * play the view and destroy the object. `Construct` has to run before a touch can reach that
 * command, and the id has to be set before the spawner files the chest under it.
 */
#include "game/treasure/Chest.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Transform.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "game/contracts/ActivatedOnTileOpenedExtention.h"
#include "game/player/PlayerCharacterBrain.h"
#include "game/treasure/OpenChestCommand.h"

namespace Treasure {

void Chest::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<Chest>("Chest")
      .Field("dropBalance", &Chest::dropBalance)
      .Field("id", &Chest::id)
      .Field("prefabKey", &Chest::prefabKey)
      .Field("view", &Chest::view)
      .Field("OpenChestSound", &Chest::OpenChestSound)
      .Method("SetInteractionEnabled", &Chest::SetInteractionEnabled);
}

void Chest::RegisterInjection(dreeve::InjectionRegistry& injection) {
  injection.Method(&Chest::Construct);
}

void Chest::Construct(TolvarGames::Command::Interfaces::ICommandRunner* runner) {
  commandRunner = runner;
}

void Chest::HandleOnTileOpened(bool opened, bool animated, float animationDuration) {
  Tiles::ActivatedOnTileOpenedExtention::ScaleHandleOnTileOpened(this, opened, animated, gameObject(),
                                                                 animationDuration);
}

const std::string& Chest::GenerateNewId() {
  if (id.empty()) id = "Chest_" + dreeve::Guid::NewGuid().ToString();
  return id;
}

SaveLoad::ChestData Chest::GetData() const {
  SaveLoad::ChestData data;
  data.Id = id;
  const dreeve::Vector3 position = transform()->Position();
  const dreeve::Vector3 euler = dreeve::Math::ToEuler(transform()->Rotation());
  data.Position = SaveLoad::Vector3Data{position.x, position.y, position.z};
  // + 0: an angle of -0 is written as 0.
  data.Rotation = SaveLoad::Vector3Data{euler.x + 0.f, euler.y + 0.f, euler.z + 0.f};
  // Without a drop asset the optional id stays unset, and a restore then passes an empty id to the
  // lookup.
  if (const GameData::DropCollectionBalanceAsset* drop = dropBalance.Get()) data.DropCollectionId = drop->Id();
  data.PrefabKey = prefabKey;
  return data;
}

void Chest::OnTriggerEnter(dreeve::Collider* other) {
  if (!interactionEnabled || justOpened || other == nullptr) return;
  if (other->gameObject()->GetComponent<Player::PlayerCharacterBrain>() == nullptr) return;
  // Set before the command runs, so a second trigger event during the opening is ignored; nothing
  // here resets it.
  justOpened = true;
  if (commandRunner == nullptr) return;
  commandRunner->Execute<OpenChestCommand>(OpenChestPayload{dreeve::Ref<Chest>(this)});
}

dreeve::Task<> Chest::StartOpenAnimation() {
  co_await dreeve::BindTo(this);
  ChestView* v = view.Get();
  if (v != nullptr) v->PlayOpenAnimation().Forget();
  // The wait covers both phases of the view: 800 ms open and 300 ms hide destroy the object after
  // 1100 ms. Without a view the delay is 0.
  co_await dreeve::DelayMs(v != nullptr ? v->TotalAnimationDelay() : 0);
  dreeve::Destroy(gameObject());
}

void Chest::PlayGroundedVfx() {
  if (ChestView* v = view.Get()) v->PlayGroundedVfx();
}

}  // namespace Treasure
