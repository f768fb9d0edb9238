// Addresses: what counts as an absolute http(s) address, and how a post address resolves
// against a base.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/net/HttpStatus.h"
#include "engine/net/Url.h"

namespace dreeve {
namespace {

TEST(UrlTest, OnlyAbsoluteHttpAddressesWithAHostParse) {
  struct Case {
    std::string text;
    std::optional<std::string> parsed;
  };
  // An empty optional means the text must be refused. The last text is built with an explicit
  // length, 20 characters of address plus a NUL and an x, because without it the string would end
  // at the NUL and be a valid address.
  const Case cases[] = {
      {"https://analytics.example.com/", "https://analytics.example.com/"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"HTTPS://Example.COM/api/v1", "https://Example.COM/api/v1"},
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"", std::nullopt},
      {"example.com", std::nullopt},
      {"/api/events", std::nullopt},
      {"ftp://example.com/", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"https://", std::nullopt},
      {"https://exa mple.com/", std::nullopt},
      {"not an address", std::nullopt},
      {std::string("https://example.com/\0x", 22), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Url> url = Url::Parse(c.text);
    // Stops at a mismatch, so below a parsed url implies that c.parsed holds a value and may be
    // dereferenced.
    ASSERT_EQ(url.has_value(), c.parsed.has_value()) << "\"" << c.text << "\"";
    if (url) {
      EXPECT_EQ(url->Text(), *c.parsed) << c.text;
    }
  }
  // The scheme comes back in lower case and without its colon, while the host keeps its capitals
  // and leaves out the port.
  EXPECT_EQ(Url::Parse("https://Example.com:443/x")->Scheme(), "https");
  EXPECT_EQ(Url::Parse("https://Example.com:443/x")->Host(), "Example.com");
}

TEST(UrlTest, APostAddressResolvesAgainstTheBaseAsALinkWould) {
  struct Case {
    std::string base, reference;
    std::optional<std::string> resolved;
  };
  // A relative reference replaces what follows the last slash of the base: "events" against
  // /api/v1/ keeps v1, against /api/v1 it replaces v1 and gives /api/events. A leading slash drops
  // the whole path, ".." climbs one level, an empty reference gives the base itself, and a full
  // address takes over unless its scheme is refused.
  const Case cases[] = {
      {"https://h.example/api/v1/", "events", "https://h.example/api/v1/events"},
      {"https://h.example/api/v1", "events", "https://h.example/api/events"},
      {"https://h.example", "events", "https://h.example/events"},
      {"https://h.example/api/v1/", "/events", "https://h.example/events"},
      {"https://h.example/api/v1/", "../events?x=1", "https://h.example/api/events?x=1"},
      {"https://h.example/api/", "https://other.example/in", "https://other.example/in"},
      {"https://h.example/api/", "", "https://h.example/api/"},
      {"https://h.example/api/", "ftp://other.example/in", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Url> base = Url::Parse(c.base);
    ASSERT_TRUE(base) << c.base;
    const std::optional<Url> resolved = base->Resolve(c.reference);
    ASSERT_EQ(resolved.has_value(), c.resolved.has_value()) << c.base << " + " << c.reference;
    if (resolved) {
      EXPECT_EQ(resolved->Text(), *c.resolved) << c.base << " + " << c.reference;
    }
  }
}

TEST(HttpStatusNameTest, NamedCodesByNameOthersByNumber) {
  // Names are written without spaces. Codes that have no name here, such as 418, 599 and even 0,
  // come back as their decimal digits, so the result is never empty for these inputs.
  const std::pair<int, std::string> cases[] = {
      {200, "OK"},
      {201, "Created"},
      {204, "NoContent"},
      {302, "Found"},
      {400, "BadRequest"},
      {401, "Unauthorized"},
      {404, "NotFound"},
      {429, "TooManyRequests"},
      {500, "InternalServerError"},
      {503, "ServiceUnavailable"},
      {511, "NetworkAuthenticationRequired"},
      {100, "Continue"},
      {418, "418"},
      {599, "599"},
      {0, "0"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(HttpStatusName(code), name) << code;
}

}  // namespace
}  // namespace dreeve
