#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "game/foundation/ui/UIPopup.h"

namespace dreeve {
class TypeRegistry;
}

namespace GameUI {

/// Holds the start of the game until the player has accepted the privacy notice and the terms of
/// use once. Two link buttons open the legal documents in the system browser; the accept button
/// stores the acceptance and hides the popup. There is no decline.
///
/// Content type "PrivacyPolicyPopup" (base "BaseUIUnit"); every field is required:
/// "buttonPrivacyNotice", "buttonTermsOfService", "buttonAcceptAll" (references to `Button`s of
/// the template) and "legalDocumentsHost" (the host serving both documents over https, a plain
/// host name with an optional port, e.g. "legal.example.com").
class PrivacyPolicyPopup final : public Foundation::UIPopup {
 public:
  static constexpr std::string_view CLASS_NAME = "PrivacyPolicyPopup";
  /// Preferences key of the acceptance: the integer 1 once accepted; absent reads as 0.
  static constexpr const char* PRIVACY_POLICY_ACCEPTED_KEY = "PrivacyPolicyAcepted";
  static constexpr std::string_view PRIVACY_POLICY_PATH = "/Quenby/Legal_Privacy_Notice_en.html";
  static constexpr std::string_view TERMS_OF_SERVICE_PATH = "/Quenby/Legal_Terms_of_Use_en.html";

  /// True when the preferences hold exactly 1 under "PrivacyPolicyAcepted".
  static bool PolicyAccepted();

  /// The web addresses of the two documents: "https://" + host + path.
  std::string PRIVACY_POLICY_LINK_KEY() const;
  std::string TERMS_OF_SERVICE_LINK_KEY() const;

  /// Completes on the first click of the accept button after this call (earlier clicks do not
  /// count): stores 1 under "PrivacyPolicyAcepted", then hides the popup itself (the UI service
  /// is not asked). Fails with `std::logic_error` when the popup has no accept button; ends as
  /// Canceled when the popup or its button is destroyed first.
  dreeve::Task<> WaitForAccepted();

  /// The accept button, or null. Valid for the current call.
  dreeve::Button* ButtonAcceptAll() const { return buttonAcceptAll.Get(); }

  /// Open the two documents through `Application::OpenURL`; the popup stays. Without a valid host
  /// (a popup made in code) nothing opens and an error is logged.
  void OpenPrivacyPolicy();
  void OpenTermsOfService();

  /// A plain host name with an optional port: letters, digits, '-' and '.' in non-empty labels,
  /// then at most ":<1..65535>". No scheme, user, path, query or whitespace.
  static bool IsValidHost(std::string_view host);

  /// Authored on the popup template.
  dreeve::Ref<dreeve::Button> buttonPrivacyNotice;
  dreeve::Ref<dreeve::Button> buttonTermsOfService;
  dreeve::Ref<dreeve::Button> buttonAcceptAll;
  std::string legalDocumentsHost;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  /// Adds the link buttons' click listeners.
  void Awake() override;
  /// Removes every click listener of the two link buttons.
  void OnDestroy() override;

 private:
  void Open(std::string_view path) const;

  dreeve::Subscription privacyNoticeClick_;
  dreeve::Subscription termsOfServiceClick_;
};

}  // namespace GameUI
