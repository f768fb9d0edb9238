/*
 * Tests how the analytics aggregator queues, stamps and delivers events to its modules, and how
 * the time conversions round. Each aggregator test builds its modules from a template, sends
 * events before, during or after Initialize, and reads the outcome from a journal shared by the
 * recording modules and from the events each one received. The fake profile and clock are changed
 * between sending and flushing, which shows when the header values are read. Completion sources
 * hold a module's initialisation open where a test needs to act in the middle of it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/analytics/AnalyticAggregator.h"
#include "game/analytics/DateTimeExtensions.h"
#include "game/analytics/EventHeader.h"
#include "tests/analytics/AnalyticsTestSupport.h"

namespace AnalyticsTest {
namespace {

using namespace TolvarGames::Analytics;
using Params = std::vector<EventParameters::Entry>;

// Make has to run first in a test: it fills root and recorders. Recorders keep the order of the
// module list, so recorders[2] is the third name given, and all of them write to the one journal,
// which makes the order of calls across modules comparable.
class AggregatorTest : public AnalyticsFixture {
 protected:
  /// Instantiates the analytics template with these modules (name, SendCustomEvents).
  AnalyticAggregator& Make(const std::vector<std::pair<std::string, bool>>& modules) {
    AnalyticsTemplate(modules);
    root = dreeve::ContentCatalog::Current().Instantiate("Analytics");
    for (const auto& [name, send] : modules) {
      // Modules are found by path below the template's root object, so the names in one list must
      // differ.
      auto* module = dreeve::GameObject::Find("Analytics/" + name)->GetComponent<RecordingModule>();
      module->journal = &journal;
      recorders.push_back(module);
    }
    return *root->GetComponent<AnalyticAggregator>();
  }
  // For modules that finish without waiting: a gated module would fail the completion check.
  // GetResult rethrows what the initialisation threw, so a failure cannot pass unnoticed.
  void InitializeNow(AnalyticAggregator& aggregator) {
    auto task = aggregator.Initialize(profile);
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
  }

  dreeve::GameObject* root = nullptr;
  std::vector<RecordingModule*> recorders;
  std::vector<std::string> journal;
  FakeProfile profile;
};

TEST_F(AggregatorTest, QueuedEventsAreDeliveredInOrderAfterInitialisationStampedAtTheFlush) {
  AnalyticAggregator& aggregator = Make({{"Http", true}});
  EXPECT_TRUE(aggregator.DebugEnabled());
  auto own = std::make_shared<EventParameters>(EventParameters{{"level", "3"}, {"tile", "7"}});
  aggregator.SendCustomEvent("FIRST", nullptr);
  aggregator.SendCustomEvent("SECOND", own);
  EXPECT_EQ(aggregator.QueuedEventCount(), 2u);
  EXPECT_EQ(own->Count(), 2u);  // nothing is stamped while queued

  // Both values change after the events were sent, so finding them in the header below proves that
  // stamping happens at the flush.
  profile.sessionIndex = 4;
  nowMicroseconds = 1'766'800'000'123'456;
  InitializeNow(aggregator);
  EXPECT_TRUE(aggregator.IsInitialized());
  EXPECT_EQ(recorders[0]->profileSeen, &profile);
  EXPECT_EQ(journal, (std::vector<std::string>{"Http init", "Http FIRST", "Http SECOND"}));

  const auto& received = recorders[0]->received;
  ASSERT_EQ(received.size(), 2u);
  const Params header = {{"user_id", "user-1"}, {"session_index", "4"}, {"event_timestamp", "1766800000123456"}};
  EXPECT_EQ(received[0].parameters->Entries(), header);  // no map: exactly the header
  EXPECT_EQ(received[1].parameters, own);                // the caller's own map, stamped after its entries
  // Two entries of the caller's plus three of the header make five, the caller's first.
  EXPECT_EQ(own->Entries(), (Params{{"level", "3"}, {"tile", "7"}, header[0], header[1], header[2]}));

  // Once initialised, events go out at once.
  nowMicroseconds += 5;
  aggregator.SendCustomEvent("LATER", nullptr);
  // received is a reference to the recorder's list, so it shows the third event without being
  // fetched again. Its time is the earlier ...456 plus 5.
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(*received[2].parameters->Find(EventHeader::TIMESTAMP), "1766800000123461");
  EXPECT_EQ(aggregator.QueuedEventCount(), 0u);
}

// The four modules cover the cases side by side: two that work, one that initialises but does not
// send, and one that fails at index 2, ahead of the last.
TEST_F(AggregatorTest, OnlyInitialisedEnabledModulesReceiveAndShareOneMapInListOrder) {
  AnalyticAggregator& aggregator = Make({{"Attribution", true}, {"Quiet", false}, {"Broken", true}, {"Http", true}});
  recorders[2]->failInitialization = true;
  // The failing module ends the initialisation: "Http" is not initialised, nothing is flushed.
  aggregator.SendCustomEvent("QUEUED", nullptr);
  auto failed = aggregator.Initialize(profile);
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.GetResult(), std::runtime_error);
  EXPECT_FALSE(aggregator.IsInitialized());
  EXPECT_FALSE(recorders[3]->IsInitialized());
  EXPECT_EQ(journal, (std::vector<std::string>{"Attribution init", "Quiet init", "Broken init"}));
  aggregator.SendCustomEvent("STILL_QUEUED", nullptr);
  EXPECT_EQ(aggregator.QueuedEventCount(), 2u);

  // A later initialisation that succeeds (the back end came round) flushes both.
  recorders[2]->failInitialization = false;
  // Cleared so that the next check sees the second run alone. That run initialises every module
  // again, including the two that had succeeded.
  journal.clear();
  InitializeNow(aggregator);
  // Delivery goes event by event, each to all sending modules before the next event starts.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Attribution init", "Quiet init", "Broken init", "Http init",
                                      "Attribution QUEUED", "Broken QUEUED", "Http QUEUED", "Attribution STILL_QUEUED",
                                      "Broken STILL_QUEUED", "Http STILL_QUEUED"}));
  EXPECT_TRUE(recorders[1]->received.empty());  // initialised but not sending
  // Compares the shared pointers, not the contents: both modules hold the same map.
  EXPECT_EQ(recorders[0]->received[0].parameters, recorders[3]->received[0].parameters);
}

TEST_F(AggregatorTest, ModulesAreInitialisedOneAfterAnotherAndEventsWaitMeanwhile) {
  AnalyticAggregator& aggregator = Make({{"Slow", true}, {"Fast", true}});
  // The gate keeps the first module's initialisation pending until the test completes it, so the
  // second must not have started yet.
  recorders[0]->gate = std::make_shared<dreeve::CompletionSource<>>();
  auto task = aggregator.Initialize(profile);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_EQ(journal, (std::vector<std::string>{"Slow init"}));
  aggregator.SendCustomEvent("DURING", nullptr);
  EXPECT_TRUE(recorders[0]->received.empty());

  // Changed after DURING was sent, so the 9 checked at the end can only come from the flush.
  profile.sessionIndex = 9;
  // Completing the gate carries the rest through within this call: the second module's
  // initialisation and the flush are done with no frame stepped.
  recorders[0]->gate->TrySetResult();
  ASSERT_TRUE(task.IsCompleted());
  task.GetResult();
  EXPECT_EQ(journal, (std::vector<std::string>{"Slow init", "Fast init", "Slow DURING", "Fast DURING"}));
  EXPECT_EQ(*recorders[1]->received[0].parameters->Find(EventHeader::SESSION_INDEX), "9");
}

// An event sent after initialisation reports the clash to its caller by throwing, unlike a queued
// one, which has no caller left to tell.
TEST_F(AggregatorTest, AHeaderKeyInTheCallersMapFailsBeforeAnyModuleIsCalled) {
  AnalyticAggregator& aggregator = Make({{"Http", true}});
  InitializeNow(aggregator);
  for (const char* key : {EventHeader::USER_ID, EventHeader::SESSION_INDEX, EventHeader::TIMESTAMP}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(EventHeader::IsHeaderParameter(key));
    auto clash = std::make_shared<EventParameters>(EventParameters{{key, "mine"}});
    EXPECT_THROW(aggregator.SendCustomEvent("CLASH", clash), std::invalid_argument);
  }
  EXPECT_FALSE(EventHeader::IsHeaderParameter("level"));
  EXPECT_TRUE(recorders[0]->received.empty());
}

// The clashing event stands between two good ones, so the journal shows both that the flush goes
// on past it and that the order of the others holds.
TEST_F(AggregatorTest, AQueuedEventThatCannotBeStampedIsLoggedAndDroppedAndTheRestGoOut) {
  AnalyticAggregator& aggregator = Make({{"Http", true}});
  aggregator.SendCustomEvent("FIRST", nullptr);
  aggregator.SendCustomEvent("CLASH",
                             std::make_shared<EventParameters>(EventParameters{{EventHeader::USER_ID, "mine"}}));
  aggregator.SendCustomEvent("LAST", nullptr);
  dreeve::LogCapture logs;
  InitializeNow(aggregator);
  EXPECT_TRUE(aggregator.IsInitialized());
  EXPECT_EQ(journal, (std::vector<std::string>{"Http init", "Http FIRST", "Http LAST"}));
  EXPECT_EQ(aggregator.QueuedEventCount(), 0u);
  // The log must name the event as well as the key, or the dropped event could not be traced to
  // its sender.
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "CLASH"), 1);
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "Key: user_id"), 1);
  aggregator.SendCustomEvent("AFTER", nullptr);  // later events are not held back
  EXPECT_EQ(journal.back(), "Http AFTER");
}

TEST_F(AggregatorTest, StandardEventsAreOneObjectSendingTheSessionEvents) {
  AnalyticAggregator& aggregator = Make({{"Http", true}});
  IStandardEvents& events = aggregator.StandardEvents();
  EXPECT_EQ(&events, &aggregator.StandardEvents());
  events.SessionOpen();
  events.SessionEnd();
  InitializeNow(aggregator);
  EXPECT_EQ(journal, (std::vector<std::string>{"Http init", "Http SESSION_OPEN", "Http SESSION_END"}));
  // Three parameters are the header alone, so the session events add none of their own.
  EXPECT_EQ(recorders[0]->received[0].parameters->Count(), 3u);
}

TEST_F(AggregatorTest, DisposeDestroysTheObjectAndAPendingInitialisationEndsQuietly) {
  AnalyticAggregator& aggregator = Make({{"Slow", true}});
  dreeve::Ref<AnalyticAggregator> handle(&aggregator);
  // Held by the test as well, because the recorder goes away with the aggregator's object and the
  // gate is still needed afterwards.
  auto gate = std::make_shared<dreeve::CompletionSource<>>();
  recorders[0]->gate = gate;
  auto task = aggregator.Initialize(profile);
  aggregator.Dispose();
  aggregator.Dispose();  // already going: nothing more
  // The step lets the destruction take effect, after which the handle reads empty. The plain
  // reference must not be used from here on.
  Step(0.125f);
  EXPECT_FALSE(handle);
  // The module's wait ends after the aggregator is gone: the routine ends canceled, touching nothing.
  gate->TrySetResult();
  EXPECT_TRUE(task.IsCanceled());
}

// The values sit just off a whole unit to expose rounding: 1500 ns is 1.5 microseconds and gives
// 1, and 1,999,900 microseconds is 1999.9 ms and gives 1999. Before the epoch, -1.5 ms gives -1,
// where rounding down would give -2.
TEST(DateTimeExtensionsTest, CountsSinceTheEpochDropTheRemainder) {
  using namespace std::chrono;
  const system_clock::time_point epoch{};
  EXPECT_EQ(DateTimeExtensions::ToMicroSeconds(epoch + nanoseconds(1500)), 1);
  EXPECT_EQ(DateTimeExtensions::ToMicroSeconds(epoch + nanoseconds(999)), 0);
  EXPECT_EQ(DateTimeExtensions::ToMilliSeconds(epoch + microseconds(1'999'900)), 1999);
  EXPECT_EQ(DateTimeExtensions::ToMilliSeconds(epoch - microseconds(1'500)), -1);  // toward zero
}

}  // namespace
}  // namespace AnalyticsTest
