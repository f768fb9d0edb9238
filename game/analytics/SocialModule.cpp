/*
 * Starts the social SDK and reports an app activation when it is ready, either at once or from its
 * completion callback. The callbacks hold the module by handle and the module holds the SDK the
 * same way, so each side is checked before it is used. Events handed to the module are only
 * counted.
 */
#include "game/analytics/SocialModule.h"

#include <stdexcept>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace TolvarGames::Analytics {

void SocialModule::Construct(dreeve::ISocialSdk& socialSdk) {
  sdk = &socialSdk;
}

dreeve::Task<> SocialModule::Initialize(IPlayerProfile&) {
  dreeve::ISocialSdk* target = sdk.Get();
  if (target == nullptr) throw std::logic_error("SocialModule was not injected with its SDK.");
  if (target->IsInitialized()) {
    target->ReportAppActivation();
    co_return;
  }
  // The SDK calls back later; by handle, so that a module destroyed meanwhile is not touched.
  const dreeve::Ref<SocialModule> self(this);
  target->Initialize(
      [self] {
        if (SocialModule* module = self.Get()) module->OnInitComplete();
      },
      [self](bool isGameShown) {
        if (SocialModule* module = self.Get()) module->OnHide(isGameShown);
      });
  // Set once the start has been requested, not when it ends, so a failure reported later leaves
  // the module marked as initialised.
  SetInitialized(true);
}

void SocialModule::SendCustomEvent(const std::string&, std::shared_ptr<EventParameters>) {
  ++receivedEventCount;
}

void SocialModule::OnInitComplete() {
  dreeve::ISocialSdk* target = sdk.Get();
  if (target == nullptr) return;
  // The callback carries no result, so the SDK's own state has to tell success from failure.
  if (target->IsInitialized()) {
    target->ReportAppActivation();
  } else {
    dreeve::Log::Info(INIT_FAILED_LOG);
  }
}

void SocialModule::OnHide(bool) {}

void SocialModule::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<SocialModule>("SocialModule").Base<AnalyticModuleComponent>();
}

}  // namespace TolvarGames::Analytics
