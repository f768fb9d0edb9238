#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Foundation {

/// Added to every instance a pool creates: the name of the pool it belongs to, so that a release
/// needs nothing but the instance.
class PoolKey : public dreeve::Component {
 public:
  std::string Key;
};

}  // namespace Foundation
