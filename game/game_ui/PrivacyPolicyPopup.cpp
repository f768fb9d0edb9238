/*
 * Shows the player the legal documents and records the acceptance. Content loading fills in the
 * buttons and the host and refuses a popup that lacks one of them. Awake connects the two link
 * buttons to Open, which tests the host again before it builds an address for the system browser.
 * WaitForAccepted suspends until the accept button is clicked, stores the value that
 * PolicyAccepted reads back, and hides the popup. It does not look at an earlier acceptance, so a
 * caller that wants to skip the popup asks PolicyAccepted first.
 */
#include "game/game_ui/PrivacyPolicyPopup.h"

#include <stdexcept>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace GameUI {

bool PrivacyPolicyPopup::PolicyAccepted() {
  return dreeve::Preferences::GetInt(PRIVACY_POLICY_ACCEPTED_KEY, 0) == 1;
}

// Splits at the first colon, checks the port, then walks the name once. A second colon ends up in
// the port part and fails there as a non-digit. Characters such as '/', '@' and '?' match nothing
// allowed, so a value that passes holds a host and port and no other part of an address.
bool PrivacyPolicyPopup::IsValidHost(std::string_view host) {
  std::string_view name = host;
  if (const auto colon = host.find(':'); colon != std::string_view::npos) {
    name = host.substr(0, colon);
    const std::string_view port = host.substr(colon + 1);
    // Five digits at most keep value at or below 99999, so the sum below cannot overflow; the
    // range test then refuses numbers such as 70000. Leading zeros pass: "00080" reads as 80.
    if (port.empty() || port.size() > 5) return false;
    long value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
  }
  if (name.empty() || name.size() > 253) return false;
  // True while the current label has no character yet. Starting as true refuses a leading dot, a
  // second dot in a row finds it true again, and the final return refuses a trailing dot: ".a",
  // "a..b" and "a." fail, "a.b" passes.
  bool labelEmpty = true;
  for (char c : name) {
    if (c == '.') {
      if (labelEmpty) return false;
      labelEmpty = true;
      continue;
    }
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
    labelEmpty = false;
  }
  return !labelEmpty;
}

// Joins the host as it stands, without the check that Open makes.
std::string PrivacyPolicyPopup::PRIVACY_POLICY_LINK_KEY() const {
  return "https://" + legalDocumentsHost + std::string(PRIVACY_POLICY_PATH);
}

std::string PrivacyPolicyPopup::TERMS_OF_SERVICE_LINK_KEY() const {
  return "https://" + legalDocumentsHost + std::string(TERMS_OF_SERVICE_PATH);
}

void PrivacyPolicyPopup::Open(std::string_view path) const {
  // The address goes to the system browser: only a checked host may make it.
  if (!IsValidHost(legalDocumentsHost)) {
    dreeve::Log::Error(
        "[PrivacyPolicyPopup] The legal documents host '" + legalDocumentsHost + "' is not a host name; nothing opened",
        this);
    return;
  }
  dreeve::Application::OpenURL("https://" + legalDocumentsHost + std::string(path));
}

void PrivacyPolicyPopup::OpenPrivacyPolicy() {
  Open(PRIVACY_POLICY_PATH);
}

void PrivacyPolicyPopup::OpenTermsOfService() {
  Open(TERMS_OF_SERVICE_PATH);
}

void PrivacyPolicyPopup::Awake() {
  UIPopup::Awake();
  if (dreeve::Button* b = buttonPrivacyNotice.Get())
    privacyNoticeClick_ = b->onClick().Subscribe([this] { OpenPrivacyPolicy(); });
  if (dreeve::Button* b = buttonTermsOfService.Get())
    termsOfServiceClick_ = b->onClick().Subscribe([this] { OpenTermsOfService(); });
}

void PrivacyPolicyPopup::OnDestroy() {
  if (dreeve::Button* b = buttonPrivacyNotice.Get()) b->onClick().Clear();
  if (dreeve::Button* b = buttonTermsOfService.Get()) b->onClick().Clear();
  privacyNoticeClick_.Reset();
  termsOfServiceClick_.Reset();
}

dreeve::Task<> PrivacyPolicyPopup::WaitForAccepted() {
  dreeve::Button* accept = buttonAcceptAll.Get();
  if (accept == nullptr) throw std::logic_error("[PrivacyPolicyPopup] The popup has no accept button");
  // Ties the wait to the popup's life, so the lines after the click do not run on a destroyed
  // popup.
  co_await dreeve::BindTo(this);
  co_await accept->NextClick();
  // Stored before hiding, so code that reacts to the hiding already finds the policy accepted.
  dreeve::Preferences::SetInt(PRIVACY_POLICY_ACCEPTED_KEY, 1);
  Hide();
}

void PrivacyPolicyPopup::RegisterContentTypes(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<PrivacyPolicyPopup>("PrivacyPolicyPopup")
      .Base<Foundation::BaseUIUnit>()
      .Reader({"buttonPrivacyNotice", "buttonTermsOfService", "buttonAcceptAll", "legalDocumentsHost"},
              [](PrivacyPolicyPopup& popup, const dreeve::Json& json, dreeve::ReadContext& ctx) {
                // Every field is required: without its buttons the popup would hold the start of
                // the game for good, and without a host it could open no document.
                const auto button = [&](std::string_view key, dreeve::Ref<dreeve::Button>& slot) {
                  const dreeve::Json& value = ctx.Require(json, key);
                  auto scope = ctx.Enter(key);
                  // An explicit null is a key that is present, so it needs its own test besides
                  // Require.
                  if (value.is_null()) ctx.Fail("a button of the popup is required");
                  ctx.Read(value, slot);
                };
                button("buttonPrivacyNotice", popup.buttonPrivacyNotice);
                button("buttonTermsOfService", popup.buttonTermsOfService);
                button("buttonAcceptAll", popup.buttonAcceptAll);
                const dreeve::Json& host = ctx.Require(json, "legalDocumentsHost");
                auto scope = ctx.Enter("legalDocumentsHost");
                ctx.Read(host, popup.legalDocumentsHost);
                // The same rule as in Open, applied at load so that a bad host shows up with the
                // content and not at the player's first click.
                if (!IsValidHost(popup.legalDocumentsHost))
                  ctx.Fail("expected a host name such as \"legal.example.com\" (no scheme, path or spaces), got \"" +
                           popup.legalDocumentsHost + "\"");
              });
}

}  // namespace GameUI
