#pragma once

#include "engine/core/Component.h"

namespace TolvarGames::Velmora::Core::Components {

/// Marks the object a state machine runs for: states, decisions and actions receive it and find
/// what they need among the components of its object.
class FsmAgent final : public dreeve::Component {};

}  // namespace TolvarGames::Velmora::Core::Components
