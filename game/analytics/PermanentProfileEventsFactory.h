#pragma once

#include "engine/tasks/Task.h"
#include "game/analytics/StrovaAnalyticsEvent.h"

namespace TolvarGames::Analytics {

class IAdIdProvider;
class IPlayerProfile;

/// Makes the HTTP back end's profile event, sent once per launch by the HTTP module.
class PermanentProfileEventsFactory {
 public:
  static constexpr const char* EVENT_NAME = "PERMANENT_PROFILE";

  /// The value members of the profile event, in the order it lists them.
  struct ProfileParameter {
    static constexpr const char* PLATFORM = "platform";
    static constexpr const char* VERSION_NAME = "version_name";
    static constexpr const char* AD_ID = "advertising_id";
    static constexpr const char* APP_NAME = "app_name";
    static constexpr const char* REGISTER_DATE = "register_date";
    static constexpr const char* DEVICE_LANG = "device_language";
    static constexpr const char* AD_TRACKING_ENABLED = "advertiser_tracking_enabled";
  };

  /// The device language as the event names it: the engine's name when it is one of the
  /// languages the back end knows ("English", "German", "ChineseSimplified", ...), else "Unknown".
  static std::string DeviceLanguage(const std::string& engineLanguage);

  /// Awaits the advertising id, then makes "PERMANENT_PROFILE": user id = the profile's, event
  /// time = now (UTC microseconds), value = platform, version, advertising id ("" when none),
  /// product name, register date (milliseconds, decimal), device language and "True"/"False"
  /// for the provider's tracking flag. No session index. The profile is read before the
  /// provider's answer is awaited, and neither is touched after it. Main thread; a provider's
  /// failure ends the task with it.
  static dreeve::Task<StrovaAnalyticsEvent> GetUpdateProfileEvent(IAdIdProvider& adIdProvider,
                                                                  const IPlayerProfile& playerProfile);
};

}  // namespace TolvarGames::Analytics
