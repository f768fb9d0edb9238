#pragma once

#include "engine/di/InjectionRegistry.h"
#include "game/foundation/commands/IAsyncCommand.h"
#include "game/foundation/ui/IUIService.h"

namespace Foundation {

/// Hides the popup TPopup through the UI service. `uiService` is injected when made.
template <class TPopup>
class HidePopupCommand final : public TolvarGames::Command::Interfaces::IAsyncCommand {
 public:
  dreeve::Task<> ExecuteAsync() override { co_await uiService->template HidePopupAsync<TPopup>(); }

  IUIService* uiService = nullptr;

  static void RegisterInjection(dreeve::InjectionRegistry& injection) { injection.Field(&HidePopupCommand::uiService); }
};

}  // namespace Foundation
