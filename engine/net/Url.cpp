#include "engine/net/Url.h"

#include <curl/curl.h>

#include <memory>

namespace dreeve {
namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

std::optional<std::string> Component(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

struct Pieces {
  std::string text, scheme, host;
};

// Reads the parsed address back; only http and https with a host pass.
std::optional<Pieces> Read(CURLU* handle) {
  std::optional<std::string> scheme = Component(handle, CURLUPART_SCHEME);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return std::nullopt;
  std::optional<std::string> host = Component(handle, CURLUPART_HOST);
  if (!host || host->empty()) return std::nullopt;
  std::optional<std::string> whole = Component(handle, CURLUPART_URL);
  if (!whole) return std::nullopt;
  return Pieces{std::move(*whole), std::move(*scheme), std::move(*host)};
}

// The C interface needs a terminated text; an embedded zero is never part of an address.
bool SetUrl(CURLU* handle, std::string_view text) {
  const std::string owned(text);
  if (owned.find('\0') != std::string::npos) return false;
  return curl_url_set(handle, CURLUPART_URL, owned.c_str(), 0) == CURLUE_OK;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
  UrlHandle handle(curl_url());
  if (!handle || !SetUrl(handle.get(), text)) return std::nullopt;
  return Make(Read(handle.get()));
}

std::optional<Url> Url::Resolve(std::string_view reference) const {
  UrlHandle handle(curl_url());
  if (!handle || !SetUrl(handle.get(), text)) return std::nullopt;
  // Setting a relative address on a handle that holds one resolves it against that base; an
  // empty reference is the base itself.
  if (!reference.empty() && !SetUrl(handle.get(), reference)) return std::nullopt;
  return Make(Read(handle.get()));
}

}  // namespace dreeve
