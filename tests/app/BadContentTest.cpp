// Broken bundled content ends the run with the error that names what is wrong, never a crash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dreeve/Program.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace dreeve::app {
namespace {

using ::testing::HasSubstr;

// One way to break the content: a piece of text in one file is swapped for another, and the run
// must then report the given error.
struct BadContentCase {
  // Also becomes the test's name, so it may hold only letters, digits and underscores and must be
  // unique.
  std::string name;
  std::string file;     ///< relative to the content folder
  // Has to match character for character, spaces and line breaks included.
  std::string replace;  ///< text in that file
  // May be empty, which simply removes the text, as in EnemyWithoutItsStarter.
  std::string with;
  std::string error;  ///< what the error output must say
};

// Makes failure output show the case's name in place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const BadContentCase& c) {
  return os << c.name;
}

// Every case gets its own fixture and its own full copy of the content, so a break reaches neither
// the source folder nor another case.
class BadContentTest : public ::testing::TestWithParam<BadContentCase> {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::filesystem::copy(std::filesystem::path(DREEVE_SOURCE_DIR) / "content", dir / "content",
                          std::filesystem::copy_options::recursive);
    // The consent is given already, so that the start-up reaches the level at once.
    std::filesystem::create_directories(dir / "data");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir / "data" / "Preferences.json") << R"({"PrivacyPolicyAcepted": {"int": 1}})";
  }

  // Swaps the first occurrence only, so the text must be specific enough to hit the intended
  // place.
  void Break(const BadContentCase& c) {
    const auto path = dir / "content" / c.file;
    std::string text = *Files::ReadAllText(path);
    const auto at = text.find(c.replace);
    // Tells a case made stale by edited content apart from a real regression. It also keeps
    // replace from being called with npos, which would throw std::out_of_range.
    ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.replace;
    text.replace(at, c.replace.size(), c.with);
    std::ofstream(path) << text;
  }

  dreeve::test::TempFolder dir{"dreeve-bad-content"};
};

// Checks three things together: exit code 1, an error that names the culprit, and that the run
// failed before gameplay began.
TEST_P(BadContentTest, EndsTheRunWithANamedError) {
  const BadContentCase& c = GetParam();
  Break(c);
  ProgramOptions options;
  options.content = (dir / "content").string();
  options.data = (dir / "data").string();
  // Bounds the run in case the broken content is accepted after all.
  options.seconds = 5;
  std::ostringstream out, err;
  EXPECT_EQ(app::Run(options, out, err), 1) << out.str();
  // Only a part of the output is compared, so a case can give just the field name, such as
  // "hpMax", or a whole message.
  EXPECT_THAT(err.str(), HasSubstr(c.error));
  EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("gameplay started")));
}

// The cases work on text, not on parsed JSON, so even new indentation in a content file can make
// one stale; RagdollWithoutParts spans several lines. ClipWithoutALength shows the path of a case:
// the length of 1.5 is cut from Clip_LevelStart.json, the file stays valid JSON, and the run must
// end with "missing field 'length'" for that file. Cases that rename a catalog key leave the
// asset's file alone and break only the lookup.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        BadContentCase{"LevelWithoutItsScope", "scenes/TestScene_Creative.json", "\"name\": \"LEVEL_DI_CONTAINER\"",
                       "\"name\": \"LevelScope\"", "Can't find object with path: LEVEL_DI_CONTAINER"},
        BadContentCase{"MissingAnalyticsTemplate", "catalog.json", "\"key\": \"AnalyticService\"",
                       "\"key\": \"AnalyticServiceRenamed\"", "analyticServiceTemplate"},
        BadContentCase{"MissingGlobalScopeTemplate", "scenes/Boot.json", "{\"asset\": \"GlobalDIContainer\"}",
                       "{\"asset\": \"NoSuchScope\"}", "diContainer"},
        BadContentCase{"LevelScopeWithoutPlayer", "scenes/TestScene_Creative.json",
                       "\"Player\": {\"ref\": \"Player#PlayerCharacterBrain\"}", "\"Player\": null",
                       "no baked \"Player\""},
        BadContentCase{"PlayerWithABrokenField", "scenes/TestScene_Creative.json", "\"hpMax\": 100",
                       "\"hpMax\": \"lots\"", "hpMax"},
        BadContentCase{"SoundContainerNamingAMissingClip", "audio/sounds/LevelStart.json",
                       "{\"asset\": \"Clip_LevelStart\"}", "{\"asset\": \"Clip_NoSuchClip\"}",
                       "audio/sounds/LevelStart.json: audioClips[0]"},
        BadContentCase{"ClipWithoutALength", "audio/clips/Clip_LevelStart.json",
                       "\"type\": \"AudioClip\", \"length\": 1.5", "\"type\": \"AudioClip\"",
                       "audio/clips/Clip_LevelStart.json: missing field 'length'"},
        BadContentCase{"MixerWithoutItsFile", "catalog.json", "{\"key\": \"AudioMixer\", \"kind\": \"asset\"",
                       "{\"key\": \"SomeOtherMixer\", \"kind\": \"asset\"", "AudioMixer"},
        BadContentCase{"TransitionWithoutATarget", "fsm/Enemy_Attack.json", "\"to\": {\"asset\": \"Enemy_Idle\"}",
                       "\"to\": null", "fsm/Enemy_Attack.json: transitions[1].to: a transition needs a target state"},
        BadContentCase{"RagdollWithoutParts", "templates/enemies/Enemy.json",
                       "\"ragdollParts\": [\n        {\"ref\": \"Rig/Hips#RagdollPartController\"},\n        "
                       "{\"ref\": \"Rig/Hips/Chest#RagdollPartController\"},\n        "
                       "{\"ref\": \"Rig/Hips/Chest/Head#RagdollPartController\"}\n      ]",
                       "\"ragdollParts\": []", "a ragdoll needs at least one part"},
        BadContentCase{"WeaponWithoutSpeed", "weapons/Weapon_Simple.json", "\"ProjectileSpeed\": 20",
                       "\"ProjectileSpeed\": 0", "weapons/Weapon_Simple.json: ProjectileSpeed"},
        BadContentCase{"EnemyWithoutItsStarter", "templates/enemies/Enemy.json",
                       "\"fsmStarter\": {\"ref\": \"#FsmStarter\"},", "",
                       "(EnemyCharacterBrain).fsmStarter: an enemy needs its FsmStarter"},
        BadContentCase{"BalanceWithoutItsConstants", "catalog.json",
                       "\"file\": \"balance/Constants.json\", \"labels\": [\"Balance\"]",
                       "\"file\": \"balance/Constants.json\", \"labels\": []",
                       "catalog.json: entries: no asset labelled \"Balance\" holds the constants record "
                       "\"Constants\""}),
    [](const auto& info) { return info.param.name; });

// Errors the game recovers from are not a failed start-up: an unreadable save is logged, reset,
// and the game starts from the initial state.
TEST(RecoverableStartupErrorTest, AnUnreadableSaveIsResetAndTheGameStillStarts) {
  Log::SetConsoleEnabled(false);
  const dreeve::test::TempFolder dir("dreeve-unreadable-save");
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "Preferences.json") << R"({"PrivacyPolicyAcepted": {"int": 1}})";
  // A lone opening brace is incomplete JSON, so the save can't be parsed.
  std::ofstream(dir / "data" / "MainSave.save") << "{";
  ProgramOptions options;
  // The source content is used directly, without a copy, because nothing in it is changed here.
  options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
  options.data = (dir / "data").string();
  options.seconds = 3;
  std::ostringstream out, err;
  // Exit code 0 is what separates this from the cases above; error output is printed on failure
  // but not itself checked.
  EXPECT_EQ(app::Run(options, out, err), 0) << err.str();
  // The exit code alone would not show that the level was reached.
  EXPECT_THAT(out.str(), HasSubstr("gameplay started"));
}

}  // namespace
}  // namespace dreeve::app
