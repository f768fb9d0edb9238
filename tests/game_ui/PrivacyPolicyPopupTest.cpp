/*
 * Tests a consent popup: the preference that records acceptance, its link buttons, the task that
 * waits for acceptance, and the errors raised for badly authored fields. The fixture gives each
 * test its own preferences folder, opens a fixture catalog and builds a container whose UI service
 * shows the popup from its template. The tests then drive the popup with button clicks and engine
 * steps, and read the outcome from the task, the log and the stored preferences. SetUp has to
 * redirect the data path before it reloads the preferences, because they are static and shared by
 * the whole process.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/ui/UIRegistration.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "game/foundation/ui/UIFactory.h"
#include "game/foundation/ui/UIService.h"
#include "game/game_ui/GameUIRegistration.h"
#include "game/game_ui/PrivacyPolicyPopup.h"
#include "tests/support/EngineFixture.h"

namespace GameUI::test {
namespace {

namespace fs = std::filesystem;
using namespace TolvarGames::Command;

// The fixture's popup must yield exactly these links, both from its link accessors and in the
// logged OpenURL lines.
constexpr const char* kPrivacyUrl = "https://legal.quenby.test/Quenby/Legal_Privacy_Notice_en.html";
constexpr const char* kTermsUrl = "https://legal.quenby.test/Quenby/Legal_Terms_of_Use_en.html";

fs::path FixtureFolder() {
  return fs::path(DREEVE_SOURCE_DIR) / "tests/fixtures/game_ui/content";
}

/// A fresh data folder for the preferences, the content catalog on the game UI fixtures, and the
/// UI service as the global scope builds it.
class PrivacyPolicyPopupTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id and the test name together keep tests that run at the same time out of each
    // other's preferences.
    folder = fs::temp_directory_path() / ("dreeve-game-ui-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run could hold a stored acceptance, so it goes before the
    // preferences are read.
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
    engine->Info().persistentDataPath = (folder / "data").string();
    dreeve::Preferences::Reload();
    catalog = &engine->System<dreeve::ContentCatalog>();
    catalog->Open(FixtureFolder());

    // The template arguments after each type are its dependencies, which the container finds by
    // interface: UIService asks for IUIFactory and gets the UIFactory registered one line above
    // it.
    dreeve::ContainerBuilder builder;
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>();
    builder.Register<Container::ContainerCommandFactory, dreeve::IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    builder.Register<Foundation::UIFactory, dreeve::IObjectResolver&>().As<Foundation::IUIFactory>();
    builder.Register<Foundation::UIService, Foundation::IUIFactory&>().As<Foundation::IUIService>();
    container = builder.Build();
    ui = &container->Resolve<Foundation::IUIService>();
  }
  // The container goes while the engine still runs. The last reload drops this test's values from
  // the static preferences, and the error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    container.reset();
    EngineTest::TearDown();
    dreeve::Preferences::Reload();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // The checks in here do not stop the test, so callers assert that the result is not null before
  // they use it.
  PrivacyPolicyPopup* ShowPopup() {
    auto show = ui->ShowPopupAsync<PrivacyPolicyPopup>();
    Step(0.25f);  // the template arrives a frame later
    EXPECT_TRUE(show.IsCompleted());
    return show.GetResult();
  }
  // Null means either that the path leads nowhere or that the object there has no Button, so one
  // assertion in the caller covers both.
  static dreeve::Button* Find(PrivacyPolicyPopup* popup, const std::string& path) {
    dreeve::Transform* t = popup->transform()->Find(path);
    return t != nullptr ? t->gameObject()->GetComponent<dreeve::Button>() : nullptr;
  }

  fs::path folder;
  dreeve::ContentCatalog* catalog = nullptr;
  std::unique_ptr<dreeve::Container> container;
  // Owned by the container, so it is valid only until TearDown resets that.
  Foundation::IUIService* ui = nullptr;
};

// The key's spelling is part of the stored format: a value saved under any other spelling would
// not be found.
TEST_F(PrivacyPolicyPopupTest, OnlyTheIntegerOneCountsAsAccepted) {
  EXPECT_FALSE(PrivacyPolicyPopup::PolicyAccepted());  // absent
  for (int value : {0, 2, -1}) {
    dreeve::Preferences::SetInt("PrivacyPolicyAcepted", value);
    EXPECT_FALSE(PrivacyPolicyPopup::PolicyAccepted()) << value;
  }
  dreeve::Preferences::SetString("PrivacyPolicyAcepted", "1");  // text, not the integer
  EXPECT_FALSE(PrivacyPolicyPopup::PolicyAccepted());
  dreeve::Preferences::SetInt("PrivacyPolicyAcepted", 1);
  EXPECT_TRUE(PrivacyPolicyPopup::PolicyAccepted());
}

TEST_F(PrivacyPolicyPopupTest, LinksOpenEveryTimeAndOnlyTheFirstAcceptAfterTheWaitCompletesIt) {
  // Starting from a stored 2 proves that the 1 found at the end was written by the popup.
  dreeve::Preferences::SetInt("PrivacyPolicyAcepted", 2);
  ASSERT_FALSE(PrivacyPolicyPopup::PolicyAccepted());
  PrivacyPolicyPopup* popup = ShowPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShowing());
  dreeve::Button* privacy = Find(popup, "Links/PrivacyNoticeButton");
  dreeve::Button* terms = Find(popup, "Links/TermsOfServiceButton");
  dreeve::Button* accept = Find(popup, "AcceptButton");
  ASSERT_TRUE(privacy && terms && accept);
  EXPECT_EQ(popup->ButtonAcceptAll(), accept);
  EXPECT_EQ(popup->PRIVACY_POLICY_LINK_KEY(), kPrivacyUrl);
  EXPECT_EQ(popup->TERMS_OF_SERVICE_LINK_KEY(), kTermsUrl);
  int hidden = 0;
  dreeve::Subscription onHidden = popup->onHidden.AddListener([&] { ++hidden; });

  ASSERT_TRUE(accept->Click());  // before the wait: does not count
  auto wait = popup->WaitForAccepted();
  // Capture starts just before the link clicks, so the counts of 3 and 1 are theirs alone.
  dreeve::LogCapture log;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(privacy->Click());
  ASSERT_TRUE(terms->Click());
  Step(0.25f);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Info, std::string("OpenURL ") + kPrivacyUrl), 3);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Info, std::string("OpenURL ") + kTermsUrl), 1);
  EXPECT_FALSE(wait.IsCompleted());
  EXPECT_TRUE(popup->IsShowing());
  EXPECT_FALSE(PrivacyPolicyPopup::PolicyAccepted());

  // No step runs between this click and the next check, so the click itself must complete the
  // task.
  ASSERT_TRUE(accept->Click());
  ASSERT_TRUE(wait.IsCompleted());  // at once, within the click
  wait.GetResult();
  EXPECT_FALSE(popup->IsShowing());
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(PrivacyPolicyPopup::PolicyAccepted());
  EXPECT_FALSE(accept->Click());  // hidden: nothing more to accept

  // The acceptance is in the preferences file: the next start finds it.
  dreeve::Preferences::Reload();
  // The reload makes the value come from disk, and the default of -1 tells a missing key from a
  // stored one.
  EXPECT_EQ(dreeve::Preferences::GetInt("PrivacyPolicyAcepted", -1), 1);
  const auto text = dreeve::Files::ReadAllText(folder / "data" / dreeve::Preferences::kFileName);
  ASSERT_TRUE(text);
  EXPECT_THAT(*text, ::testing::HasSubstr("PrivacyPolicyAcepted"));
}

// Destroying the popup must end the wait, or its awaiter would hang; it ends as canceled and
// stores no acceptance.
TEST_F(PrivacyPolicyPopupTest, AWaitEndsCanceledWhenThePopupGoesFirst) {
  PrivacyPolicyPopup* popup = ShowPopup();
  ASSERT_NE(popup, nullptr);
  auto wait = popup->WaitForAccepted();
  dreeve::Destroy(popup->gameObject());
  Step(0.25f);
  ASSERT_TRUE(wait.IsCompleted());
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_FALSE(PrivacyPolicyPopup::PolicyAccepted());
}

// Made in code, the popup has no buttons, so the wait is already faulted when it returns. Each of
// the two open calls logs one error: the first with the host left unset, the second with a host
// that carries a path and a query.
TEST_F(PrivacyPolicyPopupTest, APopupWithoutItsAuthoredPartsFailsClearlyInsteadOfHangingOrOpeningJunk) {
  dreeve::GameObject* object = dreeve::GameObject::Create("CodePopup");
  auto* popup = object->AddComponent<PrivacyPolicyPopup>();
  auto wait = popup->WaitForAccepted();
  ASSERT_TRUE(wait.IsFaulted());
  EXPECT_THROW(wait.GetResult(), std::logic_error);

  dreeve::LogCapture log;
  popup->OpenPrivacyPolicy();
  popup->legalDocumentsHost = "evil.test/redirect?to=";
  popup->OpenTermsOfService();
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "is not a host name; nothing opened"), 2);
  EXPECT_FALSE(log.Contains("OpenURL"));
}

// Each case breaks one field in a copy of the good template, writes it under a catalog with a
// single entry and instantiates it.
TEST_F(PrivacyPolicyPopupTest, BadAuthoredFieldsAreContentErrorsNamingTheField) {
  std::ifstream in(FixtureFolder() / "templates/PrivacyPolicyPopup.json");
  const dreeve::Json good = dreeve::Json::parse(in);
  struct Case {
    const char* field;
    // A null value without `remove` writes an explicit JSON null, which is a different case from a
    // missing field.
    dreeve::Json value;  // null with `remove` drops the field
    bool remove;
  };
  const Case cases[] = {
      {"legalDocumentsHost", nullptr, true},
      {"legalDocumentsHost", "", false},
      {"legalDocumentsHost", "https://legal.quenby.test", false},
      {"legalDocumentsHost", "legal.quenby.test/Quenby", false},
      {"legalDocumentsHost", "user@legal.quenby.test", false},
      {"legalDocumentsHost", "legal quenby.test", false},
      {"legalDocumentsHost", "legal..quenby.test", false},
      {"legalDocumentsHost", "legal.quenby.test:0", false},
      {"legalDocumentsHost", 5, false},
      {"buttonAcceptAll", nullptr, true},
      {"buttonAcceptAll", nullptr, false},
      {"buttonPrivacyNotice", nullptr, false},
      {"buttonTermsOfService", dreeve::Json{{"ref", "Title"}}, false},  // an object without a Button
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.field) + " " + (c.remove ? "<missing>" : c.value.dump()));
    // A folder per case keeps one case's files from being read by the next.
    const fs::path content = folder / ("case" + std::to_string(i));
    fs::create_directories(content);
    dreeve::Json broken = good;
    // Relies on the popup being the second component in the fixture template; reordering that file
    // would break a different component.
    dreeve::Json& fields = broken["components"][1];
    if (c.remove) {
      fields.erase(c.field);
    } else {
      fields[c.field] = c.value;
    }
    std::ofstream(content / "catalog.json")
        << R"({"entries": [{"key": "Popup", "kind": "template", "file": "Popup.json"}]})";
    std::ofstream(content / "Popup.json") << broken.dump();
    catalog->Open(content);
    try {
      catalog->Instantiate("Popup");
      ADD_FAILURE() << "no error";
    } catch (const dreeve::ContentError& error) {
      EXPECT_EQ(error.File(), "Popup.json");
      // The field may be named in the error's path or in its message, so both are searched
      // together.
      const std::string where = error.Path() + " " + error.Message();
      EXPECT_NE(where.find(c.field), std::string::npos) << error.what();
    }
  }
  // A host with a port is a host.
  EXPECT_TRUE(PrivacyPolicyPopup::IsValidHost("legal.quenby.test:8443"));
  // A single label without a dot is accepted too.
  EXPECT_TRUE(PrivacyPolicyPopup::IsValidHost("localhost"));
}

}  // namespace
}  // namespace GameUI::test
