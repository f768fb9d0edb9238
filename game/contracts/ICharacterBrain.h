#pragma once

namespace dreeve {
class GameObject;
}

namespace Player {

class ICharacterState;

/// What every character's brain offers to others. Pointers returned are for the current call.
class ICharacterBrain {
 public:
  virtual ~ICharacterBrain() = default;

  /// The character's state; null before the brain has one.
  virtual ICharacterState* State() = 0;
  /// The character's scene object.
  virtual dreeve::GameObject* SceneObject() = 0;
  virtual void SetBrainEnabled(bool active) = 0;
};

}  // namespace Player
