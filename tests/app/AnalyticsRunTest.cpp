// dreeve with the analytics back end pointed at a server on this machine: what the server
// receives over a launch, what the summary says, where the token never goes, and that a post
// that hangs does not hold up the exit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/dreeve/Program.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/loopback/LoopbackServer.h"

namespace dreeve::app {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kToken = "fixture-token-9d27c";

class AnalyticsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::filesystem::copy(std::filesystem::path(DREEVE_SOURCE_DIR) / "content", dir / "content",
                          std::filesystem::copy_options::recursive);
    // Consent given already: the analytics service initialises in the first frames.
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "Preferences.json") << R"({"PrivacyPolicyAcepted": {"int": 1}})";
    // The focus leaves and comes back once: "SESSION_END", then a second "SESSION_OPEN".
    std::ofstream(dir / "input.json") << R"({"events": [{"at": 0.5, "focus": false}, {"at": 1.0, "focus": true},
                                                       {"at": 2.0, "quit": true}]})";
  }

  /// The fixture's analytics template, its staging environment on `baseUrl`.
  void PointAt(const std::string& baseUrl) {
    std::string text =
        *Files::ReadAllText(std::filesystem::path(DREEVE_SOURCE_DIR) / "tests/fixtures/analytics/AnalyticService.json");
    const std::string placeholder = "@BASE_URL@";
    text.replace(text.find(placeholder), placeholder.size(), baseUrl);
    std::ofstream(dir / "content" / "templates" / "AnalyticService.json") << text;
  }

  /// Runs dreeve; `realtime` paces it, so that answers arrive before the scripted quit.
  std::string Launch(bool realtime, double* seconds = nullptr) {
    ProgramOptions options;
    options.content = (dir / "content").string();
    options.data = (dir / "data").string();
    options.input = (dir / "input.json").string();
    options.seconds = 3;
    options.realtime = realtime;
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app::Run(options, out, err), 0) << err.str() << out.str();
    if (seconds != nullptr) *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    errors += err.str();
    return out.str();
  }

  /// Every file the run left in the data folder holds no token.
  void ExpectNoTokenInTheDataFolder() {
    int files = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(dir / "data")) {
      if (!file.is_regular_file()) continue;
      ++files;
      EXPECT_THAT(*Files::ReadAllText(file.path()), Not(HasSubstr(kToken))) << file.path();
    }
    EXPECT_GE(files, 2) << "the profile and the preferences at least";
  }

  dreeve::test::TempFolder dir{"dreeve-analytics-run"};
  std::string errors;
};

TEST_F(AnalyticsRunTest, TheBackEndReceivesTheProfileEventAndTheSessionEventsOfALaunch) {
  dreeve::test::LoopbackServer server;
  ASSERT_TRUE(server.Running());
  PointAt(server.BaseUrl());
  const std::string out = Launch(/*realtime=*/true);

  std::multimap<std::string, std::string> received;  // event name -> session index ("" for none)
  for (const auto& request : server.Requests()) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/events");
    EXPECT_EQ(request.Header("Authorization"), std::string("Bearer ") + kToken);
    const auto body = nlohmann::json::parse(request.body);
    const auto& value = body["value"];
    received.emplace(body["event_name"], value.contains("session_index") ? value["session_index"] : "");
  }
  EXPECT_EQ(received,
            (std::multimap<std::string, std::string>{
                {"PERMANENT_PROFILE", ""}, {"SESSION_OPEN", "1"}, {"SESSION_END", "1"}, {"SESSION_OPEN", "2"}}));
  EXPECT_THAT(out, HasSubstr("dreeve: analytics StrovaAnalyticsModule initialised=true events=3 posts started=4 "
                             "answered=OK:4 failed=0"));
  EXPECT_THAT(out, HasSubstr("dreeve: analytics AttributionModule initialised=true events=3 sdk: "
                             "SESSION_OPEN(session_index=1) SESSION_END(session_index=1) "
                             "SESSION_OPEN(session_index=2)"));
  EXPECT_THAT(out, HasSubstr("dreeve: analytics SocialModule initialised=true events=0 activations=1"));
}

TEST_F(AnalyticsRunTest, AfterRunsWithFailuresTheTokenIsInNoLogLineOutputOrFile) {
  LogCapture log;
  std::string out;
  {
    dreeve::test::LoopbackServer server;
    ASSERT_TRUE(server.Running());
    server.AnswerWith(500);
    PointAt(server.BaseUrl());
    out += Launch(/*realtime=*/true);
  }
  {
    dreeve::test::RefusedPort refused;
    PointAt(refused.BaseUrl());
    out += Launch(/*realtime=*/true);
  }
  EXPECT_THAT(out, HasSubstr("answered=InternalServerError:4 failed=0"));
  EXPECT_THAT(out, HasSubstr("answered=none failed=4"));
  EXPECT_EQ(log.Count(LogLevel::Error, "[StrovaAnalytics]: Sending event failed. Code: InternalServerError. Json: "),
            4);
  EXPECT_EQ(log.Count(LogLevel::Error, "[StrovaAnalytics]: Sending event failed: Couldn't connect"), 4);
  for (const LogEntry& entry : log.Entries()) EXPECT_THAT(entry.message, Not(HasSubstr(kToken)));
  EXPECT_THAT(out, Not(HasSubstr(kToken)));
  EXPECT_THAT(errors, Not(HasSubstr(kToken)));
  ExpectNoTokenInTheDataFolder();
}

TEST_F(AnalyticsRunTest, APostThatHangsDoesNotHoldUpTheExit) {
  double answered = 0, hanging = 0;
  {
    dreeve::test::LoopbackServer server;
    ASSERT_TRUE(server.Running());
    PointAt(server.BaseUrl());
    (void)Launch(/*realtime=*/false, &answered);
  }
  dreeve::test::SilentPort silent;
  PointAt(silent.BaseUrl());
  const std::string out = Launch(/*realtime=*/false, &hanging);
  // Every post was still waiting for its answer at the end (the timeout is 15 s).
  EXPECT_THAT(out, HasSubstr("posts started=4 answered=none failed=0"));
  EXPECT_LT(hanging - answered, 1.0) << "the run with hanging posts took " << hanging << " s, the other " << answered
                                     << " s";
}

}  // namespace
}  // namespace dreeve::app
