/*
 * Pins down how state machines tick, switch, ask their decisions, start and end, using graphs
 * built in code. Helpers make authored states and decisions and link them; a start copies what is
 * reachable from the root into a machine that the runner holds. States write enter, update and
 * exit lines to one journal, and decisions and actions count their calls, so the tests can check
 * order as well as number. Some tests go round the starter and use the factory, an action or a
 * decision directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/fsm/basic/DebugAction.h"
#include "game/fsm/basic/ObjectInRangeDecision.h"
#include "game/fsm/basic/TimerDecision.h"
#include "game/fsm/implementation/FsmFactory.h"
#include "game/fsm/implementation/FsmGraphError.h"
#include "game/fsm/implementation/StateMachine.h"
#include "tests/fsm/FsmTestTypes.h"
#include "tests/support/EngineFixture.h"

namespace TolvarGames::Velmora::test {
namespace {

using Core::Basic::Decisions::TimerDecision;
using Core::Components::FsmRunner;
using Core::Components::FsmStarter;
using Core::Implementation::FsmFactory;
using Core::Implementation::FsmGraphError;
using Core::Implementation::StateAsset;
using Core::Implementation::StateMachine;
using Core::Implementation::Decision::DecisionAsset;
using Core::Implementation::Decision::DecisionSlot;
using Strings = std::vector<std::string>;

/// One agent (agent, runner, starter without auto-start) and graphs made in code; the test owns
/// the authored assets, the runner the copies.
class FsmTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    body = dreeve::GameObject::Create("Agent");
    agent = body->AddComponent<FsmAgent>();
    runner = body->AddComponent<FsmRunner>();
    starter = body->AddComponent<FsmStarter>();
    // Keeps the starter from starting on its own, so that each test builds its graph first and
    // chooses the moment.
    starter->autoStart = false;
  }
  void TearDown() override {
    engine.reset();  // the copies go with the runner, before the assets they were made from
    authored.clear();
    decisions.clear();
  }

  // The fixture keeps ownership. The returned pointer stays valid as more states are added,
  // because the vector moves only the owning pointers and not the states.
  JournalState* State(std::string label) {
    auto state = std::make_unique<JournalState>();
    state->label = std::move(label);
    state->journal = &journal;
    authored.push_back(std::move(state));
    return static_cast<JournalState*>(authored.back().get());
  }
  template <class D = FixedDecision>
  D* Decision() {
    decisions.push_back(std::make_unique<D>());
    return static_cast<D*>(decisions.back().get());
  }
  FixedDecision* Answer(bool answer) {
    FixedDecision* decision = Decision();
    decision->answer = answer;
    // Copies carry this pointer along, so asks made by the running copies add up in the fixture's
    // one counter.
    decision->allAsks = &asks;
    return decision;
  }
  /// Adds a transition `from` → `to` guarded by `slots` (decision, negated).
  static void Link(StateAsset* from, StateAsset* to, std::vector<std::pair<DecisionAsset*, bool>> slots = {}) {
    // Transitions are tried in the order they were linked, so the order of the Link calls in a
    // test matters. The reference holds only until the next transition is added to the same state.
    Core::Implementation::StateTransition& transition = from->transitions.emplace_back();
    transition.to = to;
    for (const auto& [decision, negated] : slots) {
      DecisionSlot& slot = transition.decisions.emplace_back();
      slot.decisionAsset = decision;
      slot.isNot = negated;
    }
  }
  // Sets the root on every call, because a start leaves the live copy of the root in the starter
  // in place of the authored state.
  void Start(StateAsset* root) {
    starter->rootState = root;
    starter->StartFsm();
  }
  /// The running machine's current state, as its own copy.
  JournalState* Current() const { return dynamic_cast<JournalState*>(runner->CurrentState()); }
  // Null until a machine runs, since casting a null pointer gives null. The cast is needed to
  // reach the copies, which the tests read from the concrete class.
  const StateMachine* Machine() const { return dynamic_cast<const StateMachine*>(runner->Machine()); }
  /// The decision copies of the running machine, in the order they were made.
  template <class D>
  std::vector<D*> DecisionCopies() const {
    // A machine must be running when this is called. Decisions of other types are skipped, so an
    // index counts only copies of the requested type.
    std::vector<D*> found;
    for (const auto& copy : Machine()->Copies().decisions)
      if (auto* typed = dynamic_cast<D*>(copy.get())) found.push_back(typed);
    return found;
  }

  dreeve::GameObject* body = nullptr;
  FsmAgent* agent = nullptr;
  FsmRunner* runner = nullptr;
  FsmStarter* starter = nullptr;
  Strings journal;
  int asks = 0;
  std::vector<std::unique_ptr<StateAsset>> authored;
  std::vector<std::unique_ptr<DecisionAsset>> decisions;
};

TEST_F(FsmTest, ATickUpdatesThenSwitchesOnceAndTheNewStateRunsFromTheNextTick) {
  JournalState* a = State("A");
  JournalState* b = State("B");
  JournalState* c = State("C");
  Link(a, b);  // no slots: passes at the first tick
  Link(b, c);  // would pass at once too, but only from B's first tick
  EXPECT_EQ(runner->CurrentState(), nullptr) << "before a machine runs";
  Start(a);
  EXPECT_EQ(journal, (Strings{"enter A"}));
  ASSERT_NE(Current(), nullptr);
  EXPECT_NE(Current(), a) << "the root's copy runs, never the authored root";
  EXPECT_EQ(Current()->label, "A");

  Step(0.5f);
  // One tick updates A and then switches once. B is entered but not updated, so its open
  // transition to C has to wait for the next tick.
  EXPECT_EQ(journal, (Strings{"enter A", "update A", "exit A", "enter B"}));
  Step(0.5f);
  EXPECT_EQ(journal, (Strings{"enter A", "update A", "exit A", "enter B", "update B", "exit B", "enter C"}));
  EXPECT_EQ(a->updates, 0) << "the authored state is never run";
}

TEST_F(FsmTest, TheFirstPassingTransitionWinsAndTheLaterOnesAreNotAsked) {
  JournalState* a = State("A");
  Link(a, State("First"), {{Answer(true), false}});
  FixedDecision* later = Answer(true);
  Link(a, State("Second"), {{later, false}});
  Start(a);
  Step(0.5f);
  EXPECT_EQ(Current()->label, "First");
  // Both decisions add to this counter, so a count of 1 means that the evaluation stopped at the
  // first transition.
  EXPECT_EQ(asks, 1) << "the second transition's decision was asked";
}

TEST_F(FsmTest, ASlotPassesWhenItsAnswerDiffersFromItsNegationAndAFailingSlotEndsTheTransition) {
  struct Case {
    bool answer, negated, passes;
  };
  // A slot passes when answer and negation differ: false with negation passes, true with negation
  // fails.
  for (const Case& c :
       {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}, Case{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.negated));
    JournalState* a = State("A");
    // This second slot would pass if asked. It adds the second ask when the first slot passes, and
    // is not reached when that slot fails.
    FixedDecision* after = Answer(true);
    Link(a, State("B"), {{Answer(c.answer), c.negated}, {after, false}});
    // The counter belongs to the fixture and runs on across the cases, so each case starts it from
    // 0.
    asks = 0;
    Start(a);
    Step(0.5f);
    EXPECT_EQ(Current()->label, c.passes ? "B" : "A");
    EXPECT_EQ(asks, c.passes ? 2 : 1) << "a failing slot ends the transition's evaluation";
  }
}

TEST_F(FsmTest, ATimerCountsTheTicksItIsAskedAndATimerBehindAFailingSlotStandsStill) {
  JournalState* a = State("A");
  auto* timer = Decision<TimerDecision>();
  timer->seconds = 1;
  Link(a, State("B"), {{timer, false}});
  JournalState* c = State("C");
  auto* blocked = Decision<TimerDecision>();
  // With 0 seconds it would answer true at its first ask, and that ask would also move its count
  // away from 0.
  blocked->seconds = 0;
  Link(a, c, {{Answer(false), false}, {blocked, false}});
  Start(a);
  // Taken while A runs. Copies follow the order of the transitions, so timers[0] is the one of 1
  // second and timers[1] the blocked one.
  const std::vector<TimerDecision*> timers = DecisionCopies<TimerDecision>();
  ASSERT_EQ(timers.size(), 2u);
  // With ticks of 0.5 s: false, false (the tick on which the count reaches 1), true.
  Step(0.5f);
  EXPECT_FLOAT_EQ(timers[0]->timer, 0.5f);
  Step(0.5f);
  EXPECT_EQ(Current()->label, "A");
  EXPECT_FLOAT_EQ(timers[0]->timer, 1.f);
  Step(0.5f);
  EXPECT_EQ(Current()->label, "B");
  EXPECT_FLOAT_EQ(timers[1]->timer, 0.f) << "a timer that is not asked does not count";
  EXPECT_FLOAT_EQ(timer->timer, 0.f) << "the authored timer is never run";

  // A timer of 0 seconds answers true at its first ask.
  JournalState* d = State("D");
  auto* instant = Decision<TimerDecision>();
  instant->seconds = 0;
  Link(d, State("E"), {{instant, false}});
  // This start replaces the machine and frees its copies, so the pointers in `timers` must not be
  // read from here on.
  Start(d);
  Step(0.5f);
  EXPECT_EQ(Current()->label, "E");
}

TEST_F(FsmTest, ASelfTransitionLeavesAndEntersAgainAndRestartsItsDecisions) {
  JournalState* a = State("A");
  auto* timer = Decision<TimerDecision>();
  timer->seconds = 0.5f;
  Link(a, a, {{timer, false}});
  Start(a);
  // Kept to compare with the state after the self-transition; the machine is not replaced in
  // between, so the pointer stays valid.
  const JournalState* copy = Current();
  Step(0.5f);  // counts to 0.5
  Step(0.5f);  // passes
  // The second update comes before the exit, because a tick updates its state first and only then
  // asks the transitions.
  EXPECT_EQ(journal, (Strings{"enter A", "update A", "update A", "exit A", "enter A"}));
  EXPECT_EQ(Current(), copy) << "one copy per state, however it is reached";
  EXPECT_FLOAT_EQ(DecisionCopies<TimerDecision>()[0]->timer, 0.f) << "entering started the timer again";
}

TEST_F(FsmTest, TwoMachinesOfOneGraphShareActionsButNoStateOrDecisionData) {
  auto root = std::make_unique<Core::Implementation::ActionsState::ActionsState>();
  // The states hold only a reference to the action and do not copy it, so both machines add to
  // this one object's counts.
  CountingAction action;
  root->enterActions.emplace_back(&action);
  root->updateActions.emplace_back(&action);
  root->exitActions.emplace_back(nullptr);  // an empty entry is skipped
  auto* timer = Decision<TimerDecision>();
  // Far longer than the ticks below add up to, so the transition does not fire and the timer only
  // counts.
  timer->seconds = 10;
  Link(root.get(), root.get(), {{timer, false}});

  // Built with the factory directly, because the agent's runner holds one machine at a time and
  // this test needs two side by side.
  auto first = FsmFactory(dreeve::Ref<StateAsset>(root.get())).Create();
  auto second = FsmFactory(dreeve::Ref<StateAsset>(root.get())).Create();
  first->Restart(*agent);
  second->Restart(*agent);
  first->Update(*agent, 0.25f);
  first->Update(*agent, 0.25f);
  second->Update(*agent, 0.25f);
  // Two enters, two updates of the first machine and one of the second make 5.
  EXPECT_EQ(action.runs, 5) << "both machines call the one action";
  EXPECT_EQ(action.deltaTimes, (std::vector<float>{0, 0, 0.25f, 0.25f, 0.25f})) << "entering runs with 0";
  // Goes through the machine's current state, whose slot names that machine's own decision copy
  // and not the authored timer.
  const auto timerOf = [](const Core::Interfaces::IStateMachine& machine) {
    const auto* state = dynamic_cast<const StateAsset*>(machine.CurrentState());
    return dynamic_cast<const TimerDecision*>(state->transitions[0].decisions[0].decisionAsset.Get())->timer;
  };
  // Two ticks of 0.25 give 0.5 here, and the second machine's single tick leaves it at 0.25.
  EXPECT_FLOAT_EQ(timerOf(*first), 0.5f);
  EXPECT_FLOAT_EQ(timerOf(*second), 0.25f);
  EXPECT_NE(first->CurrentState(), second->CurrentState());
}

TEST_F(FsmTest, TwoSlotsNamingOneDecisionGetTwoCopiesAndUnreachableStatesNone) {
  JournalState* a = State("A");
  JournalState* b = State("B");
  JournalState* unreachable = State("Unreachable");
  // This state leads into the graph but nothing leads to it. Copies are made by following
  // transitions from the root, so it gets none.
  Link(unreachable, a);
  FixedDecision* shared = Answer(true);
  Link(a, b, {{shared, false}, {shared, false}});
  Link(b, a);
  Start(a);
  ASSERT_NE(Machine(), nullptr);
  EXPECT_EQ(Machine()->Copies().states.size(), 2u);
  // Decisions are copied per slot and states per state: the shared decision counts twice, while A,
  // both root and target of B, counts once.
  EXPECT_EQ(Machine()->Copies().decisions.size(), 2u);
}

// Replacing a machine frees its copies (a second start, auto-start beside the enemy's own), and
// so does the runner's end: nothing the library makes outlives the machine it was made for.
TEST_F(FsmTest, AMachineOwnsItsCopiesAndASecondStartReplacesTheFirstWithoutLeavingIt) {
  JournalState* a = State("A");
  Link(a, State("B"), {{Answer(false), false}});
  Start(a);
  // These references only watch the copies. They turn false when the machine frees them, which is
  // how the test sees the release.
  const dreeve::Ref<StateAsset> firstRoot(dynamic_cast<StateAsset*>(runner->CurrentState()));
  const dreeve::Ref<DecisionAsset> firstDecision(Machine()->Copies().decisions.front().get());
  EXPECT_EQ(starter->rootState.Get(), firstRoot.Get()) << "the starter keeps the live root copy";

  // The root passed here is a copy owned by the running machine, so the new machine has to be
  // built from it before the old one is let go.
  Start(starter->rootState.Get());
  EXPECT_FALSE(firstRoot) << "the first machine's states were left behind";
  EXPECT_FALSE(firstDecision) << "the first machine's decisions were left behind";
  EXPECT_EQ(journal, (Strings{"enter A", "enter A"})) << "each build enters its root, nothing is exited";
  Step(0.5f);
  EXPECT_EQ(journal.back(), "update A");
  // Two enters and one update make 3 lines; a first machine still ticking would have added a
  // fourth.
  EXPECT_EQ(journal.size(), 3u) << "only the second machine ticks";

  const dreeve::Ref<StateAsset> secondRoot(dynamic_cast<StateAsset*>(runner->CurrentState()));
  // The runner owns the machine, so its end frees the copies, and the starter's reference to the
  // live root turns empty as well.
  dreeve::DestroyImmediate(runner);
  EXPECT_FALSE(secondRoot);
  EXPECT_FALSE(starter->rootState);
}

TEST_F(FsmTest, ABrokenGraphIsLoggedOnceAtTheStartAndRunsNothing) {
  struct Case {
    const char* name;
    bool missingTarget;
    const char* message;
  };
  // Assets made in code have no catalog key, so the states' names are empty here.
  for (const Case& c : {Case{"no target", true, "transition 1 of state '' has no target state"},
                        Case{"no decision", false, "transition 0 of state '' decision 0 has no decision asset"}}) {
    SCOPED_TRACE(c.name);
    auto root = std::make_unique<JournalState>();
    auto next = std::make_unique<JournalState>();
    // Gives the root a sound transition 0 in both cases, so the missing target added below is
    // transition 1.
    Link(root.get(), next.get());
    if (c.missingTarget) {
      Link(root.get(), nullptr);
    } else {
      // Here the fault sits in the second state, so it is found only if the whole reachable graph
      // is checked and not just the root.
      Link(next.get(), root.get());
      next->transitions[0].decisions.emplace_back();  // a slot without its decision
    }
    dreeve::LogCapture log;
    // Each case needs its own starter, because a starter logs a broken graph once and stays quiet
    // on later starts.
    FsmStarter* fresh = body->AddComponent<FsmStarter>();
    fresh->autoStart = false;
    fresh->rootState = root.get();
    // Set before the start, so that a root entered by mistake would leave a line in the journal.
    root->journal = &journal;
    fresh->StartFsm();
    fresh->StartFsm();
    EXPECT_EQ(log.Count(dreeve::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(dreeve::LogLevel::Error, c.message), 1);
    EXPECT_EQ(runner->Machine(), nullptr);
    EXPECT_TRUE(journal.empty());
    // The factory throws for the same graph that the starter only logs.
    EXPECT_THROW(FsmFactory(dreeve::Ref<StateAsset>(root.get())).Create(), FsmGraphError);
    // Removed while the root it was given is still alive, since that state ends with this pass of
    // the loop.
    dreeve::DestroyImmediate(fresh);
  }
}

TEST_F(FsmTest, WithoutARootTheStartLogsAndKeepsTheRunningMachine) {
  JournalState* a = State("A");
  Start(a);
  const auto* running = runner->Machine();
  dreeve::LogCapture log;
  // The first start left the live root copy in the starter; clearing it sets up the start without
  // a root.
  starter->rootState = nullptr;
  starter->StartFsm();
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "There is no root state"), 1);
  EXPECT_EQ(runner->Machine(), running);
}

TEST_F(FsmTest, ADecisionLostFromARunningMachineIsLoggedOnceAndTheStateTicksOn) {
  JournalState* a = State("A");
  Link(a, State("B"), {{Answer(true), false}});
  Start(a);
  // Changes the running copy, after the check at the start has passed, so the loss can only be
  // noticed while ticking.
  Current()->transitions[0].decisions[0].decisionAsset = nullptr;
  dreeve::LogCapture log;
  Step(0.5f, 4);
  // Four ticks meet the missing decision but log it once. The slot does not pass either, or the
  // machine would have moved to B.
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "DecisionAsset is missing"), 1);
  EXPECT_EQ(Current()->label, "A");
  EXPECT_EQ(Current()->updates, 4) << "the runner ticks the same state again each frame";
}

TEST_F(FsmTest, AMachineReplacedDuringItsOwnTickLivesToTheEndOfThatTick) {
  auto root = std::make_unique<Core::Implementation::ActionsState::ActionsState>();
  RestartFromInsideAction restart;
  CountingAction after;
  root->updateActions.emplace_back(&restart);
  // Runs after the restart in the same list, so it is called from a machine that has already been
  // replaced. One run per tick shows that the old tick is carried to its end.
  root->updateActions.emplace_back(&after);
  Start(root.get());
  Step(0.5f, 3);  // each tick replaces the machine it runs in; the sanitizers watch the rest
  EXPECT_EQ(after.runs, 3);
  ASSERT_NE(runner->Machine(), nullptr);
}

TEST_F(FsmTest, TheDebugActionJoinsItsLiteralsTheAgentsNameAndItsMessage) {
  Core::Basic::Actions::DebugAction action;
  dreeve::LogCapture log;
  action.message = "hello";
  action.Execute(*agent, 0);
  // Without a message the label and its trailing space are still written, as the second entry
  // shows.
  action.message.clear();
  action.Execute(*agent, 0);
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_EQ(log.Entries()[0].message, "[DebugAction] Object: Agent. Execute. Message: hello");
  EXPECT_EQ(log.Entries()[1].message, "[DebugAction] Object: Agent. Execute. Message: ");
  EXPECT_EQ(log.Entries()[0].level, dreeve::LogLevel::Info);
  EXPECT_EQ(log.Entries()[0].context, "Agent");
}

TEST_F(FsmTest, ObjectInRangeAnswersWhetherAColliderOfItsMaskIsWithinTheRadius) {
  dreeve::GameObject* other = dreeve::GameObject::Create("Other");
  other->SetLayer(3);
  other->transform()->SetPosition(dreeve::Vector3(2, 0, 0));
  other->AddComponent<dreeve::SphereCollider>()->SetRadius(0.5f);
  // The collider was moved without a physics step, so the new position has to be passed on before
  // the query.
  dreeve::Physics::SyncTransforms();
  Core::Basic::Decisions::ObjectInRangeDecision decision;
  struct Case {
    float radius;
    int mask;
    bool found;
  };
  // The sphere's centre is 2 away and its radius is 0.5, so its surface begins at 1.5: a range of
  // 1.6 touches it and 1.4 does not. The last case reaches far enough, but its mask holds layer 4
  // and the object is on layer 3.
  for (const Case& c : {Case{1.6f, 1 << 3, true}, Case{1.4f, 1 << 3, false}, Case{3, 1 << 4, false}}) {
    decision.radius = c.radius;
    decision.mask = c.mask;
    EXPECT_EQ(decision.Decide(*agent, 0), c.found) << c.radius << " " << c.mask;
  }
}

}  // namespace
}  // namespace TolvarGames::Velmora::test
