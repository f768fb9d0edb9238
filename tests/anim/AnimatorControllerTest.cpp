/*
 * Feeds controller JSON to AnimatorController::Parse and checks both what a good document becomes
 * and how a bad one is refused. The good document is the shared fixture, read back through the
 * lists and index lookups of the parsed controller. The bad ones start from a small valid document
 * that each case changes in one spot before parsing. The full text of the resulting ContentError
 * is compared, so the field path and the wording are both under test, and a reworded message has
 * to be changed here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "tests/anim/AnimTestSupport.h"

namespace dreeve {
namespace {

TEST(AnimatorControllerTest, ReadsTheFixtureController) {
  auto c = AnimatorController::Parse(test::ReadAnimFixture("Character.controller.json"), "Character.controller.json");
  // The size checks on lists use ASSERT because the lines after them index into the list; a
  // shorter list must stop the test there and not be read past its end.
  ASSERT_EQ(c->Parameters().size(), 5u);
  EXPECT_EQ(c->Parameters()[1].type, AnimatorParameterType::Int);
  // Lookup goes by the hash of the name and yields a position in Parameters(); 4 is the last of
  // the five.
  EXPECT_EQ(c->FindParameter(Animator::StringToHash("Hit")), 4);
  ASSERT_EQ(c->Layers().size(), 2u);
  // A layer's defaultState is an index into the state list that all layers share, so it is looked
  // up in States() and not in the layer itself.
  EXPECT_EQ(c->States()[c->Layers()[0].defaultState].name, "Idle");
  EXPECT_EQ(c->States()[c->Layers()[1].defaultState].name, "Breathe");
  EXPECT_FLOAT_EQ(c->Layers()[1].defaultWeight, 0.f);
  // The result of FindState is used as an index straight away, so the fixture must keep a state
  // named "Mining" in layer 0.
  const AnimatorState& mining = c->States()[c->FindState(0, "Mining")];
  EXPECT_EQ(mining.clip.name, "Swing");
  ASSERT_EQ(mining.clip.events.size(), 1u);
  EXPECT_EQ(mining.clip.events[0].function, "StopMining");
  ASSERT_EQ(mining.clip.curves.size(), 1u);
  EXPECT_FLOAT_EQ(mining.clip.curves[0].curve.Evaluate(0.25f), 0.5f);  // straight between keys
  // Transitions from any state are kept on the layer, apart from the transitions of the single
  // states.
  EXPECT_EQ(c->Layers()[0].anyStateTransitions.size(), 1u);
  EXPECT_EQ(c->SourceName(), "Character.controller.json");
}

// A minimal valid controller; each case breaks one thing.
Json Base() {
  // The order of the entries matters: the cases below reach them by index and the expected
  // messages repeat those indexes (Idle is states[0], Walk states[1], Jump states[2]). The
  // document has no "layers" and no "type", and it must still parse, so both are optional. The
  // condition on "Go" gives no mode because a trigger needs none.
  return Json::parse(R"({
    "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Go", "type": "Trigger"}, {"name": "On", "type": "Bool"}],
    "states": [
      {"name": "Idle", "clip": {"length": 1}, "transitions": [{"to": "Walk", "conditions": [{"parameter": "Go"}]}]},
      {"name": "Walk", "clip": {"length": 1, "loop": true}},
      {"name": "Jump", "clip": {"length": 1}, "transitions": [{"to": "Idle", "hasExitTime": true}]}
    ]})");
}

// Runs as one test over a table, so a new kind of bad input needs only a new entry with its change
// and its message.
TEST(AnimatorControllerTest, BadFilesGiveOneErrorNamingFileAndField) {
  struct Case {
    const char* what;
    // Edits a fresh copy of the base document in place, so a case can't affect the ones after it.
    std::function<void(Json&)> change;
    // Compared for equality, not as a part of the message.
    std::string error;
  };
  const Case cases[] = {
      {"unknown target state",
       [](Json& j) { j["states"][2]["transitions"] = Json::parse(R"([{"to": "Run", "hasExitTime": true}])"); },
       "Player.controller.json: states[2].transitions[0].to: unknown state \"Run\""},
      {"unknown parameter", [](Json& j) { j["states"][0]["transitions"][0]["conditions"][0]["parameter"] = "Jumping"; },
       "Player.controller.json: states[0].transitions[0].conditions[0].parameter: unknown parameter \"Jumping\""},
      {"mode of another kind",
       [](Json& j) {
         // Replaces the whole condition list, because "On" is a Bool and an ordering mode such as
         // "Greater" has no meaning for it.
         j["states"][0]["transitions"][0]["conditions"] = Json::parse(R"([{"parameter": "On", "mode": "Greater"}])");
       },
       "Player.controller.json: states[0].transitions[0].conditions[0].mode: mode \"Greater\" does not apply to the "
       "Bool parameter \"On\""},
      {"missing threshold",
       [](Json& j) {
         // "Less" does fit the Float "Speed", so the only thing wrong is the number to compare
         // with. A missing field has no place of its own, so the path stops at the condition that
         // lacks it.
         j["states"][0]["transitions"][0]["conditions"] = Json::parse(R"([{"parameter": "Speed", "mode": "Less"}])");
       },
       "Player.controller.json: states[0].transitions[0].conditions[0]: missing field 'threshold'"},
      {"transition without condition or exit time",
       [](Json& j) { j["states"][0]["transitions"][0].erase("conditions"); },
       "Player.controller.json: states[0].transitions[0]: a transition needs a condition or an exit time"},
      {"unknown field", [](Json& j) { j["states"][1]["clip"]["lenght"] = 2; },
       "Player.controller.json: states[1].clip.lenght: unknown field 'lenght'"},
      {"clip without length", [](Json& j) { j["states"][1]["clip"].erase("length"); },
       "Player.controller.json: states[1].clip: missing field 'length'"},
      {"zero length", [](Json& j) { j["states"][1]["clip"]["length"] = 0; },
       "Player.controller.json: states[1].clip.length: must be greater than 0"},
      {"event after the clip's end",
       [](Json& j) { j["states"][1]["clip"]["events"] = Json::parse(R"([{"time": 1.5, "function": "Step"}])"); },
       "Player.controller.json: states[1].clip.events[0].time: must be between 0 and the clip's length"},
      {"unknown curve property",
       [](Json& j) {
         // The path and the key are well formed, which leaves the property name as the one thing
         // to refuse.
         j["states"][1]["clip"]["curves"] =
             Json::parse(R"([{"path": "Bone", "property": "scale", "keys": [{"time": 0, "value": 1}]}])");
       },
       "Player.controller.json: states[1].clip.curves[0].property: unknown property \"scale\" (expected one of "
       "localPosition.x, localPosition.y, localPosition.z, localScale.x, localScale.y, localScale.z, "
       "localEulerAngles.x, localEulerAngles.y, localEulerAngles.z)"},
      {"keys out of order",
       [](Json& j) {
         // The time falls from 0.5 to 0.2, and the error points at the later key, keys[1], where
         // the order breaks.
         j["states"][1]["clip"]["curves"] = Json::parse(
             R"([{"property": "localScale.x", "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]}])");
       },
       "Player.controller.json: states[1].clip.curves[0].keys[1].time: keys must be in increasing time order"},
      {"duplicate parameter", [](Json& j) { j["parameters"][1]["name"] = "Speed"; },
       "Player.controller.json: parameters[1].name: duplicate parameter \"Speed\""},
      {"unknown parameter type", [](Json& j) { j["parameters"][0]["type"] = "Double"; },
       "Player.controller.json: parameters[0].type: unknown parameter type \"Double\" (expected one of Float, Int, "
       "Bool, Trigger)"},
      {"wrong kind of value", [](Json& j) { j["states"][1]["clip"]["loop"] = "yes"; },
       "Player.controller.json: states[1].clip.loop: expected true or false, got text"},
      {"no states", [](Json& j) { j["states"] = Json::array(); },
       "Player.controller.json: states: a controller needs at least one state"},
      {"unknown layer", [](Json& j) { j["states"][1]["layer"] = "Legs"; },
       "Player.controller.json: states[1].layer: unknown layer \"Legs\""},
      {"unknown default state",
       [](Json& j) { j["layers"] = Json::parse(R"([{"name": "Base", "defaultState": "Swim"}])"); },
       "Player.controller.json: layers[0].defaultState: unknown state \"Swim\""},
      {"wrong asset type", [](Json& j) { j["type"] = "Timeline"; },
       "Player.controller.json: type: expected \"AnimatorController\", got \"Timeline\""},
  };
  for (const auto& c : cases) {
    // Adds the case's label to failures inside the loop, which otherwise would all report the same
    // line.
    SCOPED_TRACE(c.what);
    Json j = Base();
    c.change(j);
    try {
      AnimatorController::Parse(j, "Player.controller.json");
      // Reached only if Parse accepted the broken document. The failure is recorded without
      // leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      // Only ContentError is caught; another exception type leaves the loop and fails the whole
      // test.
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // The unchanged base has to parse, or the cases above could fail for a reason other than their
  // own change.
  EXPECT_NO_THROW(AnimatorController::Parse(Base(), "Player.controller.json"));
}

}  // namespace
}  // namespace dreeve
