// The analytics service as the global scope builds it on the bundled content: the modules are
// injected while the container is built, and the first launch reaches the two SDK stand-ins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/sdk/LocalAttributionSdk.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/AttributionModule.h"
#include "game/analytics/IAdIdProvider.h"
#include "game/analytics/IPlayerProfile.h"
#include "game/analytics/SocialModule.h"
#include "game/analytics/StrovaAnalyticsModule.h"
#include "tests/game_flow/GameRunSupport.h"

namespace GameFlow::test {
namespace {

using namespace TolvarGames::Analytics;

using AnalyticServiceTest = GameRunTest;

TEST_F(AnalyticServiceTest, TheModulesAreInjectedWithTheScopeAndTheLaunchReachesBothSdks) {
  GiveConsent();
  Boot();
  // Injecting the analytics object's hierarchy made what the modules talk to, with the container.
  ASSERT_NE(Global(), nullptr);
  auto* attribution = dynamic_cast<dreeve::LocalAttributionSdk*>(Made<dreeve::IAttributionSdk>());
  auto* social = dynamic_cast<dreeve::LocalSocialSdk*>(Made<dreeve::ISocialSdk>());
  auto* http = dynamic_cast<dreeve::HttpClient*>(Made<dreeve::IHttpClient>());
  ASSERT_NE(attribution, nullptr);
  ASSERT_NE(social, nullptr);
  ASSERT_NE(http, nullptr);
  EXPECT_NE(Made<IAdIdProvider>(), nullptr);
  auto* aggregator = Made<AnalyticAggregator>();
  ASSERT_NE(aggregator, nullptr);
  ASSERT_EQ(aggregator->AnalyticModules().size(), 3u);
  EXPECT_NE(dynamic_cast<AttributionModule*>(aggregator->AnalyticModules()[0].Get()), nullptr);
  EXPECT_NE(dynamic_cast<StrovaAnalyticsModule*>(aggregator->AnalyticModules()[1].Get()), nullptr);
  EXPECT_NE(dynamic_cast<SocialModule*>(aggregator->AnalyticModules()[2].Get()), nullptr);

  ASSERT_TRUE(StepUntil([&] { return aggregator->IsInitialized(); }));
  Step(1.f / 60.f);  // the social SDK's initialisation ends a frame later
  const std::string& userId = Made<IPlayerProfile>()->UserId();
  EXPECT_EQ(attribution->CustomerUserId(), userId);
  EXPECT_EQ(attribution->Calls(),
            (std::vector<std::string>{"SetDebug", "SetCustomerUserId", "Initialize", "Start", "SendInAppEvent"}));
  ASSERT_EQ(attribution->Events().size(), 1u);
  EXPECT_EQ(attribution->Events()[0].eventName, "SESSION_OPEN");
  EXPECT_EQ(social->ActivationCount(), 1);

  // Both back-end environments are empty in the bundled content: the HTTP module stays inactive
  // and its client never starts a thread.
  auto* httpModule = dynamic_cast<StrovaAnalyticsModule*>(aggregator->AnalyticModules()[1].Get());
  EXPECT_FALSE(httpModule->IsInitialized());
  EXPECT_FALSE(http->WorkerRunning());
  EXPECT_EQ(httpModule->PostCounts().started, 0);
}

}  // namespace
}  // namespace GameFlow::test
