#include "game/save_load/AutoSaveService.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LoggedCall.h"

namespace SaveLoad {

void AutoSaveService::Save() {
  if (!canInvokeSave_ || !saveLoadService_) return;
  dreeve::LoggedCall([this] { saveLoadService_->SaveProgress(); }, "[SaveLoad] Saving failed", this);
}

void AutoSaveService::Dispose() {
  if (dreeve::GameObject* go = gameObject(); go != nullptr && !go->IsDestroying()) dreeve::Destroy(go);
}

}  // namespace SaveLoad

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"

// Scenes hold the auto-save; an authored event arms it with "Init".
DREEVE_INJECTION(SaveLoadAutoSave) {
  injection.Method(&SaveLoad::AutoSaveService::Construct);
}

DREEVE_CONTENT_TYPES(SaveLoadAutoSave) {
  registry.RegisterComponent<SaveLoad::AutoSaveService>("AutoSaveService")
      .Method("Init", &SaveLoad::AutoSaveService::Init);
}
