#pragma once

namespace Player {
class ICharacterState;
}

namespace GameUI {

/// What the character core tells a character's overhead UI (health bar and hints): found as a
/// component beside the character. The UI itself comes with the game UI.
class ICharacterUI {
 public:
  virtual ~ICharacterUI() = default;

  /// Binds the bar and hints to `state`'s current health model (`state` for the current call).
  virtual void Init(Player::ICharacterState* state) = 0;
  /// Shown (true) or hidden (false) on restore and death.
  virtual void SetEnableCharacterUI(bool enabled) = 0;
};

}  // namespace GameUI
