#pragma once

#include <string>

#include "engine/di/InjectionRegistry.h"
#include "game/audio/IAudioService.h"
#include "game/foundation/commands/AsyncCommandAsset.h"
#include "game/foundation/ui/IUIService.h"
#include "game/foundation/ui/UISounds.h"

namespace Foundation {

/// Shows the popup TPopup through the UI service, then plays "PopupOpen" once (also when the
/// popup was open already). A command asset; `uiService` and `audioService` are injected. A
/// command destroyed while the popup loads ends as cancelled and plays nothing.
template <class TPopup>
class ShowPopupCommand : public TolvarGames::Command::Assets::AsyncCommandAsset {
 public:
  dreeve::Task<> ExecuteAsync() override {
    co_await dreeve::BindTo(this);  // the command may go (with its factory) while the popup loads
    co_await uiService->template ShowPopupAsync<TPopup>();
    audioService->PlaySoundOneShot(std::string(TolvarSDK::UISystem::Audio::UISounds::POPUP_OPEN));
  }

  IUIService* uiService = nullptr;
  ::Audio::IAudioService* audioService = nullptr;

  static void RegisterInjection(dreeve::InjectionRegistry& injection) {
    injection.Field(&ShowPopupCommand::uiService).Field(&ShowPopupCommand::audioService);
  }
};

}  // namespace Foundation
