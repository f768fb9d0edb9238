#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"
#include "game/analytics/IAnalyticService.h"

namespace TolvarGames::Analytics {

class IPlayerProfile;

/// Counts a session each time the application gains focus and sends the standard session
/// events. The analytics service is the aggregator component, held by a handle: once it is gone
/// sessions are still counted but no event is sent. The profile must outlive the tracker. Made
/// and started by the session starter; main thread.
class LocalGameSession : public dreeve::IDisposable {
 public:
  LocalGameSession(dreeve::Ref<IAnalyticService> analyticService, IPlayerProfile& playerProfile);

  /// Starts the first session (the profile counts and saves it, then "SESSION_OPEN" is sent)
  /// and follows the current engine's focus changes: a gain with no session started starts one,
  /// a loss with one started closes it ("SESSION_END"); every other change does nothing.
  void StartTracking();
  /// Stops following focus changes; sends nothing.
  void Dispose() override;

  bool SessionStarted() const { return sessionStarted; }

 private:
  void StartSession();
  void CloseSession();
  void OnFocusChanged(bool hasFocus);

  dreeve::Ref<IAnalyticService> analyticService;
  IPlayerProfile& playerProfile;
  bool sessionStarted = false;
  dreeve::Subscription focusSubscription;
};

}  // namespace TolvarGames::Analytics
