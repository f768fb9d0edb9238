// The HTTP module against a server on this machine: what a post holds, the profile event, the
// two environments, the outcomes and what the log says of them, and where the token never goes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "game/analytics/GUIDAsUserIdProvider.h"
#include "game/analytics/PermanentProfileEventsFactory.h"
#include "game/analytics/PlayerProfile.h"
#include "game/analytics/StrovaAnalyticsModule.h"
#include "tests/analytics/HttpModuleTestSupport.h"

namespace AnalyticsTest {
namespace {

using namespace std::chrono_literals;
using namespace TolvarGames::Analytics;
using dreeve::LogLevel;
using dreeve::test::LoopbackServer;
using ::testing::HasSubstr;
using ::testing::Not;

// The leak checks search for this text in log lines, addresses, error texts and saved files. It
// must stay unlike anything else the program writes, so that a match can only mean the token
// itself.
constexpr const char* kToken = "tok-5f1e-never-shown";

// The three texts are pasted in without escaping, so callers must pass what is valid inside a JSON
// string. The line-break case relies on this: its C++ literal holds a backslash and an n, which
// the JSON parser turns into a real line break.
std::string Environment(const std::string& mainUrl, const std::string& postUrl, const std::string& token) {
  return R"({"mainUrl": ")" + mainUrl + R"(", "postUrl": ")" + postUrl + R"(", "token": ")" + token + R"("})";
}

/// Posts that have ended, whichever way.
int Ended(const StrovaPostCounts& posts) {
  int ended = posts.failed + posts.aborted;
  // A status is listed once with its count, so the counts are summed instead of the entries: one
  // entry of InternalServerError with count 3 adds 3.
  for (const auto& [status, count] : posts.answered) ended += count;
  return ended;
}

/// The members of a JSON object in the order they were written.
std::vector<std::string> Keys(const nlohmann::ordered_json& json) {
  // Works only with ordered_json. The plain json type sorts its keys, and the order checks would
  // then prove nothing.
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  return keys;
}

// Tests here write a template, build it, initialise the aggregator and then send events. The
// recorder stands behind the HTTP module, so an event that reached it shows that the HTTP module
// neither blocked nor threw. A test that builds several templates destroys the root and drops the
// container before the next round.
class HttpModuleTest : public ModulesFixture {
 protected:
  /// The template with the HTTP module first and a recording module after it.
  void HttpTemplate(const std::string& staging, const std::string& sandbox = Environment("", "", ""),
                    bool useSandbox = false, bool additionalLog = false, bool sendCustomEvents = true) {
    // The first flag is wrapped in std::string because two character pointers cannot be added.
    // After that, the left side of every + is already a string.
    const std::string http =
        R"({"type": "StrovaAnalyticsModule", "SendCustomEvents": )" + std::string(sendCustomEvents ? "true" : "false") +
        R"(, "useSandbox": )" + (useSandbox ? "true" : "false") + R"(, "additionalLog": )" +
        (additionalLog ? "true" : "false") + R"(, "staging": )" + staging + R"(, "sandbox": )" + sandbox + "}";
    // The order of these two references matters: the tests read the recorder's count as proof that
    // delivery went on past the HTTP module.
    WriteTemplate(R"({"ref": "#StrovaAnalyticsModule"}, {"ref": "Recorder#RecordingModule"})", http,
                  R"({"name": "Recorder", "components": [{"type": "RecordingModule", "SendCustomEvents": true}]})");
  }
  // Looks the module up anew on each call and dereferences the result, so it needs a live root:
  // call it only between building the template and destroying it.
  StrovaAnalyticsModule& Http() { return *Find<StrovaAnalyticsModule>(); }

  /// The requests the server received, by event name.
  std::vector<nlohmann::ordered_json> Bodies(const LoopbackServer& server) {
    // A body that is not valid JSON makes parse throw, which fails the test. Parsing into
    // ordered_json keeps the member order that Keys reads.
    std::vector<nlohmann::ordered_json> bodies;
    for (const auto& request : server.Requests()) bodies.push_back(nlohmann::ordered_json::parse(request.body));
    return bodies;
  }
  // Looks events up by name because separate posts may arrive in any order. The pointer leads into
  // the given vector, so callers keep the vector in a local variable; a name that occurs twice
  // gives the first match.
  static const nlohmann::ordered_json* Named(const std::vector<nlohmann::ordered_json>& bodies,
                                             const std::string& name) {
    for (const auto& body : bodies)
      if (body["event_name"] == name) return &body;
    return nullptr;
  }
};

TEST_F(HttpModuleTest, EachEventIsOnePostToTheResolvedAddressWithTheHeadersAndTheFourMembers) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  HttpTemplate(Environment(server.BaseUrl() + "api/v1/", "events", kToken));
  AnalyticAggregator& aggregator = Make();
  // Session index and clock are set before the initialisation, since the first post leaves during
  // it and the checks below expect exactly these values as strings.
  profile.sessionIndex = 3;
  nowMicroseconds = 1'766'800'000'123'456;
  InitializeNow(aggregator);
  ASSERT_TRUE(Http().IsInitialized());
  EXPECT_EQ(Http().PostAddress()->Text(), server.BaseUrl() + "api/v1/events");

  aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
  aggregator.SendCustomEvent("LEVEL_UP",
                             std::make_shared<EventParameters>(EventParameters{{"level", "3"}, {"tile", "7"}}));
  // Three, not two: the module's own profile event goes out beside the two events sent here.
  ASSERT_TRUE(server.WaitForRequests(3, 5s));

  for (const auto& request : server.Requests()) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/events");
    EXPECT_EQ(request.Header("Accept"), "application/json");
    EXPECT_EQ(request.Header("Authorization"), std::string("Bearer ") + kToken);
    EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.body.find('\n'), std::string::npos) << "a release build writes no line break";
    // Searches the whole body, values included, so no parameter sent in this test may contain a
    // colon followed by a space.
    EXPECT_EQ(request.body.find(": "), std::string::npos) << request.body;
  }
  const auto bodies = Bodies(server);
  const auto* open = Named(bodies, "SESSION_OPEN");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(Keys(*open), (std::vector<std::string>{"event_name", "user_id", "event_time", "value"}));
  EXPECT_EQ((*open)["user_id"], "user-1");
  EXPECT_EQ((*open)["event_time"], "1766800000123456");
  // This event was sent with null parameters, yet its value is an object: the session index is
  // added even when there is nothing to add it to.
  EXPECT_EQ((*open)["value"], nlohmann::ordered_json({{"session_index", "3"}}));

  // The event's own parameters first, then the session index the header added after them.
  const auto* level = Named(bodies, "LEVEL_UP");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Keys((*level)["value"]), (std::vector<std::string>{"level", "tile", "session_index"}));
  EXPECT_EQ((*level)["value"]["tile"], "7");
  // Two although three posts went out: the profile event is made by the module itself and does not
  // count as received.
  EXPECT_EQ(Http().ReceivedEventCount(), 2);
  // The other modules got the same events without waiting for any answer.
  EXPECT_EQ(Find<RecordingModule>()->received.size(), 2u);
}

TEST_F(HttpModuleTest, OneProfileEventPerLaunchStartedBeforeTheQueuedEventsWhateverTheFlag) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  HttpTemplate(Environment(server.BaseUrl(), "e", kToken), Environment("", "", ""), false, false,
               /*sendCustomEvents=*/true);
  AnalyticAggregator& aggregator = Make();
  // Language, user id and register date are filled in before the initialisation, because the
  // profile event reads them at that moment.
  engine->Info().systemLanguage = "German";
  profile.userId = "user-9";
  profile.registerDate = 1'766'000'000'123;
  aggregator.SendCustomEvent("SESSION_OPEN", nullptr);  // queued: consent not given yet
  InitializeNow(aggregator);
  Http().Initialize(profile).GetResult();  // a second call does nothing
  ASSERT_TRUE(server.WaitForRequests(2, 5s));

  // The order is read where the posts are handed to the client, not at the server: posts under way
  // together may reach the server in either order.
  const auto handed = recorder.Bodies();
  // Must stop the test on failure, as the next lines index both entries.
  ASSERT_EQ(handed.size(), 2u);
  const auto profileEvent = nlohmann::ordered_json::parse(handed[0]);
  EXPECT_EQ(profileEvent["event_name"], "PERMANENT_PROFILE");
  EXPECT_EQ(nlohmann::ordered_json::parse(handed[1])["event_name"], "SESSION_OPEN");
  EXPECT_EQ(profileEvent["user_id"], "user-9");
  EXPECT_EQ(profileEvent["event_time"], std::to_string(nowMicroseconds));
  EXPECT_EQ(Keys(profileEvent["value"]),
            (std::vector<std::string>{"platform", "version_name", "advertising_id", "app_name", "register_date",
                                      "device_language", "advertiser_tracking_enabled"}));
  EXPECT_EQ(profileEvent["value"]["platform"], "LinuxPlayer");
  EXPECT_EQ(profileEvent["value"]["version_name"], "0.1.0");
  EXPECT_EQ(profileEvent["value"]["app_name"], "Dreeve");
  EXPECT_EQ(profileEvent["value"]["register_date"], "1766000000123");
  EXPECT_EQ(profileEvent["value"]["device_language"], "German");
  // No advertising id on this platform: an empty id and "False".
  EXPECT_EQ(profileEvent["value"]["advertising_id"], "");
  EXPECT_EQ(profileEvent["value"]["advertiser_tracking_enabled"], "False");
  // The second Initialize above did not ask for the id again.
  EXPECT_EQ(advertisingIdClient.QueryCount(), 1);

  // An extra post cannot be waited for, so a short pause gives one the time to show up before the
  // count is checked. The other tests that expect silence do the same.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.RequestCount(), 2u) << "one profile event per launch";
}

TEST_F(HttpModuleTest, TheProfileEventCarriesAnObtainedIdAndAKnownLanguageOnly) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  // Without SendCustomEvents the module still sends its own profile event, and nothing else.
  HttpTemplate(Environment(server.BaseUrl(), "e", kToken), Environment("", "", ""), false, false,
               /*sendCustomEvents=*/false);
  // Replaced before the initialisation, which is when the id is asked for.
  advertisingIdClient = LocalAdvertisingIdClient("38400000-8cf0-11bd-b23e-10b96e40000d");
  // A name outside the known languages, so the event must carry "Unknown" instead of passing the
  // text on.
  engine->Info().systemLanguage = "Klingon";
  AnalyticAggregator& aggregator = Make();
  InitializeNow(aggregator);
  aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
  ASSERT_TRUE(server.WaitForRequests(1, 5s));
  std::this_thread::sleep_for(50ms);
  ASSERT_EQ(server.RequestCount(), 1u);
  // A copy on purpose: Bodies returns a temporary vector, and a reference into it would dangle
  // after this statement.
  const auto value = Bodies(server)[0]["value"];
  EXPECT_EQ(value["advertising_id"], "38400000-8cf0-11bd-b23e-10b96e40000d");
  EXPECT_EQ(value["advertiser_tracking_enabled"], "True");
  EXPECT_EQ(value["device_language"], "Unknown");
  // Known names come back unchanged. These are samples, among them two names made of joined words;
  // the empty name below counts as unknown.
  for (const char* known : {"English", "SerboCroatian", "ChineseTraditional", "Hungarian"})
    EXPECT_EQ(PermanentProfileEventsFactory::DeviceLanguage(known), known);
  EXPECT_EQ(PermanentProfileEventsFactory::DeviceLanguage(""), "Unknown");
}

TEST_F(HttpModuleTest, AParameterThatIsNotUtf8StillGoesOutWithAReplacementCharacter) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  HttpTemplate(Environment(server.BaseUrl(), "e", kToken));
  AnalyticAggregator& aggregator = Make();
  InitializeNow(aggregator);
  // A stray byte would make the JSON writer throw inside the aggregator's delivery loop.
  EXPECT_NO_THROW(
      aggregator.SendCustomEvent("RENAMED", std::make_shared<EventParameters>(EventParameters{{"name", "Caf\xe9"}})));
  EXPECT_EQ(Find<RecordingModule>()->received.size(), 1u) << "the module after it still got the event";
  ASSERT_TRUE(server.WaitForRequests(2, 5s));
  const auto bodies = Bodies(server);
  const auto* renamed = Named(bodies, "RENAMED");
  ASSERT_NE(renamed, nullptr);
  // The byte E9 opens a three-byte UTF-8 sequence, but the text ends there. It is replaced by EF
  // BF BD, the UTF-8 form of U+FFFD, and the three letters before it survive.
  EXPECT_EQ((*renamed)["value"]["name"], "Caf\xef\xbf\xbd");
}

TEST_F(HttpModuleTest, OnceTheClientIsGoneNothingIsPosted) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  HttpTemplate(Environment(server.BaseUrl(), "e", kToken));
  // Built by hand and not through Make(), because the container must hold a client that this test
  // owns and can destroy while the module lives on.
  root = dreeve::ContentCatalog::Current().Instantiate(templateKey);
  auto ownClient = std::make_unique<dreeve::HttpClient>();
  dreeve::ContainerBuilder builder;
  builder.RegisterInstance<IAdIdProvider>(adIdProvider);
  builder.RegisterInstance<dreeve::IHttpClient>(*ownClient);
  container = builder.Build();
  // Injection has to come before the initialisation, which already posts the profile event through
  // the injected client.
  container->InjectGameObject(*root);
  AnalyticAggregator& aggregator = *root->GetComponent<AnalyticAggregator>();
  InitializeNow(aggregator);
  // Lets the profile post arrive before the client is destroyed, so that the count of one below
  // does not depend on timing.
  ASSERT_TRUE(server.WaitForRequests(1, 5s));

  ownClient.reset();  // the scope that owned it went first
  aggregator.SendCustomEvent("SESSION_END", nullptr);
  // Only SESSION_END was sent, and it still counts as received. The started count stays at 1, so
  // the module took the event and dropped it before posting.
  EXPECT_EQ(Http().ReceivedEventCount(), 1);
  EXPECT_EQ(Http().PostCounts().started, 1) << "only the profile event went out";
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpModuleTest, ADevelopmentBuildIndentsTheJsonByTwoSpaces) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  HttpTemplate(Environment(server.BaseUrl(), "e", kToken));
  // Set before anything is sent, as the loop below checks the profile event's layout too.
  engine->Info().isDebugBuild = true;
  AnalyticAggregator& aggregator = Make();
  InitializeNow(aggregator);
  aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
  ASSERT_TRUE(server.WaitForRequests(2, 5s));
  for (const auto& request : server.Requests()) {
    const auto json = nlohmann::ordered_json::parse(request.body);
    // Parsing and writing again gives the same text only if the whole body has the two-space
    // layout. This needs ordered_json, since sorted keys would change the text.
    EXPECT_EQ(request.body, json.dump(2)) << request.body;
    // Spells the layout out, as the comparison above only says that the body equals what the
    // library itself writes.
    EXPECT_THAT(request.body, HasSubstr("{\n  \"event_name\": "));
    EXPECT_THAT(request.body, HasSubstr("\n  \"value\": {\n    \""));
  }
}

TEST_F(HttpModuleTest, AnswersAreLoggedByStatusNameOnlyWithAdditionalLog) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  // Both rounds share one server, whose request count keeps growing. The wait for the profile
  // event therefore counts from the number reached before the round.
  for (const bool additionalLog : {true, false}) {
    SCOPED_TRACE(additionalLog ? "additionalLog" : "quiet");
    dreeve::LogCapture log;
    HttpTemplate(Environment(server.BaseUrl(), "e", kToken), Environment("", "", ""), false, additionalLog);
    AnalyticAggregator& aggregator = Make();
    const std::size_t before = server.RequestCount();
    // The round before left the server answering 500, so the status is set back before the profile
    // event goes out.
    server.AnswerWith(200);
    InitializeNow(aggregator);  // the profile event: answered OK
    ASSERT_TRUE(server.WaitForRequests(before + 1, 5s));
    // Waits until the answer is counted, not just until the request has arrived. Changing the
    // status earlier could give the profile event the 404 meant for the next one.
    ASSERT_TRUE(dreeve::test::WaitFor([&] { return Http().PostCounts().answered.size() == 1; }, 5s));
    // One post at a time, each with a status not seen before, so the number of entries in answered
    // grows from 1 to 2 to 3 and tells when the answer is in.
    for (const int status : {404, 500}) {
      server.AnswerWith(status);
      aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
      ASSERT_TRUE(
          dreeve::test::WaitFor([&] { return Http().PostCounts().answered.size() == (status == 404 ? 2u : 3u); }, 5s));
    }
    const StrovaPostCounts posts = Http().PostCounts();
    EXPECT_EQ(posts.started, 3);
    EXPECT_EQ(posts.failed, 0);
    // Compares the entries in order as well, which works because the answers came in one after the
    // other.
    EXPECT_EQ(posts.answered,
              (std::vector<std::pair<std::string, int>>{{"OK", 1}, {"NotFound", 1}, {"InternalServerError", 1}}));
    if (additionalLog) {
      // Success is logged as information and a refusal by the server as an error. The searched
      // text stops inside the JSON, so the rest of the body may vary.
      EXPECT_EQ(log.Count(LogLevel::Info,
                          "[StrovaAnalytics]: Event successfully send. Json: {\"event_name\":"
                          "\"PERMANENT_PROFILE\""),
                1);
      EXPECT_EQ(log.Count(LogLevel::Error,
                          "[StrovaAnalytics]: Sending event failed. Code: NotFound. Json: "
                          "{\"event_name\":\"SESSION_OPEN\""),
                1);
      EXPECT_EQ(log.Count(LogLevel::Error,
                          "[StrovaAnalytics]: Sending event failed. Code: InternalServerError. "
                          "Json: {\"event_name\":\"SESSION_OPEN\""),
                1);
    } else {
      EXPECT_FALSE(log.Contains("[StrovaAnalytics]")) << "without additionalLog answers are not logged";
    }
    // The components still hold what the container injected, so they go first and the container
    // after them.
    dreeve::DestroyImmediate(root);
    container.reset();
  }
}

TEST_F(HttpModuleTest, PostsWithoutAnAnswerAreLoggedOnceWithTheTransportErrorAndHoldNothingUp) {
  dreeve::test::RefusedPort refused;
  dreeve::test::SilentPort silent;
  // One row per way to get no answer, with the piece of the transport error that the log must
  // contain.
  struct Case {
    std::string name, url, error;
    bool outForAWhile;  // a refused post may fail before the first frame; a silent one waits out its timeout
  };
  const Case cases[] = {{"refused", refused.BaseUrl(), "connect", false},
                        {"never answers", silent.BaseUrl(), "timed out", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dreeve::LogCapture log;
    HttpTemplate(Environment(c.url, "e", kToken));  // additionalLog off: transport errors are logged anyway
    AnalyticAggregator& aggregator = Make();
    // Sent before the initialisation, so it waits in the queue and goes out together with the
    // profile event.
    aggregator.SendCustomEvent("SESSION_OPEN", nullptr);

    // Started before the initialisation so that the limit also covers the profile post and the
    // queued event.
    const auto start = std::chrono::steady_clock::now();
    InitializeNow(aggregator);
    aggregator.SendCustomEvent("SESSION_END", nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms) << "posting never waits for the network";
    // Nothing was held back: the module after it has the queued and the new event already.
    EXPECT_EQ(Find<RecordingModule>()->received.size(), 2u);
    EXPECT_EQ(aggregator.QueuedEventCount(), 0u);

    // Frames run on while the posts are out.
    int frames = 0;
    // The condition itself advances the frames, so the game keeps running for as long as the posts
    // are out. Three failures are expected: the profile event, the queued event and the new one.
    ASSERT_TRUE(dreeve::test::WaitFor(
        [&] {
          Step(1.f / 60.f);
          ++frames;
          return Http().PostCounts().failed == 3;
        },
        3s));
    if (c.outForAWhile) {
      EXPECT_GT(frames, 1);
    }
    // The clock has been running since before the first post, so the 2 seconds cover the three
    // posts together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "each post ends within its timeout";
    // Exactly three, one line per post: a failure logged twice would break the count as surely as
    // a missing one.
    EXPECT_EQ(log.Count(LogLevel::Error, "[StrovaAnalytics]: Sending event failed: "), 3);
    EXPECT_EQ(log.Count(LogLevel::Error, c.error), 3);
    EXPECT_FALSE(log.Contains(kToken));
    dreeve::DestroyImmediate(root);
    container.reset();
  }
}

TEST_F(HttpModuleTest, TheEnvironmentIsChosenByTheFlagAndAnIncompleteOneStaysSilent) {
  LoopbackServer sandbox, staging;
  ASSERT_TRUE(sandbox.Running() && staging.Running());
  const std::string none = Environment("", "", "");
  // A null expected server means that the module must stay inactive and send nothing to either
  // address.
  struct Case {
    std::string name;
    bool useSandbox;
    std::string sandboxData, stagingData;
    const LoopbackServer* expected;
  };
  const std::vector<Case> cases = {
      {"sandbox chosen and complete", true, Environment(sandbox.BaseUrl(), "e", kToken), none, &sandbox},
      {"staging chosen but empty", false, Environment(sandbox.BaseUrl(), "e", kToken), none, nullptr},
      {"staging chosen and complete", false, none, Environment(staging.BaseUrl(), "e", kToken), &staging},
      {"sandbox chosen but empty", true, none, Environment(staging.BaseUrl(), "e", kToken), nullptr},
      {"no token", false, none, Environment(staging.BaseUrl(), "e", ""), nullptr},
      {"no post address", false, none, Environment(staging.BaseUrl(), "", kToken), nullptr},
      {"no base address", false, none, Environment("", "e", kToken), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dreeve::LogCapture log;
    // Adds up both servers because two rows fill in the environment that is not chosen. Falling
    // back to it would show up as a request there.
    const std::size_t before = sandbox.RequestCount() + staging.RequestCount();
    HttpTemplate(c.stagingData, c.sandboxData, c.useSandbox);
    AnalyticAggregator& aggregator = Make();
    InitializeNow(aggregator);
    aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
    EXPECT_EQ(Http().IsInitialized(), c.expected != nullptr);
    if (c.expected != nullptr) {
      // The plain number 2, for the profile event and SESSION_OPEN, is enough since each server is
      // the expected one in a single row.
      EXPECT_TRUE(c.expected->WaitForRequests(2, 5s));
    } else {
      std::this_thread::sleep_for(30ms);
      EXPECT_EQ(sandbox.RequestCount() + staging.RequestCount(), before) << "an inactive module sends nothing";
      EXPECT_FALSE(log.Contains("[StrovaAnalytics]")) << "and logs nothing";
      // An inactive module does not even count the event it was handed.
      EXPECT_EQ(Http().ReceivedEventCount(), 0);
      EXPECT_EQ(Http().PostCounts().started, 0);
    }
    EXPECT_TRUE(aggregator.IsInitialized()) << "an inactive module holds nobody up";
    dreeve::DestroyImmediate(root);
    container.reset();
  }
  // Checked over the whole table: each server saw the two posts of its own row, and no other row
  // added to them.
  EXPECT_EQ(sandbox.RequestCount(), 2u);
  EXPECT_EQ(staging.RequestCount(), 2u);
}

TEST_F(HttpModuleTest, BadAddressesAreContentErrorsNamingTheFieldAndFailTheInitialisationIfSetInCode) {
  struct Case {
    std::string name, environment, path, message;
  };
  const Case cases[] = {
      {"relative base", Environment("analytics.example.com/api", "e", kToken), "staging.mainUrl",
       "not an absolute http or https address"},
      {"other scheme", Environment("ftp://analytics.example.com/", "e", kToken), "staging.mainUrl",
       "not an absolute http or https address"},
      {"post elsewhere", Environment("https://analytics.example.com/", "ftp://other/e", kToken), "staging.postUrl",
       "not an address to post to"},
      {"token with a line break", Environment("https://analytics.example.com/", "e", "tok\\nX-Evil: 1"),
       "staging.token", "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTemplate(c.environment);
    try {
      dreeve::ContentCatalog::Current().Instantiate(templateKey);
      // Reached only if nothing was thrown. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << "the template loaded";
    } catch (const dreeve::ContentError& error) {
      const std::string text = error.what();
      EXPECT_THAT(text, HasSubstr(templateKey + ".json"));
      EXPECT_THAT(text, HasSubstr(c.path));
      EXPECT_THAT(text, HasSubstr(c.message));
      // An error text may name the field but not quote the token. The next check covers the token
      // with the line break, which is not kToken.
      EXPECT_THAT(text, Not(HasSubstr(kToken)));
      EXPECT_THAT(text, Not(HasSubstr("X-Evil")));
    }
  }

  // Set in code, past the content check: the initialisation fails and the module stays inactive.
  HttpTemplate(Environment("", "", ""));
  AnalyticAggregator& aggregator = Make();
  // Set after the template has loaded with empty addresses and before the initialisation reads
  // them.
  Http().staging = StrovaAnalyticsEnvironmentData{"relative/base", "e", kToken};
  // Calls Initialize directly to look at the task: the failure must be stored in it at once, and
  // GetResult then throws it.
  auto task = aggregator.Initialize(profile);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.GetResult(), std::invalid_argument);
  EXPECT_FALSE(Http().IsInitialized());
  // Unlike an incomplete environment, which leaves the aggregator initialised, a bad address fails
  // the aggregator's initialisation too.
  EXPECT_FALSE(aggregator.IsInitialized());
}

TEST_F(HttpModuleTest, TheTokenIsInNoLogLineAddressOrFileAfterARunOfFailures) {
  LoopbackServer server;
  dreeve::test::RefusedPort refused;
  ASSERT_TRUE(server.Running());
  dreeve::LogCapture log;
  GUIDAsUserIdProvider userIds;
  PlayerProfile savedProfile(userIds);  // a real profile file in the data folder
  // The first round ends in error answers and the second in refused connections, so both kinds of
  // failure message are searched for the token.
  for (const std::string& base : {server.BaseUrl(), refused.BaseUrl()}) {
    HttpTemplate(Environment(base, "e", kToken), Environment("", "", ""), false, /*additionalLog=*/true);
    AnalyticAggregator& aggregator = Make();
    server.AnswerWith(500);
    auto task = aggregator.Initialize(savedProfile);
    ASSERT_TRUE(task.IsCompleted());
    savedProfile.StartNewSession();
    aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
    // No wait before the switch: whether a post gets 500 or 404, it is a failure, and that is
    // enough here.
    server.AnswerWith(404);
    aggregator.SendCustomEvent("SESSION_END", nullptr);
    // Counts ended posts of either kind, since one round fills answered and the other failed.
    // Three are the profile event and the two events above.
    ASSERT_TRUE(dreeve::test::WaitFor([&] { return Ended(Http().PostCounts()) == 3; }, 5s));
    EXPECT_THAT(Http().PostAddress()->Text(), Not(HasSubstr(kToken)));
    for (const std::string& url : recorder.Urls()) EXPECT_THAT(url, Not(HasSubstr(kToken)));
    dreeve::DestroyImmediate(root);
    container.reset();
  }
  // Two rounds of three failed posts give at least 6 error lines, so the search below has real
  // messages to look through.
  EXPECT_GE(log.Count(LogLevel::Error, "[StrovaAnalytics]"), 6);
  for (const auto& entry : log.Entries()) EXPECT_THAT(entry.message, Not(HasSubstr(kToken)));
  for (const auto& file : std::filesystem::recursive_directory_iterator(DataFolder())) {
    if (!file.is_regular_file()) continue;
    EXPECT_THAT(Read(file.path()), Not(HasSubstr(kToken))) << file.path();
  }
  // Without this the walk above could pass with no profile file to read.
  EXPECT_TRUE(std::filesystem::exists(ProfileFile()));
}

}  // namespace
}  // namespace AnalyticsTest
