/*
 * Turns focus changes into session starts and ends, with one flag deciding whether a change
 * matters. StartTracking opens the first session itself and only then subscribes, so a focus gain
 * that follows finds the flag set and is ignored. Dispose drops the subscription, whose callback
 * captures this, and sends no end event for an open session.
 */
#include "game/analytics/LocalGameSession.h"

#include "engine/core/Application.h"
#include "game/analytics/IAnalyticService.h"
#include "game/analytics/IPlayerProfile.h"

namespace TolvarGames::Analytics {

LocalGameSession::LocalGameSession(dreeve::Ref<IAnalyticService> analyticService, IPlayerProfile& playerProfile)
    : analyticService(std::move(analyticService)), playerProfile(playerProfile) {}

void LocalGameSession::StartTracking() {
  StartSession();
  focusSubscription =
      dreeve::Application::focusChanged().Subscribe([this](bool hasFocus) { OnFocusChanged(hasFocus); });
}

void LocalGameSession::Dispose() {
  focusSubscription.Reset();
}

void LocalGameSession::StartSession() {
  sessionStarted = true;
  // The profile counts and saves the session first, so the event goes out with the new index
  // already in place.
  playerProfile.StartNewSession();
  if (IAnalyticService* service = analyticService.Get()) service->StandardEvents().SessionOpen();
}

void LocalGameSession::CloseSession() {
  sessionStarted = false;
  if (IAnalyticService* service = analyticService.Get()) service->StandardEvents().SessionEnd();
}

void LocalGameSession::OnFocusChanged(bool hasFocus) {
  if (hasFocus && !sessionStarted) {
    StartSession();
  } else if (!hasFocus && sessionStarted) {
    CloseSession();
  }
}

}  // namespace TolvarGames::Analytics
