#pragma once

#include "engine/core/Component.h"

namespace Player {
class ICharacterState;
}

namespace GameUI {

/// A character's overhead health bar and hints. Only the calls the character state makes are
/// given here; the bar and the hints come with the game UI.
class CharacterUI : public dreeve::Component {
 public:
  /// Binds the bar and hints to `state`'s current health model.
  virtual void Init(Player::ICharacterState* state) { (void)state; }
  /// Shown (true) or hidden (false) on restore and death.
  virtual void SetEnableCharacterUI(bool enabled) { (void)enabled; }
};

}  // namespace GameUI
