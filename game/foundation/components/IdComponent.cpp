/*
 * Derives ids from the authored prefix and the scene name, and lets tool validation clear or
 * rebuild them; a missing object or scene counts as an empty name.
 */
#include "game/foundation/components/IdComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Foundation {
namespace {

std::string SceneNameOf(const dreeve::GameObject* go) {
  const dreeve::Scene* scene = go != nullptr ? go->scene() : nullptr;
  return scene != nullptr ? scene->Name() : std::string();
}

}  // namespace

std::string IdComponent::GenerateNewId() const {
  return idPrefix + "_" + SceneNameOf(gameObject());
}

void IdComponent::ReGenerateId() {
  std::string next = GenerateNewId();
  if (next != id) id = std::move(next);
}

void IdComponent::OnValidate(std::string_view editorCommand) {
  const std::string sceneName = SceneNameOf(gameObject());
  // The empty-name test comes first because it also catches a null object, which the second test
  // would dereference.
  if (sceneName.empty() || sceneName == gameObject()->Name()) {
    id.clear();
    return;
  }
  const std::int64_t frame = dreeve::Time::frameCount();
  if (frame == lastFrameOfIdGeneration) return;
  // Recorded before the checks below, so even a validation that changes nothing uses up the frame.
  lastFrameOfIdGeneration = frame;
  if (id.empty()) return;
  if (editorCommand == EDITOR_COMMAND_DUPLICATE || editorCommand == EDITOR_COMMAND_PASTE) ReGenerateId();
}

}  // namespace Foundation
