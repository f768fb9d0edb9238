#pragma once

#include <string>

#include "engine/core/Lifetime.h"
#include "engine/tasks/Task.h"

namespace TolvarGames::Analytics {

/// What an advertising-id query gives: whether an id was obtained, and the id.
struct AdIdInfo {
  bool trackingEnabled = false;
  std::string id;
};

/// Reads the platform's advertising identifier (the analytics profile event carries it). Kept
/// across frames as `Ref<IAdIdProvider>` (a global service).
class IAdIdProvider : public virtual dreeve::LifetimeOwner {
 public:
  virtual ~IAdIdProvider() = default;
  virtual dreeve::Task<AdIdInfo> Provide() = 0;
};

}  // namespace TolvarGames::Analytics
