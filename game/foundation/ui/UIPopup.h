#pragma once

#include "game/foundation/ui/BaseUIUnit.h"

namespace Foundation {

/// A dialog view; any number can be open at once.
class UIPopup : public BaseUIUnit {};

}  // namespace Foundation
