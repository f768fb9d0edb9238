/*
 * Follows game sessions from engine focus to saved profile and delivered event. Starting a session
 * raises the index in the profile, saves it and sends SESSION_OPEN through the aggregator; losing
 * focus sends SESSION_END, and regaining it starts the next one. The tests compare the index in
 * the file with the events the recording module received.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/EventHeader.h"
#include "game/analytics/GUIDAsUserIdProvider.h"
#include "game/analytics/LocalGameSession.h"
#include "game/analytics/PlayerProfile.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace AnalyticsTest {
namespace {

using namespace TolvarGames::Analytics;

/// The real aggregator, profile file and engine focus, with one recording module.
class SessionTest : public AnalyticsFixture {
 protected:
  // The order matters: the base sets up the folder and data path, the template must be open before
  // it is instantiated, and constructing the profile already writes its file.
  void SetUp() override {
    AnalyticsFixture::SetUp();
    AnalyticsTemplate({{"Http", true}});
    aggregator = dreeve::ContentCatalog::Current().Instantiate("Analytics")->GetComponent<AnalyticAggregator>();
    module = dreeve::GameObject::Find("Analytics/Http")->GetComponent<RecordingModule>();
    profile = std::make_unique<PlayerProfile>(ids);
  }
  void Initialize() {
    auto task = aggregator->Initialize(*profile);
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
  }
  /// "<event> <session index>" for every event the module received.
  std::vector<std::string> Received() const {
    std::vector<std::string> lines;
    // Relies on each received event carrying the session_index field, since the result of Find is
    // dereferenced.
    for (const auto& r : module->received) lines.push_back(r.eventName + " " + *r.parameters->Find("session_index"));
    return lines;
  }
  std::string StoredIndex() {
    const std::string text = Read(ProfileFile());
    // The quoted name and its colon take 15 characters, so the value starts right after them and
    // runs to the next comma: "SessionIndex":2,"RegisterDate" gives "2". This depends on compact
    // text with a member after the index.
    const auto at = text.find("\"SessionIndex\":") + 15;
    return text.substr(at, text.find(',', at) - at);
  }

  GUIDAsUserIdProvider ids;
  AnalyticAggregator* aggregator = nullptr;
  RecordingModule* module = nullptr;
  // Declared after the id provider, so it is destroyed before it.
  std::unique_ptr<PlayerProfile> profile;
};

TEST_F(SessionTest, FirstSessionIsCountedAndSavedBeforeItsOpenEventWhichWaitsForInitialisation) {
  EXPECT_EQ(StoredIndex(), "0");
  LocalGameSession session(aggregator, *profile);
  session.StartTracking();
  EXPECT_TRUE(session.SessionStarted());
  // The file already says 1 while the module has received nothing, so a launch that never reaches
  // initialisation still counts its session.
  EXPECT_EQ(StoredIndex(), "1");
  EXPECT_TRUE(module->received.empty());
  Initialize();
  EXPECT_EQ(Received(), (std::vector<std::string>{"SESSION_OPEN 1"}));
  EXPECT_EQ(*module->received[0].parameters->Find(EventHeader::USER_ID), profile->UserId());
}

TEST_F(SessionTest, FocusLossEndsTheSessionAndRegainingItStartsTheNextOnce) {
  Initialize();
  LocalGameSession session(aggregator, *profile);
  session.StartTracking();
  engine->SetFocus(false);
  engine->SetFocus(false);  // a second loss: no second end
  EXPECT_FALSE(session.SessionStarted());
  engine->SetFocus(true);
  engine->SetFocus(true);  // a second gain: no second session
  // SESSION_END carries the index of the session it closes. The index rises only when the next
  // session starts.
  EXPECT_EQ(Received(), (std::vector<std::string>{"SESSION_OPEN 1", "SESSION_END 1", "SESSION_OPEN 2"}));
  EXPECT_EQ(StoredIndex(), "2");

  // Disposed: focus changes are no longer followed, and disposing sends nothing.
  session.Dispose();
  engine->SetFocus(false);
  engine->SetFocus(true);
  EXPECT_EQ(module->received.size(), 3u);
  EXPECT_EQ(profile->SessionIndex(), 2);
}

TEST_F(SessionTest, SessionsAreStillCountedAfterTheAnalyticsObjectIsGone) {
  Initialize();
  LocalGameSession session(aggregator, *profile);
  session.StartTracking();
  dreeve::DestroyImmediate(aggregator->gameObject());
  engine->SetFocus(false);
  engine->SetFocus(true);
  // With the aggregator gone no event can be delivered, but regaining focus still raises the index
  // from 1 to 2 and saves it.
  EXPECT_EQ(profile->SessionIndex(), 2);
  EXPECT_EQ(StoredIndex(), "2");
}

}  // namespace
}  // namespace AnalyticsTest
