// The fight of scripts/play as its status lines and summary show it: enemies spawn and wander out
// of reach while the player mines, builds and digs, then the player walks to them, they chase and
// hit it, the three weapons and the turret hit and kill, the dead fall and go, the player survives
// and regenerates, the restart clears the level and spawning starts again; no error; and a seed
// repeats the run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/dreeve/Program.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace dreeve::app {
namespace {

using ::testing::HasSubstr;

/// One status line's fight: the second, hit points and the combat fields.
struct Second {
  int t = 0;
  int hp = -1;
  int enemies = 0, dead = 0, shots = 0, kills = 0;
};

std::vector<Second> Seconds(const std::string& out) {
  std::vector<Second> seconds;
  const std::regex fight(R"(^t=(\d+)s .* enemies=(\d+) dead=(\d+) shots=(\d+) kills=(\d+)( .*)?$)");
  const std::regex hp(R"( hp=(\d+) )");
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, fight)) continue;
    Second s;
    s.t = std::stoi(match[1]);
    s.enemies = std::stoi(match[2]);
    s.dead = std::stoi(match[3]);
    s.shots = std::stoi(match[4]);
    s.kills = std::stoi(match[5]);
    if (std::smatch points; std::regex_search(line, points, hp)) s.hp = std::stoi(points[1]);
    seconds.push_back(s);
  }
  return seconds;
}

/// The plays of one sound in the summary ("dreeve: sound <key>: N plays ...").
int Plays(const std::string& out, const std::string& key) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex("dreeve: sound " + key + R"(: (\d+) play)"))) return 0;
  return std::stoi(match[1]);
}

/// The numbers of a summary line "dreeve: projectile <kind>: N shots, M hits, K kills".
struct Tally {
  int shots = 0, hits = 0, kills = 0;
};
Tally Projectiles(const std::string& out, const std::string& kind) {
  std::smatch match;
  const std::regex line("dreeve: projectile " + kind + R"(: (\d+) shots, (\d+) hits, (\d+) kills\n)");
  if (!std::regex_search(out, match, line)) return {};
  return {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
}

class CombatPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    options.content = std::string(DREEVE_SOURCE_DIR) + "/content";
    options.input = std::string(DREEVE_SOURCE_DIR) + "/scripts/play-input.json";
    options.seconds = 80;  // as scripts/play runs it, with its default seed
  }
  std::string Launch(const std::string& data) {
    options.data = (dir / data).string();
    std::ostringstream out, err;
    LogCapture log;
    EXPECT_EQ(app::Run(options, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    for (const LogEntry& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
    return out.str();
  }

  dreeve::test::TempFolder dir{"dreeve-combat-play"};
  ProgramOptions options;
};

TEST_F(CombatPlayTest, ThePlayScriptsFightAndTheRestartThatClearsIt) {
  const std::string out = Launch("data");
  const std::vector<Second> seconds = Seconds(out);
  ASSERT_GE(seconds.size(), 77u) << out;
  std::map<int, Second> at;
  for (const Second& s : seconds) at[s.t] = s;

  EXPECT_GE(at[5].enemies, 2) << "enemies spawned by 5 s";
  // While the player mines, builds and digs (up to 53 s) no enemy reaches it.
  for (int t = 2; t <= 53; ++t) EXPECT_EQ(at[t].hp, 100) << "at " << t << " s";

  // The fight, from 53 s to the restart at 67 s: the player walks to the spawner with the stake
  // gun, switches to the simple gun at 57.5 s and to the grenades at 59.5 s; all ten enemies the
  // spawner makes are down by then.
  int lowestHp = 100, mostDead = 0;
  for (int t = 54; t <= 67; ++t) {
    if (at[t].hp >= 0) lowestHp = std::min(lowestHp, at[t].hp);
    mostDead = std::max(mostDead, at[t].dead);
  }
  EXPECT_LT(lowestHp, 100) << "no enemy hit the player";
  EXPECT_GT(lowestHp, 0) << "the player did not survive the fight";
  EXPECT_GT(at[57].kills, at[53].kills) << "nobody was killed while the stake gun was held";
  EXPECT_GE(Projectiles(out, "StakegunProjectile").kills, 1) << "the stake gun killed nobody";
  EXPECT_GE(Projectiles(out, "GrenadeProjectile").kills, 1) << "the grenades killed nobody";
  EXPECT_EQ(at[62].enemies, 0);
  EXPECT_GE(mostDead, 1) << "no ragdoll lay on the ground";
  EXPECT_LT(at[67].dead, mostDead) << "the ragdolls did not go after their lifetime";
  // Out of the fight, the hit points come back before the restart.
  EXPECT_EQ(at[67].hp, 100) << "the player did not regenerate";

  // The restart at 67 s: the old enemies are gone, the new level spawns again.
  EXPECT_EQ(at[68].dead, 0);
  EXPECT_LE(at[68].enemies, 1);
  EXPECT_GT(at[77].enemies, at[68].enemies) << "spawning did not start again";

  // Every weapon hit, and the turret fired volleys. The turret fires straight projectiles too, at
  // most one per shot sound, so straight hits beyond its shots are the player's simple gun's.
  EXPECT_GE(Projectiles(out, "StakegunProjectile").hits, 1);
  EXPECT_GE(Projectiles(out, "GrenadeProjectile").hits, 1);
  EXPECT_GT(Projectiles(out, "Projectile").hits, Plays(out, "TurretShot")) << "the simple gun hit nobody";
  std::smatch volleys;
  ASSERT_TRUE(std::regex_search(
      out, volleys, std::regex(R"(dreeve: combat: (\d+) spawns, (\d+) kills, (\d+) shots, (\d+) turret volleys)")));
  EXPECT_GE(std::stoi(volleys[4]), 1);
  // The summary counts to the quit at 77.5 s, the last status line stands at 77 s, and one of the
  // new level's enemies falls in between.
  EXPECT_EQ(at[77].kills, 10);
  EXPECT_EQ(std::stoi(volleys[2]), 11);
}

TEST_F(CombatPlayTest, TwoRunsOfOneSeedPlayTheSameFight) {
  options.seconds = 68;  // through the fight and the restart
  // Wall-clock times and the chests' ids (new GUIDs) differ from run to run; nothing else may.
  const auto withoutTimes = [](const std::string& out) {
    return std::regex_replace(std::regex_replace(out, std::regex(R"(\d+ ms)"), "_ ms"), std::regex("Chest_[0-9a-f-]+"),
                              "Chest_<id>");
  };
  const std::string first = withoutTimes(Launch("first"));
  const std::string second = withoutTimes(Launch("second"));
  EXPECT_THAT(first, HasSubstr("dreeve: combat: "));
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace dreeve::app
