/*
 * Tests the state machine and its configuration through states that write their calls to a
 * journal. The fixture's factory builds the states when the machine asks for its configuration,
 * and keeps raw pointers to two of them for comparison with `ActiveState`. A test then enters
 * states by type and compares the whole journal, so a missing, extra or misplaced call fails it.
 * The last two tests use the configuration alone, to pin down how states are keyed, replaced and
 * refused.
 */
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/foundation/state_machine/GameStateMachine.h"

namespace Foundation::test {
namespace {

using namespace TolvarSDK::GameStateMachine::Interfaces;
using ::testing::ElementsAre;
using TolvarSDK::GameStateMachine::Implementation::GameStateMachine;
using TolvarSDK::GameStateMachine::Implementation::StateMachineConfiguration;

using Journal = std::vector<std::string>;

// Base of the simple test states. It writes the line before running the callback or throwing, so
// the journal shows that a call was made even when it did not finish. The journal is held by
// reference and must outlive the state.
class RecordingState : public IState {
 public:
  RecordingState(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
  void Enter() override {
    journal.push_back(name + ".Enter");
    // An unset callback is skipped, since calling an empty `std::function` throws.
    if (onEnter) onEnter();
  }
  void Exit() override {
    journal.push_back(name + ".Exit");
    if (throwOnExit) throw std::runtime_error(name + " cannot exit");
  }
  std::function<void()> onEnter;
  bool throwOnExit = false;

 protected:
  Journal& journal;
  std::string name;
};

// The states differ in class and not in behaviour, because the class is what the machine looks
// them up by.
class StateA : public RecordingState {
  using RecordingState::RecordingState;
};
class StateB : public RecordingState {
  using RecordingState::RecordingState;
};
class DerivedA : public StateA {
  using StateA::StateA;
};
class Unregistered : public RecordingState {
  using RecordingState::RecordingState;
};

struct LevelPayload {
  int level = 0;
};

// Implements both contracts with one Exit, as the virtual base allows.
class PayloadState : public IState, public IPayloadState<LevelPayload> {
 public:
  explicit PayloadState(Journal& journal) : journal(journal) {}
  void Enter() override { journal.push_back("P.Enter"); }
  void Enter(LevelPayload payload) override { journal.push_back("P.Enter(" + std::to_string(payload.level) + ")"); }
  void Exit() override { journal.push_back("P.Exit"); }

 private:
  Journal& journal;
};

class Factory : public IGameStateMachineConfigurationFactory {
 public:
  explicit Factory(Journal& journal) : journal(journal) {}
  StateMachineConfiguration CreateConfiguration(IGameStateMachine& stateMachine) override {
    // Keeps just the address: the machine is still inside its constructor here and has no states
    // yet.
    machineSeen = &stateMachine;
    StateMachineConfiguration configuration;
    auto a = std::make_unique<StateA>(journal, "A");
    auto b = std::make_unique<StateB>(journal, "B");
    // Taken before the moves below. Moving a `unique_ptr` hands over ownership but leaves the
    // object where it is, so these stay valid for as long as the configuration keeps the states.
    stateA = a.get();
    stateB = b.get();
    configuration.AddState(std::move(a)).AddState(std::move(b)).AddState(std::make_unique<PayloadState>(journal));
    // Does not replace the `StateA` entry, although `DerivedA` is a `StateA`: entries are keyed by
    // the run-time class.
    configuration.AddState(std::make_unique<DerivedA>(journal, "DerivedA"));
    return configuration;
  }
  Journal& journal;
  IGameStateMachine* machineSeen = nullptr;
  StateA* stateA = nullptr;
  StateB* stateB = nullptr;
};

class GameStateMachineTest : public ::testing::Test {
 protected:
  // The order of these three matters. The factory needs the journal and the machine needs the
  // factory while being constructed, and destruction runs in reverse, so the states go before the
  // journal they refer to.
  Journal journal;
  Factory factory{journal};
  GameStateMachine machine{factory};
};

TEST_F(GameStateMachineTest, FactoryReceivesTheMachineBeingBuilt) {
  EXPECT_EQ(factory.machineSeen, &machine);
  EXPECT_EQ(machine.ActiveState(), nullptr);
}

TEST_F(GameStateMachineTest, SwitchingExitsTheOldStateBeforeEnteringTheNew) {
  machine.Enter<StateA>();
  EXPECT_THAT(journal, ElementsAre("A.Enter"));  // the first Enter exits nothing
  machine.Enter<StateB>();
  EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Exit", "B.Enter"));
  EXPECT_EQ(machine.ActiveState(), factory.stateB);
}

// Entering the active state again is a full exit and entry, not a no-op, and no second instance is
// made.
TEST_F(GameStateMachineTest, EnteringTheActiveStateExitsAndEntersTheSameInstance) {
  machine.Enter<StateA>();
  machine.Enter<StateA>();
  EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Exit", "A.Enter"));
  EXPECT_EQ(machine.ActiveState(), factory.stateA);
}

TEST_F(GameStateMachineTest, LookupIsByExactType) {
  machine.Enter<DerivedA>();
  machine.Enter<StateA>();
  EXPECT_THAT(journal, ElementsAre("DerivedA.Enter", "DerivedA.Exit", "A.Enter"));
  EXPECT_EQ(machine.ActiveState(), factory.stateA);
}

// The old state is exited before the new one is looked up. The failed lookup therefore leaves A as
// the active state even though its `Exit` has already run.
TEST_F(GameStateMachineTest, UnregisteredTypeFailsAfterTheOldStateExited) {
  machine.Enter<StateA>();
  EXPECT_THROW(machine.Enter<Unregistered>(), std::out_of_range);
  EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Exit"));
  EXPECT_EQ(machine.ActiveState(), factory.stateA);
}

TEST_F(GameStateMachineTest, ThrowingExitLeavesTheActiveStateUnchanged) {
  machine.Enter<StateA>();
  factory.stateA->throwOnExit = true;
  EXPECT_THROW(machine.Enter<StateB>(), std::runtime_error);
  // "A.Exit" appears because the state writes its line before throwing. "B.Enter" is missing: the
  // exception ends the switch before B is entered.
  EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Exit"));
  EXPECT_EQ(machine.ActiveState(), factory.stateA);
}

TEST_F(GameStateMachineTest, StateMayEnterAnotherFromItsOwnEnter) {
  factory.stateA->onEnter = [this] { machine.Enter<StateB>(); };
  machine.Enter<StateA>();
  // The nested call exits A, so A must already be the active state when its own `Enter` runs. B is
  // still active at the end, so the outer call must not set the active state again after A's
  // `Enter` returns.
  EXPECT_THAT(journal, ElementsAre("A.Enter", "A.Exit", "B.Enter"));
  EXPECT_EQ(machine.ActiveState(), factory.stateB);
}

TEST_F(GameStateMachineTest, PayloadFormPassesThePayload) {
  // The payload type is given explicitly, which lets the bare `{7}` build a `LevelPayload`. Both
  // forms lead to the same state, hence the single "P.Exit" between the two entries.
  machine.Enter<PayloadState, LevelPayload>({7});
  machine.Enter<PayloadState>();
  EXPECT_THAT(journal, ElementsAre("P.Enter(7)", "P.Exit", "P.Enter"));
}

TEST(StateMachineConfigurationTest, AddingTheSameClassReplacesTheEntry) {
  Journal journal;
  StateMachineConfiguration configuration;
  auto first = std::make_unique<StateA>(journal, "first");
  auto second = std::make_unique<StateA>(journal, "second");
  StateA* secondRaw = second.get();
  // `AddState` returns the configuration itself, which is what makes chained calls possible.
  EXPECT_EQ(&configuration.AddState(std::move(first)), &configuration);
  configuration.AddState(std::move(second));
  EXPECT_EQ(configuration.Count(), 1u);
  EXPECT_EQ(&configuration.GetState<StateA>(), secondRaw);
}

TEST(StateMachineConfigurationTest, StatesAreStoredUnderTheirRunTimeType) {
  Journal journal;
  StateMachineConfiguration configuration;
  // Added through a base-class pointer: still found under the most derived class only.
  configuration.AddState(std::unique_ptr<StateA>(std::make_unique<DerivedA>(journal, "D")));
  EXPECT_NO_THROW(configuration.GetState<DerivedA>());
  EXPECT_THROW(configuration.GetState<StateA>(), std::out_of_range);
  // A null pointer has no run-time type to be stored under, so it is refused.
  EXPECT_THROW(configuration.AddState(std::unique_ptr<StateA>()), std::invalid_argument);
}

}  // namespace
}  // namespace Foundation::test
