#include "game/save_load/SaveLoadRegistration.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_data/GameDataRegistration.h"
#include "game/save_load/AutoSaveService.h"

namespace SaveLoad {

void RegisterSaveLoad(dreeve::Registries& registries) {
  if (!registries.Begin("SaveLoad")) return;
  GameData::RegisterGameData(registries);

  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<SaveLoad::AutoSaveService>("AutoSaveService")
      .Method("Init", &SaveLoad::AutoSaveService::Init);

  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&SaveLoad::AutoSaveService::Construct);
}

}  // namespace SaveLoad
