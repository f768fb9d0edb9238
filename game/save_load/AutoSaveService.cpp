/*
 * Saves through the injected service, doing nothing until both Construct and Init have run.
 */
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
  // The IsDestroying test keeps a Dispose during teardown from requesting a second destruction.
  if (dreeve::GameObject* go = gameObject(); go != nullptr && !go->IsDestroying()) dreeve::Destroy(go);
}

}  // namespace SaveLoad

#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
