#pragma once

#include "engine/fx/Renderer.h"

namespace dreeve {

/// The trail behind a moving object (projectiles). Headless, no geometry is kept: `emitting` says
/// whether the trail grows, `Clear` drops what was drawn so far (counted for tests).
class TrailRenderer final : public Renderer {
 public:
  /// True by default.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool value) { emitting_ = value; }
  /// Seconds a point of the trail lasts; 5 by default.
  float time = 5.f;
  /// Removes the points drawn so far.
  void Clear() { ++clearCount_; }
  int ClearCount() const { return clearCount_; }

  static void RegisterContentTypes(TypeRegistry& registry);

 private:
  bool emitting_ = true;
  int clearCount_ = 0;
};

}  // namespace dreeve
