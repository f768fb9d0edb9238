#pragma once

#include "engine/core/Component.h"
#include "game/contracts/ICharacterUI.h"

namespace GameUI {

/// A character's overhead health bar and hints. Only the calls the character state makes are
/// given here; the bar and the hints come with the game UI.
class CharacterUI : public dreeve::Component, public ICharacterUI {
 public:
  /// Binds the bar and hints to `state`'s current health model.
  void Init(Player::ICharacterState* state) override { (void)state; }
  /// Shown (true) or hidden (false) on restore and death.
  void SetEnableCharacterUI(bool enabled) override { (void)enabled; }
};

}  // namespace GameUI
