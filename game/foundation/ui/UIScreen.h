#pragma once

#include "game/foundation/ui/BaseUIUnit.h"

namespace Foundation {

/// A full-screen view; at most one is active at a time.
class UIScreen : public BaseUIUnit {};

}  // namespace Foundation
