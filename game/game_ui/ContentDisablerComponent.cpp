/*
 * Describes two components to the content loader, each with a single object reference that content
 * can fill in under the field name given here.
 */
#include "game/game_ui/ContentDisablerComponent.h"

#include "engine/content/TypeRegistry.h"

namespace GameUI {

void ContentDisablerComponent::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<ContentDisablerComponent>("ContentDisablerComponent")
      .Field("Content", &ContentDisablerComponent::Content);
}

void UIState::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<UIState>("UIState").Field("logScroller", &UIState::logScroller);
}

}  // namespace GameUI
