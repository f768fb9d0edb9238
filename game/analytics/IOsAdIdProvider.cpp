#include "game/analytics/IOsAdIdProvider.h"

#include <memory>

#include "engine/core/Application.h"
#include "engine/tasks/CompletionSource.h"

namespace TolvarGames::Analytics {

dreeve::Task<AdIdInfo> IOsAdIdProvider::Provide() {
  auto pending = std::make_shared<dreeve::CompletionSource<AdvertisingStatus>>();
  dreeve::Task<AdvertisingStatus> answer = pending->AsTask();
  const bool supported = dreeve::Application::RequestAdvertisingIdentifierAsync(
      [pending](std::string identifier, bool trackingEnabled, std::string errorMessage) {
        pending->TrySetResult(AdvertisingStatus{std::move(identifier), trackingEnabled, std::move(errorMessage)});
      });
  // From here the callback holds the only source: a request dropped unanswered cancels the wait
  // instead of leaving it pending for good.
  pending.reset();
  if (!supported) co_return AdIdInfo{false, ""};
  const AdvertisingStatus status = co_await answer;
  co_return AdIdInfo{status.isEnabled, status.identifier};
}

}  // namespace TolvarGames::Analytics
