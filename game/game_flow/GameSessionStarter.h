#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IStartable.h"

namespace TolvarGames::Analytics {
class IAnalyticService;
class IPlayerProfile;
class LocalGameSession;
}  // namespace TolvarGames::Analytics

namespace GameFlow {

/// Entry point of the global container that runs the analytics session tracker for the whole
/// run: `Start` makes and starts it, `Dispose` disposes it. Main thread only.
class GameSessionStarter final : public dreeve::IStartable, public dreeve::IDisposable {
 public:
  /// The analytics service is a scene component, held as a handle (a tracker made after it is
  /// gone sends nothing); the profile must outlive the starter.
  GameSessionStarter(TolvarGames::Analytics::IAnalyticService& analyticService,
                     TolvarGames::Analytics::IPlayerProfile& playerProfile);
  ~GameSessionStarter() override;

  /// Makes the session tracker and starts tracking (the first session starts now).
  void Start() override;
  /// Disposes the tracker, when one was made; before `Start`, nothing.
  void Dispose() override;

  /// The tracker, or null before `Start`. For the current call only.
  TolvarGames::Analytics::LocalGameSession* GameSession() const { return gameSession.get(); }

 private:
  dreeve::Ref<TolvarGames::Analytics::IAnalyticService> analyticService;
  TolvarGames::Analytics::IPlayerProfile& playerProfile;
  std::unique_ptr<TolvarGames::Analytics::LocalGameSession> gameSession;
};

}  // namespace GameFlow
