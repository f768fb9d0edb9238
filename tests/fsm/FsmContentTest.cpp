// Graphs as content: state and decision assets that name each other (in cycles), checked as they
// load, so that a machine is never built from a broken graph.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "game/fsm/basic/TimerDecision.h"
#include "game/fsm/components/FsmAgent.h"
#include "game/fsm/components/FsmRunner.h"
#include "game/fsm/components/FsmStarter.h"
#include "game/fsm/implementation/StateAsset.h"
#include "game/fsm/implementation/StateMachine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace TolvarGames::Velmora::test {
namespace {

using Core::Implementation::StateAsset;

// These keys are the names that the asset references in the files use, and the template key is
// what the tests instantiate.
const char* kCatalog = R"({"entries": [
  {"key": "Agent", "kind": "template", "file": "templates/Agent.json"},
  {"key": "Idle", "kind": "asset", "file": "fsm/Idle.json"},
  {"key": "Walk", "kind": "asset", "file": "fsm/Walk.json"},
  {"key": "Wait", "kind": "asset", "file": "fsm/Wait.json"},
  {"key": "Always", "kind": "asset", "file": "fsm/Always.json"}
]})";

// Writes a small content folder and opens it as the catalog. In the default graph Idle goes to
// Walk when Wait has counted its 0.5 seconds. Walk's way back to Idle is guarded by a negated true
// decision, so it fails, and its unguarded second transition leads to Walk itself.
class FsmContentTest : public dreeve::test::EngineTest {
 protected:
  void Write(const std::map<std::string, std::string>& overrides) {
    std::map<std::string, std::string> files = {
        {"catalog.json", kCatalog},
        {"templates/Agent.json", R"({"name": "Agent", "components": [
            {"type": "FsmAgent"}, {"type": "FsmRunner", "myAgent": {"ref": "#FsmAgent"}},
            {"type": "FsmStarter", "rootState": {"asset": "Idle"}}]})"},
        {"fsm/Idle.json", R"({"type": "ActionsState", "transitions": [
            {"name": "rested", "to": {"asset": "Walk"}, "decisions": [{"decisionAsset": {"asset": "Wait"}}]}]})"},
        {"fsm/Walk.json", R"({"type": "ActionsState", "transitions": [
            {"to": {"asset": "Idle"}, "decisions": [{"isNot": true, "decisionAsset": {"asset": "Always"}}]},
            {"to": {"asset": "Walk"}}]})"},
        {"fsm/Wait.json", R"({"type": "TimerDecision", "seconds": 0.5})"},
        {"fsm/Always.json", R"({"type": "TrueDecision"})"},
    };
    // An override replaces the default file of the same name, so a test spells out only the file
    // it wants to break.
    for (const auto& [name, text] : overrides) files[name] = text;
    for (const auto& [name, text] : files) {
      std::filesystem::create_directories((folder / name).parent_path());
      // The temporary stream is closed at the end of the statement, so each file is complete on
      // disk before the catalog is opened.
      std::ofstream(folder / name) << text;
    }
    catalog = &engine->System<dreeve::ContentCatalog>();
    // Opened anew on every call, which the broken-graph cases rely on to have their own version of
    // Walk read.
    catalog->Open(folder.Path());
  }

  dreeve::test::TempFolder folder{"dreeve-fsm-content"};
  dreeve::ContentCatalog* catalog = nullptr;
};

TEST_F(FsmContentTest, AGraphInCyclesLoadsAndEachCopyKeepsItsStatesName) {
  Write({});
  dreeve::GameObject* agent = catalog->Instantiate("Agent");
  ASSERT_NE(agent, nullptr);
  auto* runner = agent->GetComponent<Core::Components::FsmRunner>();
  Step(0.25f);  // the starter's first frame starts the machine
  ASSERT_NE(runner->CurrentState(), nullptr);
  EXPECT_EQ(runner->CurrentState()->Name(), "Idle");
  // The running state has the asset's name but is a different object, so running it does not
  // change the loaded asset.
  EXPECT_NE(runner->CurrentState(), catalog->LoadAsset<StateAsset>("Idle"));
  // Three ticks are needed for 0.5 seconds: the timer counts to 0.25, then to 0.5 while still
  // answering false, and answers true on the third.
  Step(0.25f);
  Step(0.25f);
  Step(0.25f);  // the timer reached 0.5 on the tick before
  EXPECT_EQ(runner->CurrentState()->Name(), "Walk");
  Step(0.25f);  // the negated true decision fails; the self-transition passes
  EXPECT_EQ(runner->CurrentState()->Name(), "Walk");
  const auto* machine = dynamic_cast<const Core::Implementation::StateMachine*>(runner->Machine());
  ASSERT_NE(machine, nullptr);
  // Idle and Walk give two states although they name each other and Walk names itself; Wait and
  // Always fill one slot each, giving two decisions.
  EXPECT_EQ(machine->Copies().states.size(), 2u);
  EXPECT_EQ(machine->Copies().decisions.size(), 2u);
}

TEST_F(FsmContentTest, ABrokenGraphIsAContentErrorNamingTheStateAndTheTransition) {
  struct Case {
    const char* name;
    std::string walk;
    const char* path;
    const char* message;
  };
  // Each case breaks only Walk. Paths count from 0, so a missing target in the second transition
  // is reported at transitions[1].to.
  const Case cases[] = {
      {"transition without a target", R"({"type": "ActionsState", "transitions": [{"to": {"asset": "Idle"}}, {}]})",
       "transitions[1].to", "a transition needs a target state"},
      {"transition to null", R"({"type": "ActionsState", "transitions": [{"to": null}]})", "transitions[0].to",
       "a transition needs a target state"},
      {"slot without a decision",
       R"({"type": "ActionsState", "transitions": [{"to": {"asset": "Idle"}, "decisions": [{"isNot": true}]}]})",
       "transitions[0].decisions[0].decisionAsset", "a decision slot needs a decision asset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write({{"fsm/Walk.json", c.walk}});
    // The error is caught by hand and kept, because its file, path and message are all checked
    // below.
    std::optional<dreeve::ContentError> error;
    try {
      catalog->LoadAsset("Walk");
    } catch (const dreeve::ContentError& e) {
      error = e;
    }
    // Must stop the test when nothing was thrown, since the lines below read the optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->File(), "fsm/Walk.json") << error->what();
    EXPECT_EQ(error->Path(), c.path) << error->what();
    // Looks for the text within the message, so the loader may add words around it.
    EXPECT_NE(error->Message().find(c.message), std::string::npos) << error->what();
    // The state that names it fails too, naming the broken file: no agent is ever made of it.
    EXPECT_THROW(catalog->Instantiate("Agent"), dreeve::ContentError);
  }
}

}  // namespace
}  // namespace TolvarGames::Velmora::test
