/*
 * Switches tool objects by name and counts down to hiding them all.
 */
#include "game/player/ToolsDisplayer.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace Player {

void ToolsDisplayer::ShowTool(std::string id) {
  for (const auto& tool : tools) {
    dreeve::GameObject* go = tool.Get();
    if (go == nullptr) continue;
    const bool show = go->Name() == id;
    // Skipping tools already in the wanted state avoids a needless SetActive.
    if (go->activeSelf() != show) go->SetActive(show);
  }
  isToolActive = true;
  hideTimer = hideDelayInSeconds;
}

void ToolsDisplayer::HideTools() {
  for (const auto& tool : tools)
    if (dreeve::GameObject* go = tool.Get()) go->SetActive(false);
  isToolActive = false;
}

void ToolsDisplayer::Update() {
  if (!isToolActive) return;
  // With a delay of 1 and frames of 0.4 the timer reads 0.6, 0.2, 0 and hides on the third.
  hideTimer = std::max(hideTimer - dreeve::Time::deltaTime(), 0.f);
  if (hideTimer <= 0) HideTools();
}

}  // namespace Player
