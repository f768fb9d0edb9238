#include "game/analytics/StrovaAnalyticsEnvironmentData.h"

#include <algorithm>
#include <string_view>

#include "engine/content/Json.h"
#include "engine/content/TypeRegistry.h"
#include "engine/net/Url.h"

namespace TolvarGames::Analytics {
namespace {

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// A relative reference is resolved against a fixed base to see whether it makes an address.
bool IsPostAddress(std::string_view text) {
  static const std::optional<dreeve::Url> probe = dreeve::Url::Parse("http://base.invalid/");
  return probe && !HasControlCharacter(text) && text.find(' ') == std::string_view::npos &&
         probe->Resolve(text).has_value();
}

}  // namespace

void StrovaAnalyticsEnvironmentData::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  using Data = StrovaAnalyticsEnvironmentData;
  // A bad address would only show when the module initialises, where it stops the start-up for
  // good; the author hears of it when the content loads instead.
  registry.RegisterStruct<Data>("StrovaAnalyticsEnvironmentData")
      .Reader({"mainUrl", "postUrl", "token"}, [](Data& data, const dreeve::Json& json, dreeve::ReadContext& ctx) {
        if (ctx.ReadOptional(json, "mainUrl", data.mainUrl) && !data.mainUrl.empty() &&
            !dreeve::Url::Parse(data.mainUrl)) {
          auto scope = ctx.Enter("mainUrl");
          ctx.Fail("not an absolute http or https address: \"" + data.mainUrl + "\"");
        }
        if (ctx.ReadOptional(json, "postUrl", data.postUrl) && !data.postUrl.empty() && !IsPostAddress(data.postUrl)) {
          auto scope = ctx.Enter("postUrl");
          ctx.Fail("not an address to post to: \"" + data.postUrl + "\"");
        }
        if (ctx.ReadOptional(json, "token", data.token) && HasControlCharacter(data.token)) {
          auto scope = ctx.Enter("token");
          ctx.Fail("the token holds a control character");  // the token itself is never written out
        }
      });
}

}  // namespace TolvarGames::Analytics
