#pragma once

#include "engine/di/InjectionRegistry.h"
#include "game/foundation/commands/IAsyncCommand.h"
#include "game/foundation/ui/IUIService.h"

namespace Foundation {

/// Shows the screen TScreen through the UI service. `uiService` is injected when made.
template <class TScreen>
class ShowScreenCommand final : public TolvarGames::Command::Interfaces::IAsyncCommand {
 public:
  dreeve::Task<> ExecuteAsync() override { co_await uiService->template ShowScreenAsync<TScreen>(); }

  IUIService* uiService = nullptr;

  static void RegisterInjection(dreeve::InjectionRegistry& injection) {
    injection.Field(&ShowScreenCommand::uiService);
  }
};

}  // namespace Foundation
