#pragma once

namespace dreeve {

/// A service with work to do when its container is disposed (the container calls `Dispose` on
/// what it created, in reverse creation order, before deleting them).
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace dreeve
