/*
 * Creates the analytics session tracker on start and passes the container's disposal on to it.
 */
#include "game/game_flow/GameSessionStarter.h"

#include "game/analytics/IAnalyticService.h"
#include "game/analytics/IPlayerProfile.h"
#include "game/analytics/LocalGameSession.h"

namespace GameFlow {

GameSessionStarter::GameSessionStarter(TolvarGames::Analytics::IAnalyticService& analyticService,
                                       TolvarGames::Analytics::IPlayerProfile& playerProfile)
    : analyticService(&analyticService), playerProfile(playerProfile) {}

// Defined here because the header only declares LocalGameSession, and destroying the unique_ptr
// needs the complete type.
GameSessionStarter::~GameSessionStarter() = default;

void GameSessionStarter::Start() {
  gameSession = std::make_unique<TolvarGames::Analytics::LocalGameSession>(analyticService, playerProfile);
  gameSession->StartTracking();
}

void GameSessionStarter::Dispose() {
  // The tracker is disposed but not released, so GameSession() still returns it afterwards.
  if (gameSession != nullptr) gameSession->Dispose();
}

}  // namespace GameFlow
