#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Player {

/// Shows the model of the tool in use during a mining swing and hides every tool
/// `hideDelayInSeconds` after the last `ShowTool`. All tools are hidden when the object is made.
class ToolsDisplayer : public dreeve::Component {
 public:
  /// The tool view objects under the player's rig (content field "tools").
  std::vector<dreeve::Ref<dreeve::GameObject>> tools;
  float hideDelayInSeconds = 1;
  float hideTimer = 0;
  bool isToolActive = false;

  /// Activates the tool object named exactly `id` and deactivates the others (an unknown or
  /// empty id hides them all), then starts the hide timer.
  void ShowTool(std::string id);
  void HideTools();

 protected:
  void Awake() override { HideTools(); }
  void Update() override;
};

}  // namespace Player
