#pragma once

#include <string>

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::Analytics {

/// One analytics back end, authored on the HTTP module (content struct
/// "StrovaAnalyticsEnvironmentData"). Checked when the content loads: `mainUrl` is empty or an
/// absolute http(s) address; `postUrl` is empty, a relative reference or an absolute http(s)
/// address; `token` holds no control character. Otherwise the load fails naming the field.
struct StrovaAnalyticsEnvironmentData {
  /// The back end's base address.
  std::string mainUrl;
  /// The address events are posted to, resolved against `mainUrl`.
  std::string postUrl;
  /// The bearer token. Never written to a log, an address or a file.
  std::string token;

  /// All three are set.
  bool IsValid() const { return !mainUrl.empty() && !postUrl.empty() && !token.empty(); }

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace TolvarGames::Analytics
