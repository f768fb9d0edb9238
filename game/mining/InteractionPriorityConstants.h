#pragma once

#include <limits>

namespace Mining {

/// Priorities of the mining target choice: the lowest value is preferred. Resource objects return
/// their own authored priority (0 unless set).
struct InteractionPriorityConstants {
  static constexpr int ENEMY_PRIORITY = std::numeric_limits<int>::min() + 1;
  /// Every dig site's priority, so that a dig site in reach is mined before a resource object.
  static constexpr int TREASURE_PLACE_PRIORITY = std::numeric_limits<int>::min() + 2;
};

}  // namespace Mining
