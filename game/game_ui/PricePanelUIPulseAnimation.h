#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/FeedbackPlayer.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// The pulse a price panel plays at each refreshed slot: one feedback player, restarted by each
/// play (three slots refreshed at once restart it three times in that frame).
class PricePanelUIPulseAnimation : public dreeve::Component {
 public:
  /// May be null (no pulse).
  dreeve::Ref<dreeve::FeedbackPlayer> feedbackPlayer;

  void PlayAnimation() {
    if (dreeve::FeedbackPlayer* player = feedbackPlayer.Get()) player->PlayFeedbacks();
  }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace GameUI
