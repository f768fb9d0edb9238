#pragma once

#include "engine/di/InjectionRegistry.h"
#include "game/foundation/commands/IAsyncCommand.h"
#include "game/foundation/ui/IUIService.h"

namespace Foundation {

/// Hides the screen TScreen through the UI service. `uiService` is injected when made.
template <class TScreen>
class HideScreenCommand final : public TolvarGames::Command::Interfaces::IAsyncCommand {
 public:
  dreeve::Task<> ExecuteAsync() override { co_await uiService->template HideScreenAsync<TScreen>(); }

  IUIService* uiService = nullptr;

  static void RegisterInjection(dreeve::InjectionRegistry& injection) {
    injection.Field(&HideScreenCommand::uiService);
  }
};

}  // namespace Foundation
