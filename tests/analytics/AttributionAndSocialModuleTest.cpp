// The attribution and social modules over the SDK stand-ins: the calls they make, in order, and
// what each callback leads to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/analytics/AttributionModule.h"
#include "game/analytics/SocialModule.h"
#include "tests/analytics/HttpModuleTestSupport.h"

namespace AnalyticsTest {
namespace {

using namespace TolvarGames::Analytics;
using Calls = std::vector<std::string>;
using Params = std::vector<EventParameters::Entry>;
using dreeve::LogLevel;

class AttributionModuleTest : public ModulesFixture {
 protected:
  AnalyticAggregator& MakeAttribution(bool getConversionData) {
    // The reference has no object name before the '#' because the module sits on the root, beside
    // the aggregator. A module on a child is written with the name, as in "Http#RecordingModule".
    WriteTemplate(R"({"ref": "#AttributionModule"})",
                  R"({"type": "AttributionModule", "SendCustomEvents": true, "isDebug": true, "devKey": "dev-key-77",
                      "appID": "app-1", "getConversionData": )" +
                      std::string(getConversionData ? "true" : "false") + "}");
    return Make();
  }
  AttributionModule& Attribution() { return *Find<AttributionModule>(); }
};

TEST_F(AttributionModuleTest, InitialisationTellsTheSdkWhoThePlayerIsThenEventsGoThroughWithTheirHeader) {
  dreeve::LogCapture log;
  AnalyticAggregator& aggregator = MakeAttribution(/*getConversionData=*/false);
  // Sent before initialisation, so the aggregator holds it back. The user, session and clock are
  // changed afterwards, on purpose, to show which values its header takes.
  aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
  profile.userId = "user-42";
  profile.sessionIndex = 1;
  nowMicroseconds = 1'766'800'000'000'001;
  InitializeNow(aggregator);
  aggregator.SendCustomEvent("LEVEL_UP", std::make_shared<EventParameters>(EventParameters{{"level", "2"}}));

  EXPECT_TRUE(Attribution().IsInitialized());
  // The exact order matters: the SDK must know the player before it is initialised and started,
  // and the held event may go out only after Start. The second SendInAppEvent is LEVEL_UP, sent
  // directly.
  EXPECT_EQ(attributionSdk.Calls(),
            (Calls{"SetDebug", "SetCustomerUserId", "Initialize", "Start", "SendInAppEvent", "SendInAppEvent"}));
  EXPECT_TRUE(attributionSdk.DebugEnabled());
  EXPECT_EQ(attributionSdk.CustomerUserId(), "user-42");
  EXPECT_EQ(attributionSdk.DevKey(), "dev-key-77");
  EXPECT_EQ(attributionSdk.AppId(), "app-1");
  EXPECT_FALSE(attributionSdk.ListenerRegistered());

  // Both events share this header. SESSION_OPEN was sent while the profile still had "user-1" and
  // session 0, yet it carries "user-42", session 1 and the later time, so the header is filled at
  // delivery and not when the event is queued.
  const Params header = {{"user_id", "user-42"}, {"session_index", "1"}, {"event_timestamp", "1766800000000001"}};
  ASSERT_EQ(attributionSdk.Events().size(), 2u);
  EXPECT_EQ(attributionSdk.Events()[0].eventName, "SESSION_OPEN");
  EXPECT_EQ(attributionSdk.Events()[0].values, header);
  EXPECT_EQ(attributionSdk.Events()[1].eventName, "LEVEL_UP");
  // An event's own parameters come first and the three header fields follow. SESSION_OPEN was sent
  // with null parameters and still gets the whole header.
  EXPECT_EQ(attributionSdk.Events()[1].values, (Params{{"level", "2"}, header[0], header[1], header[2]}));
  EXPECT_EQ(Attribution().ReceivedEventCount(), 2);

  // Without the listener none of the four callbacks can reach the module.
  EXPECT_FALSE(attributionSdk.DeliverConversionData(R"({"source": "organic"})"));
  // Deliver calls return whether a listener took the callback. With none registered they give
  // false and leave no log line.
  EXPECT_FALSE(attributionSdk.DeliverAppOpenAttributionFailure("offline"));
  EXPECT_TRUE(attributionSdk.LogLines().empty());
  EXPECT_FALSE(log.Contains("dev-key-77")) << "the stand-in never writes the developer key";
}

TEST_F(AttributionModuleTest, AsListenerEachCallbackWritesOneSdkLogLineAndTheReceivedOnesAreParsed) {
  AnalyticAggregator& aggregator = MakeAttribution(/*getConversionData=*/true);
  InitializeNow(aggregator);
  EXPECT_TRUE(attributionSdk.ListenerRegistered());

  EXPECT_TRUE(attributionSdk.DeliverConversionData(R"({"source": "organic", "first_launch": true})"));
  EXPECT_TRUE(attributionSdk.DeliverConversionDataFailure("no network"));
  EXPECT_TRUE(attributionSdk.DeliverAppOpenAttribution(R"({"link": "dreeve://open"})"));
  EXPECT_TRUE(attributionSdk.DeliverAppOpenAttributionFailure("bad link"));
  EXPECT_EQ(attributionSdk.LogLines(),
            (Calls{R"(OnConversionDataReceived: {"source": "organic", "first_launch": true})",
                   "OnConversionDataFailed: no network", R"(OnAppOpenAttributionReceived: {"link": "dreeve://open"})",
                   "OnAppOpenAttributionFailed: bad link"}));
  // Skips the four start-up calls, so the tail holds only what the callbacks caused: a log and a
  // parse for each of the two received texts, and a log alone for each of the two failures, 2 + 1
  // + 2 + 1 = 6. The copy is taken before the direct parse calls below, which therefore do not
  // count.
  const Calls tail(attributionSdk.Calls().begin() + 4, attributionSdk.Calls().end());
  EXPECT_EQ(tail, (Calls{"WriteLog", "ParseCallbackText", "WriteLog", "WriteLog", "ParseCallbackText", "WriteLog"}));
  // Values come back as text whatever their JSON kind, so the number 2 reads "2". Text that is not
  // JSON gives an empty map and no exception.
  EXPECT_EQ(attributionSdk.ParseCallbackText(R"({"a": "x", "n": 2})"), (dreeve::SdkTextMap{{"a", "x"}, {"n", "2"}}));
  EXPECT_TRUE(attributionSdk.ParseCallbackText("not json").empty());

  // A listener that is gone hears nothing more.
  dreeve::DestroyImmediate(root);
  EXPECT_FALSE(attributionSdk.DeliverConversionData("{}"));
}

class SocialModuleTest : public ModulesFixture {
 protected:
  AnalyticAggregator& MakeSocial() {
    WriteTemplate(R"({"ref": "#SocialModule"})", R"({"type": "SocialModule", "SendCustomEvents": true})");
    return Make();
  }
  SocialModule& Social() { return *Find<SocialModule>(); }
};

TEST_F(SocialModuleTest, AFreshSdkIsInitialisedAndReportsTheActivationWhenItsInitialisationEnds) {
  AnalyticAggregator& aggregator = MakeSocial();
  InitializeNow(aggregator);
  EXPECT_TRUE(Social().IsInitialized());
  // The module counts as initialised as soon as it has asked the SDK to start. The SDK's own
  // answer comes only with the next engine step, so no activation is reported yet.
  EXPECT_EQ(socialSdk.Calls(), (Calls{"IsInitialized", "Initialize"}));
  EXPECT_EQ(socialSdk.ActivationCount(), 0);

  Step(1.f / 60.f);
  // The module asks IsInitialized twice: first to choose between starting the SDK and reporting at
  // once, then again when the start ends, to learn whether it succeeded before it reports the
  // activation.
  EXPECT_EQ(socialSdk.Calls(),
            (Calls{"IsInitialized", "Initialize", "InitComplete", "IsInitialized", "ReportAppActivation"}));
  EXPECT_EQ(socialSdk.ActivationCount(), 1);
  EXPECT_TRUE(socialSdk.DeliverHide(false));  // the hide callback does nothing

  // Events are ignored, even with SendCustomEvents set.
  aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
  // Three more frames give a late or repeated activation time to show up.
  Step(1.f / 60.f, 3);
  // The aggregator did deliver the event and the module counted it, but nothing reached the SDK:
  // its call list still has the five entries from above.
  EXPECT_EQ(Social().ReceivedEventCount(), 1);
  EXPECT_EQ(socialSdk.ActivationCount(), 1);
  EXPECT_EQ(socialSdk.Calls().size(), 5u);
}

TEST_F(SocialModuleTest, AnSdkInitialisedAlreadyGivesTheActivationAtOnceAndLeavesTheModuleUninitialised) {
  // Must come before InitializeNow, since the module asks for this state during its
  // initialisation.
  socialSdk.SetInitializedAlready(true);
  AnalyticAggregator& aggregator = MakeSocial();
  InitializeNow(aggregator);
  EXPECT_EQ(socialSdk.ActivationCount(), 1);
  // On this path the module reports the activation and never marks itself initialised. The
  // aggregator still ends up initialised, but passes this module no events.
  EXPECT_FALSE(Social().IsInitialized());
  EXPECT_EQ(socialSdk.InitializeCount(), 0);
  EXPECT_TRUE(aggregator.IsInitialized());
  aggregator.SendCustomEvent("SESSION_OPEN", nullptr);
  EXPECT_EQ(Social().ReceivedEventCount(), 0) << "an uninitialised module receives nothing";
  Step(1.f / 60.f, 2);
  EXPECT_EQ(socialSdk.ActivationCount(), 1);
}

TEST_F(SocialModuleTest, AFailedInitialisationLogsItsInfoLineAndNothingElse) {
  dreeve::LogCapture log;
  socialSdk.SetInitializationSucceeds(false);
  AnalyticAggregator& aggregator = MakeSocial();
  InitializeNow(aggregator);
  // The failure becomes known only in this step, after InitializeNow has already marked the module
  // initialised. That is why the flag stays true below.
  Step(1.f / 60.f);
  EXPECT_EQ(log.Count(LogLevel::Info, SocialModule::INIT_FAILED_LOG), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(socialSdk.ActivationCount(), 0);
  EXPECT_TRUE(Social().IsInitialized()) << "the module stays marked initialised";
}

TEST_F(SocialModuleTest, AnInitialisationEndingAfterTheModuleWentTouchesNothing) {
  AnalyticAggregator& aggregator = MakeSocial();
  InitializeNow(aggregator);
  // Destroys the module between its request to the SDK and the step that ends it, so the SDK's
  // completion finds its receiver gone.
  dreeve::DestroyImmediate(root);
  Step(1.f / 60.f);
  EXPECT_EQ(socialSdk.ActivationCount(), 0);
  // InitComplete still happens, but the second IsInitialized and ReportAppActivation of a normal
  // start are missing, which shows that the module's callback did not run.
  EXPECT_EQ(socialSdk.Calls(), (Calls{"IsInitialized", "Initialize", "InitComplete"}));
}

}  // namespace
}  // namespace AnalyticsTest
