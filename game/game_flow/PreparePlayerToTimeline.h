#pragma once

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"

namespace GameFlow {

/// Marks an object of a cut-scene set-up for injection; it has no fields and no behaviour.
class PreparePlayerToTimeline final : public dreeve::Component, public TolvarGames::Utils::IInjectable {};

}  // namespace GameFlow
