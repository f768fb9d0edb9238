#pragma once

#include "engine/core/Component.h"
#include "game/analytics/IAnalyticModule.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::Analytics {

/// Base of every analytics module component on the aggregator's template. A module receives the
/// aggregator's events only when `SendCustomEvents` is set (authored, default false) and it is
/// initialised; it sets `IsInitialized` itself when its initialisation succeeded.
class AnalyticModuleComponent : public dreeve::Component, public IAnalyticModule {
 public:
  bool IsInitialized() const override { return isInitialized; }
  bool SendCustomEvents() const { return sendCustomEvents; }
  void SetSendCustomEvents(bool value) { sendCustomEvents = value; }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void SetInitialized(bool value) { isInitialized = value; }

 private:
  bool sendCustomEvents = false;
  bool isInitialized = false;
};

}  // namespace TolvarGames::Analytics
