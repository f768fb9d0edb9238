// The program quits while sounds still play: the audio service goes with the global scope, and
// nothing of it runs after (the sanitizers watch the end of the run).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dreeve/Program.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace dreeve::app {
namespace {

using ::testing::HasSubstr;

TEST(AudioRunTest, QuittingMidSoundEndsTheRunCleanly) {
  Log::SetConsoleEnabled(false);
  const dreeve::test::TempFolder dir("dreeve-quit-mid-sound");
  std::filesystem::create_directories(dir / "data");
  std::ofstream(dir / "data" / "Preferences.json")
      << R"({"PrivacyPolicyAcepted": {"int": 1}, "SoundEnable": {"int": 1}})";
  // With the consent given the level starts within a few frames, with its 1.5 s start sound; a
  // click adds a one-shot; the quit comes while both play.
  std::ofstream(dir / "script.json") << R"({"events": [
      {"at": 1.0, "click": "UIRoot/GameplayHUDScreen/WeaponButtons/GrenadeWeaponButton"},
      {"at": 1.05, "quit": true}]})";
  ProgramOptions options;
  options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
  options.data = (dir / "data").string();
  options.input = (dir / "script.json").string();
  options.seconds = 5;
  std::ostringstream out, err;
  EXPECT_EQ(app::Run(options, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_THAT(out.str(), HasSubstr("quit by script"));
  // With "SoundEnable" on, the sounds group is at 0 dB, and the music's stays off.
  EXPECT_THAT(out.str(), HasSubstr("dreeve: sound LevelStart: 1 play in Sounds at 0 dB\n"));
  EXPECT_THAT(out.str(), HasSubstr("dreeve: sound ButtonClick: 1 play in Sounds at 0 dB\n"));
  EXPECT_THAT(out.str(), HasSubstr("Master/Music -80 dB, Master/Sounds 0 dB"));
  // Both still play, beside the music source and the first enemy's idle loop: the pool grew once.
  EXPECT_THAT(out.str(), HasSubstr("dreeve: sound EnemyIdleLoop: 1 play in Sounds at 0 dB\n"));
  EXPECT_THAT(out.str(), HasSubstr("dreeve: audio source pool: 6 sources, 2 free\n")) << "both still played";
}

}  // namespace
}  // namespace dreeve::app
