/*
 * Checks where advertising ids and user ids come from. An advertising id provider returns a task
 * with a tracking flag and an id: those over a platform client finish at once, while
 * IOsAdIdProvider waits for a callback that the test holds and answers itself. One test also wires
 * the analytics services together in a container and follows a first session from the profile file
 * to the aggregator's queue.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/AndroidAdIdProvider.h"
#include "game/analytics/DeviceIdAsUserIdProvider.h"
#include "game/analytics/EmptyAdIdProvider.h"
#include "game/analytics/GUIDAsUserIdProvider.h"
#include "game/analytics/IOsAdIdProvider.h"
#include "game/analytics/LocalAdvertisingIdClient.h"
#include "game/analytics/LocalGameSession.h"
#include "game/analytics/PlatformAdId.h"
#include "game/analytics/PlayerProfile.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace AnalyticsTest {
namespace {

using namespace TolvarGames::Analytics;

/// A platform service whose query fails.
class FailingAdvertisingIdClient : public IAdvertisingIdClient {
 public:
  // The provider has to turn this exception into tracking off and no id, the same answer as for a
  // platform without one.
  std::string GetAdvertisingId() override { throw std::runtime_error("Play services unavailable"); }
};

// Only for providers that finish without waiting. A task that is still pending is examined
// directly in the test that makes it. The check is an EXPECT because the fatal ASSERT macros
// cannot be used in a function that returns a value.
AdIdInfo Now(IAdIdProvider& provider) {
  auto task = provider.Provide();
  EXPECT_TRUE(task.IsCompleted());
  return task.GetResult();
}

TEST(AdIdProviderTest, TheFlagTellsWhetherAnIdWasObtained) {
  LocalAdvertisingIdClient withId("38400000-8cf0-11bd-b23e-10b96e40000d");
  LocalAdvertisingIdClient withoutId;
  FailingAdvertisingIdClient failing;
  // Holds the client by reference, so the query count read after the loop belongs to the very
  // object the provider used.
  struct Case {
    const char* name;
    IAdvertisingIdClient& client;
    bool trackingEnabled;
    std::string id;
  };
  const std::vector<Case> cases = {{"id", withId, true, "38400000-8cf0-11bd-b23e-10b96e40000d"},
                                   {"no id", withoutId, false, ""},
                                   {"failure", failing, false, ""}};
  dreeve::Log::SetConsoleEnabled(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AndroidAdIdProvider provider(c.client);
    const AdIdInfo info = Now(provider);
    EXPECT_EQ(info.trackingEnabled, c.trackingEnabled);
    EXPECT_EQ(info.id, c.id);
  }
  // One Provide was made over this client, so exactly one query is expected.
  EXPECT_EQ(withId.QueryCount(), 1);
  EmptyAdIdProvider empty;
  const AdIdInfo none = Now(empty);
  EXPECT_FALSE(none.trackingEnabled);
  // Here the id is the literal word "empty" and not a string without characters, so the flag is
  // what tells that there is no id.
  EXPECT_EQ(none.id, "empty");
}

using RegistrationTest = AnalyticsFixture;

TEST_F(RegistrationTest, TheAnalyticsServicesResolveThroughTheContainerByInterface) {
  AnalyticsTemplate({{"Http", true}});
  auto* aggregator = dreeve::ContentCatalog::Current().Instantiate("Analytics")->GetComponent<AnalyticAggregator>();

  dreeve::ContainerBuilder builder;
  // Registers the object the template already made instead of letting the container create one.
  // The address comparison below confirms that resolving the interface gives this same aggregator.
  builder.RegisterInstance(*aggregator).As<IAnalyticService>().AsSelf();
  builder.Register<GUIDAsUserIdProvider>().As<IUserIdProvider>();
  // The types after the first are what the constructor needs, and the container resolves them in
  // turn. Resolving the profile therefore also creates the id provider registered above.
  builder.Register<PlayerProfile, IUserIdProvider&>().As<IPlayerProfile>();
  builder.Register<LocalAdvertisingIdClient>().As<IAdvertisingIdClient>();
  builder.Register<AndroidAdIdProvider, IAdvertisingIdClient&>().As<IAdIdProvider>();
  builder.Register<LocalGameSession, dreeve::Ref<IAnalyticService>, IPlayerProfile&>();
  auto container = builder.Build();

  auto& profile = container->Resolve<IPlayerProfile>();
  // A grouped GUID has 32 hex digits and 4 hyphens, 36 characters. Resolving the profile
  // constructs it, and with no stored file that writes one at once.
  EXPECT_EQ(profile.UserId().size(), 36u);
  EXPECT_TRUE(std::filesystem::exists(ProfileFile()));
  EXPECT_EQ(&container->Resolve<IAnalyticService>(), aggregator);
  container->Resolve<LocalGameSession>().StartTracking();
  EXPECT_EQ(profile.SessionIndex(), 1);
  // The aggregator is never initialised in this test, so the SESSION_OPEN of the first session
  // stays in its queue.
  EXPECT_EQ(aggregator->QueuedEventCount(), 1u);
  EXPECT_FALSE(Now(container->Resolve<IAdIdProvider>()).trackingEnabled);
  container.reset();  // disposes the session: focus is no longer followed
  engine->SetFocus(false);
  // A session still following focus would have queued a SESSION_END here and made the count 2.
  EXPECT_EQ(aggregator->QueuedEventCount(), 1u);
}

}  // namespace
}  // namespace AnalyticsTest

namespace AnalyticsTest {
namespace {

TEST(PlatformAdIdTest, ForwardsToTheAndroidProviderOverThePlatformClient) {
  dreeve::Log::SetConsoleEnabled(false);
  LocalAdvertisingIdClient client("38400000-8cf0-11bd-b23e-10b96e40000d");
  PlatformAdId platform(client);
  const AdIdInfo info = Now(platform);
  EXPECT_TRUE(info.trackingEnabled);
  EXPECT_EQ(info.id, "38400000-8cf0-11bd-b23e-10b96e40000d");
  (void)Now(platform);
  EXPECT_EQ(client.QueryCount(), 2) << "each provide asks the platform again";
}

using EngineIdProvidersTest = AnalyticsFixture;

TEST_F(EngineIdProvidersTest, TheAsynchronousRequestGivesTheFlagAndIdOnceThePlatformAnswers) {
  IOsAdIdProvider provider;
  // No request on this platform.
  const AdIdInfo unsupported = Now(provider);
  EXPECT_FALSE(unsupported.trackingEnabled);
  EXPECT_EQ(unsupported.id, "");

  // A platform that answers a frame later.
  dreeve::ApplicationInfo::AdvertisingIdentifierCallback pending;
  // Returning true tells the provider that the request was accepted, so it waits for the callback.
  // Keeping the callback in a local lets the test choose when, or whether, the answer comes.
  engine->Info().requestAdvertisingIdentifier = [&](dreeve::ApplicationInfo::AdvertisingIdentifierCallback callback) {
    pending = std::move(callback);
    return true;
  };
  auto answered = provider.Provide();
  EXPECT_FALSE(answered.IsCompleted());
  // The task completes inside this call, without an engine step. The third argument has no effect
  // on the result.
  pending("ad-7", true, "ignored");
  ASSERT_TRUE(answered.IsCompleted());
  EXPECT_TRUE(answered.GetResult().trackingEnabled);
  EXPECT_EQ(answered.GetResult().id, "ad-7");

  // A platform that drops the request unanswered ends the wait instead of leaving it pending.
  auto dropped = provider.Provide();
  EXPECT_FALSE(dropped.IsCompleted());
  // Destroys the stored callback without calling it, and that alone cancels the waiting task. The
  // callback of the first request was already answered and then replaced by this one.
  pending = nullptr;
  EXPECT_TRUE(dropped.IsCanceled());
}

TEST_F(EngineIdProvidersTest, TheDeviceIdProviderGivesTheEnginesDeviceIdentifier) {
  DeviceIdAsUserIdProvider provider;
  // The same provider gives the new value after the engine's info changes, so it reads the
  // identifier on each call and keeps no copy.
  EXPECT_EQ(provider.Provide(), "");
  engine->Info().deviceUniqueIdentifier = "c0ffee00device";
  EXPECT_EQ(provider.Provide(), "c0ffee00device");
}

}  // namespace
}  // namespace AnalyticsTest
