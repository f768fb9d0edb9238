/*
 * Builds the profile event as a coroutine: it copies the profile's values, waits for the
 * advertising id, then fills the parameters from that answer and the application's own data. The
 * device language passes through a fixed list first, so the event carries a listed name or
 * "Unknown". Parameters are added in the order in which the JSON will list them.
 */
#include "game/analytics/PermanentProfileEventsFactory.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "game/analytics/DateTimeExtensions.h"
#include "game/analytics/IAdIdProvider.h"
#include "game/analytics/IPlayerProfile.h"

namespace TolvarGames::Analytics {
namespace {

// The match is exact, including case and spacing: "SerboCroatian" is found, "Serbo-Croatian" is
// not. A language the engine names but this list lacks is sent as "Unknown" until it is added
// here.
constexpr std::string_view kLanguages[] = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hungarian",
};

}  // namespace

std::string PermanentProfileEventsFactory::DeviceLanguage(const std::string& engineLanguage) {
  const bool known = std::find(std::begin(kLanguages), std::end(kLanguages), engineLanguage) != std::end(kLanguages);
  return known ? engineLanguage : "Unknown";
}

dreeve::Task<StrovaAnalyticsEvent> PermanentProfileEventsFactory::GetUpdateProfileEvent(
    IAdIdProvider& adIdProvider, const IPlayerProfile& playerProfile) {
  // Read before the wait, so that nothing of the profile is touched after it: the values never
  // change during a launch, and the provider may answer after the scope is gone.
  const std::string userId = playerProfile.UserId();
  const std::int64_t registerDate = playerProfile.RegisterDate();
  const AdIdInfo adId = co_await adIdProvider.Provide();
  EventParameters value;
  value.Add(ProfileParameter::PLATFORM, dreeve::Application::platform());
  value.Add(ProfileParameter::VERSION_NAME, dreeve::Application::version());
  value.Add(ProfileParameter::AD_ID, adId.id);
  value.Add(ProfileParameter::APP_NAME, dreeve::Application::productName());
  value.Add(ProfileParameter::REGISTER_DATE, std::to_string(registerDate));
  value.Add(ProfileParameter::DEVICE_LANG, DeviceLanguage(dreeve::Application::systemLanguage()));
  value.Add(ProfileParameter::AD_TRACKING_ENABLED, adId.trackingEnabled ? "True" : "False");
  // The time is taken after the wait, so it tells when the event was made and not when it was
  // asked for. It is in microseconds, while the register date above is in milliseconds.
  co_return StrovaAnalyticsEvent(EVENT_NAME, userId, std::to_string(DateTimeExtensions::UtcMicroSeconds()),
                                 std::move(value));
}

}  // namespace TolvarGames::Analytics
