/*
 * Plays a short timeline frame by frame and checks which signals reach their receivers, in what
 * order and at what time. Playing only starts the run; signals fire during later steps, when the
 * player's time reaches or passes their markers. Several markers can fall due in one frame, and a
 * receiver may throw, stop, restart or destroy the player in the middle of them. The fixture
 * records each signal together with the player's time, which is the time of the frame and not that
 * of the marker.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/TimelineAsset.h"
#include "engine/fx/TimelinePlayer.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

using ::testing::ElementsAre;

// A cut-scene of 2 s with signals at 0, 0.5 (two of them, in file order), 1.25 and 2.
class TimelineTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The markers are given out of order, so the tests also show that they are sorted by time and
    // that B1 and B2, both at 0.5, keep their order.
    asset = std::make_unique<TimelineAsset>(
        2.0, std::vector<SignalMarker>{{1.25, "C"}, {0.5, "B1"}, {0.5, "B2"}, {0.0, "A"}, {2.0, "End"}});
    GameObject* go = GameObject::Create("Cutscene");
    player = go->AddComponent<TimelinePlayer>();
    // These recorders are bound first, so for each signal they run before a receiver that a test
    // adds later.
    for (const char* s : {"A", "B1", "B2", "C", "End"})
      player->BindSignal(s, [this, s] { fired.push_back(std::string(s) + "@" + std::to_string(player->time())); });
  }

  // Owned by the fixture; the player is only handed the raw pointer.
  std::unique_ptr<TimelineAsset> asset;
  TimelinePlayer* player = nullptr;
  std::vector<std::string> fired;
};

TEST_F(TimelineTest, SignalsFireInOrderAtTheirTimes) {
  player->SetAsset(asset.get());
  player->Play();
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Playing);
  EXPECT_TRUE(fired.empty());  // nothing fires inside Play

  // Frame i ends at (i + 1) * 0.25 s: the marker at 1.25 falls in frame 4 and the one at 2 in
  // frame 7. The marker at 0 fires in frame 0, at 0.25.
  std::vector<std::vector<std::string>> perFrame;
  for (int i = 0; i < 9; ++i) {
    fired.clear();
    Step(0.25f);
    perFrame.push_back(fired);
  }
  EXPECT_THAT(perFrame[0], ElementsAre("A@0.250000"));
  EXPECT_THAT(perFrame[1], ElementsAre("B1@0.500000", "B2@0.500000"));
  EXPECT_TRUE(perFrame[2].empty());
  EXPECT_TRUE(perFrame[3].empty());
  EXPECT_THAT(perFrame[4], ElementsAre("C@1.250000"));
  EXPECT_THAT(perFrame[7], ElementsAre("End@2.000000"));
  EXPECT_TRUE(perFrame[8].empty());
  // At the end the player stops and goes back to the start.
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Stopped);
  EXPECT_EQ(player->time(), 0.0);
}

TEST_F(TimelineTest, ReceiversTakeNoArgumentABoolOrAnObject) {
  player->SetAsset(asset.get());
  std::vector<std::string> calls;
  GameObject* point = GameObject::Create("Point");
  GameObject* gone = GameObject::Create("Gone");
  player->BindSignalBool(
      "B1", [&](bool v) { calls.push_back(v ? "bool:true" : "bool:false"); }, false);
  player->BindSignalObject(
      "B1", [&](Object* o) { calls.push_back("object:" + static_cast<GameObject*>(o)->Name()); }, point);
  player->BindSignalObject(
      "B2", [&](Object*) { calls.push_back("never"); }, gone);
  player->BindSignalObject(
      "B2", [&](Object* o) { calls.push_back(o == nullptr ? "null" : "?"); }, nullptr);
  // A bound object that was destroyed differs from one bound as null: the first receiver is
  // skipped with a warning, the second is called with null.
  DestroyImmediate(gone);

  LogCapture log;
  player->Play();
  Step(0.5f);
  EXPECT_THAT(calls, ElementsAre("bool:false", "object:Point", "null"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "[Timeline] signal B2: the bound object is gone"), 1);
}

TEST_F(TimelineTest, AThrowingReceiverIsLoggedAndTheOthersRun) {
  player->SetAsset(asset.get());
  player->BindSignal("A", [] { throw std::runtime_error("boom"); });
  LogCapture log;
  player->Play();
  Step(0.25f);
  // The recorder was bound to A before the throwing receiver, so this shows that it ran; the test
  // below also shows later signals firing after a throw.
  EXPECT_THAT(fired, ElementsAre("A@0.250000"));
  EXPECT_EQ(log.Count(LogLevel::Error, "[Timeline] signal A: boom"), 1);
}

TEST_F(TimelineTest, AReceiverThrowingANonStandardExceptionIsLoggedAndTheFrameGoesOn) {
  // Not derived from std::exception, so it has no text to log and the message is a general one.
  struct NotAStandardException {};
  player->SetAsset(asset.get());
  player->BindSignal("A", [] { throw NotAStandardException{}; });
  LogCapture log;
  player->Play();
  Step(0.5f);  // A, B1 and B2 are all due in this frame
  EXPECT_THAT(fired, ElementsAre("A@0.500000", "B1@0.500000", "B2@0.500000"));
  EXPECT_EQ(log.Count(LogLevel::Error, "[Timeline] signal A: an exception of an unknown type"), 1);
}

TEST_F(TimelineTest, AReceiverThatStopsOrRestartsEndsTheOldRun) {
  player->SetAsset(asset.get());
  bool stopAtB1 = true;
  player->BindSignal("B1", [&] {
    if (stopAtB1) player->Stop();
  });
  player->Play();
  // A, B1 and B2 are all due within this one step, so stopping at B1 has to drop a signal that was
  // already due.
  Step(1.f);
  // B1's recorder was bound before the stopping receiver; B2 no longer fires.
  EXPECT_THAT(fired, ElementsAre("A@1.000000", "B1@1.000000"));
  EXPECT_EQ(player->state(), TimelinePlayer::PlayState::Stopped);

  // A restart from a receiver begins a fresh run at time 0.
  fired.clear();
  // The stopping receiver stays bound for the second run; the flag turns it off.
  stopAtB1 = false;
  player->BindSignal("C", [this] {
    player->Stop();
    player->Play();
  });
  player->Play();
  Step(1.5f);
  EXPECT_THAT(fired, ElementsAre("A@1.500000", "B1@1.500000", "B2@1.500000", "C@1.500000"));
  // The new run does not use up the rest of the frame: time stays 0 and A waits for the next step.
  EXPECT_EQ(player->time(), 0.0);
  fired.clear();
  Step(0.25f);
  EXPECT_THAT(fired, ElementsAre("A@0.250000"));
}

TEST_F(TimelineTest, PauseHoldsTheTimeAndDestroyDuringASignalIsSafe) {
  player->SetAsset(asset.get());
  player->Play();
  Step(0.25f);
  player->Pause();
  // Four paused frames, 1 s in all, leave the time at 0.25.
  Step(0.25f, 4);
  EXPECT_EQ(player->time(), 0.25);
  player->Play();  // resumes
  Step(0.25f);
  EXPECT_EQ(player->time(), 0.5);

  player->BindSignal("C", [this] { Destroy(player->gameObject()); });
  Ref<TimelinePlayer> handle(player);
  // Goes from 0.5 to 1.5 and so passes C at 1.25, whose receiver destroys the player during the
  // step. The handle is used afterwards because the raw pointer is no longer valid.
  Step(1.f);
  EXPECT_FALSE(handle);
}

TEST_F(TimelineTest, PlayOnAwakeStartsAPlayerMadeWithItsAsset) {
  TimelinePlayer* auto_ = nullptr;
  {
    ConstructionBatch batch;  // as content builds it: fields first, then Awake
    auto_ = GameObject::Create("Auto")->AddComponent<TimelinePlayer>();
    auto_->SetAsset(asset.get());
  }
  EXPECT_EQ(auto_->state(), TimelinePlayer::PlayState::Playing);

  LogCapture log;
  // No batch here, so Awake runs before an asset could be set, and the player stays stopped. Awake
  // and the explicit Play together give one warning.
  TimelinePlayer* empty = GameObject::Create("Empty")->AddComponent<TimelinePlayer>();
  EXPECT_EQ(empty->state(), TimelinePlayer::PlayState::Stopped);
  empty->Play();
  EXPECT_EQ(empty->state(), TimelinePlayer::PlayState::Stopped);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no timeline to play"), 1);
}

}  // namespace
}  // namespace dreeve::test
