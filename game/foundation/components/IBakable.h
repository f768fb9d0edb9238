#pragma once

namespace Foundation {

/// Something the scene baker can bake (precompute authored data from the scene).
class IBakable {
 public:
  virtual ~IBakable() = default;
  virtual void Bake() = 0;
};

}  // namespace Foundation
