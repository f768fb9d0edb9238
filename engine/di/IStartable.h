#pragma once

namespace dreeve {

/// An entry point that the container starts at the beginning of the frame after it was built,
/// in registration order.
class IStartable {
 public:
  virtual ~IStartable() = default;
  virtual void Start() = 0;
};

}  // namespace dreeve
