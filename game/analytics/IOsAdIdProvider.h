#pragma once

#include <string>

#include "game/analytics/IAdIdProvider.h"

namespace TolvarGames::Analytics {

/// What the platform's advertising-identifier request answers.
struct AdvertisingStatus {
  std::string identifier;
  bool isEnabled = false;
  std::string errorMessage;
};

/// The advertising id through the engine's asynchronous request
/// (`dreeve::Application::RequestAdvertisingIdentifierAsync`): (false, "") when the platform does
/// not support the request, else, once it answers, (tracking enabled, identifier); the error
/// message is not used. Not registered in this build. The task waits for the answer as long as
/// the platform takes; it ends canceled if the platform drops the request unanswered.
class IOsAdIdProvider : public IAdIdProvider {
 public:
  dreeve::Task<AdIdInfo> Provide() override;
};

}  // namespace TolvarGames::Analytics
