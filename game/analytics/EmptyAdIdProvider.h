#pragma once

#include "game/analytics/IAdIdProvider.h"

namespace TolvarGames::Analytics {

/// A provider for platforms without an advertising id: always (false, "empty").
class EmptyAdIdProvider : public IAdIdProvider {
 public:
  dreeve::Task<AdIdInfo> Provide() override { co_return AdIdInfo{false, "empty"}; }
};

}  // namespace TolvarGames::Analytics
