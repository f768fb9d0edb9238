#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Switches a piece of content on or off when it wakes, by the build's one content switch, which
/// is on in every build of the game (so the content is always switched on).
class ContentDisablerComponent : public dreeve::Component {
 public:
  /// The build's content switch; nothing changes it while the game runs.
  static constexpr bool SpecificContentEnabled = true;

  /// May be null (nothing to switch).
  dreeve::Ref<dreeve::GameObject> Content;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override {
    if (dreeve::GameObject* content = Content.Get()) content->SetActive(SpecificContentEnabled);
  }
};

/// Holds the reference to the level's debug log view; it has no behaviour of its own.
class UIState : public dreeve::Component {
 public:
  /// May be null.
  dreeve::Ref<dreeve::GameObject> logScroller;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace GameUI
