#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dreeve {

/// An absolute http or https address in its normal form (the scheme in lower case, an empty path
/// written "/", dot segments removed). Values only; made by `Parse` or `Resolve`.
class Url {
 public:
  /// The address, or nullopt when `text` is not an absolute http or https address with a host
  /// (relative, another scheme, spaces, malformed).
  static std::optional<Url> Parse(std::string_view text);

  /// `reference` resolved against this address as the base, as a browser resolves a link: a
  /// relative path replaces the base's last segment ("events" against "https://h/api/v1/" gives
  /// "https://h/api/v1/events", against "https://h/api/v1" gives "https://h/api/events"), a path
  /// starting with "/" replaces the whole path, an absolute address stands for itself. Nullopt when
  /// the result is not an http(s) address.
  std::optional<Url> Resolve(std::string_view reference) const;

  /// The whole address as text.
  const std::string& Text() const { return text; }
  /// "http" or "https".
  const std::string& Scheme() const { return scheme; }
  const std::string& Host() const { return host; }

  friend bool operator==(const Url& a, const Url& b) { return a.text == b.text; }

 private:
  Url() = default;
  template <class P>
  static std::optional<Url> Make(std::optional<P> pieces) {
    if (!pieces) return std::nullopt;
    Url url;
    url.text = std::move(pieces->text);
    url.scheme = std::move(pieces->scheme);
    url.host = std::move(pieces->host);
    return url;
  }

  std::string text;
  std::string scheme;
  std::string host;
};

}  // namespace dreeve
