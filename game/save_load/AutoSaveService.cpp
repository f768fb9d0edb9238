#include "game/save_load/AutoSaveService.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace SaveLoad {

void AutoSaveService::Save() {
  if (!canInvokeSave_ || !saveLoadService_) return;
  try {
    saveLoadService_->SaveProgress();
  } catch (const std::exception& e) {
    dreeve::Log::Error(std::string("[SaveLoad] Saving failed: ") + e.what(), this);
  }
}

void AutoSaveService::Dispose() {
  if (dreeve::GameObject* go = gameObject(); go != nullptr && !go->IsDestroying()) dreeve::Destroy(go);
}

}  // namespace SaveLoad

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
