/*
 * Checks the way from a controller file on disk through the content catalog to an Animator that
 * plays it. The fixture writes a small content folder with a good and a broken controller and one
 * template for each, then opens the engine's catalog on it. The tests cover registration, playback
 * over stepped frames and the errors for broken files. The last test swaps the broken file row by
 * row and opens a new catalog each time, so no row sees what an earlier one loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TempFolder.h"

namespace dreeve {
namespace {

namespace fs = std::filesystem;

class AnimatorContentTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Process id and test name keep test programs that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() / ("dreeve_anim_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids come round again, so a folder left by an aborted run may already be there.
    fs::remove_all(folder);
    fs::create_directories(folder / "Anim");
    Write("catalog.json", R"({"entries": [
      {"key": "Character_Controller", "kind": "asset", "file": "Anim/Character.controller.json"},
      {"key": "Bad_Controller", "kind": "asset", "file": "Anim/Bad.controller.json"},
      {"key": "Prefab_Miner", "kind": "template", "file": "Miner.json"},
      {"key": "Prefab_BadMiner", "kind": "template", "file": "BadMiner.json"}
    ]})");
    Write("Anim/Character.controller.json", test::ReadAnimFixture("Character.controller.json").dump(2));
    // The only state is Idle, so the transition to Run leads nowhere. That is the single mistake
    // in this file.
    Write("Anim/Bad.controller.json", R"({"type": "AnimatorController",
      "states": [{"name": "Idle", "clip": {"length": 1}, "transitions": [{"to": "Run", "hasExitTime": true}]}]})");
    Write("Miner.json", R"({"name": "Miner",
      "components": [{"type": "Animator", "controller": {"asset": "Character_Controller"}, "speed": 2}],
      "children": [{"name": "Rig", "children": [{"name": "ToolBone"}]}]})");
    Write("BadMiner.json", R"({"name": "Miner",
      "components": [{"type": "Animator", "controller": {"asset": "Bad_Controller"}}]})");
    catalog().Open(folder);
  }
  void TearDown() override {
    // The engine is taken down while the content files still exist; the folder goes last.
    EngineTest::TearDown();
    fs::remove_all(folder);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line runs. The folder in the name must already exist.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  ContentCatalog& catalog() { return engine->System<ContentCatalog>(); }

  fs::path folder;
};

TEST_F(AnimatorContentTest, TheTypesAreRegistered) {
  const TypeInfo* controller = TypeRegistry::Global().Find("AnimatorController");
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->kind, TypeKind::Asset);
  const TypeInfo* animator = TypeRegistry::Global().Find("Animator");
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->kind, TypeKind::Component);
}

TEST_F(AnimatorContentTest, ATemplateAnimatorPlaysItsLoadedController) {
  GameObject* miner = catalog().Instantiate("Prefab_Miner");
  ASSERT_NE(miner, nullptr);
  auto* animator = miner->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  ASSERT_TRUE(animator->controller);
  EXPECT_EQ(animator->controller->Key(), "Character_Controller");
  EXPECT_FLOAT_EQ(animator->speed, 2.f);
  // Set before the first step, which evaluates the transition and must land in Mining.
  animator->SetInteger("MiningId", 1);
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Mining");
  Step(0.125f);  // 0.25 s of clip at speed 2
  // The path starts below the miner, so it depends on the child names Rig and ToolBone in
  // Miner.json.
  EXPECT_FLOAT_EQ(miner->transform()->Find("Rig/ToolBone")->LocalScale().x, 0.5f);
}

TEST_F(AnimatorContentTest, ABadControllerStopsTheLoadWithANamedError) {
  try {
    catalog().LoadAsset("Bad_Controller");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "Anim/Bad.controller.json: states[0].transitions[0].to: unknown state \"Run\"");
  }
  // The same mistake must also surface when the controller is only reached through a template's
  // reference.
  EXPECT_THROW(catalog().Instantiate("Prefab_BadMiner"), ContentError);
}

// The table of bad input of a controller file: each row stops the load with an error naming the
// file and the field, or loads; none crashes, blocks or reads outside the content folder.
TEST_F(AnimatorContentTest, EveryHostileControllerFileStopsTheLoadWithANamedError) {
  const std::string good =
      R"({"type": "AnimatorController", "parameters": [{"name": "Speed", "type": "Float"}],
          "states": [{"name": "Idle", "clip": {"length": 1, "events": [{"time": 0.5, "function": "Hit"}]}}]})";
  const std::string file = "Anim/Bad.controller.json";
  const test::TempFolder outside("dreeve-anim-outside");
  // The file outside the content folder is a valid controller, so a row that points to it cannot
  // fail merely because of bad content.
  std::ofstream(outside / "elsewhere.json") << good;
  const std::string deep = test::HostileFile::Nested(100000);
  // The path entries[1].file is the catalog entry of Bad_Controller, the second one in SetUp.
  // Reordering the entries there would break these rows.
  std::vector<test::HostileContentRow> rows =
      test::HostileContentRows(good, "entries[1].file", outside / "elsewhere.json");
  const auto text = [](const char* name, std::string body, std::string path, std::string message) {
    return test::HostileContentRow{test::HostileFile::Text(name, std::move(body)), std::move(path), std::move(message)};
  };
  const std::string idle = R"({"name": "Idle", "clip": {"length": 1}})";
  rows.push_back(text("a wrong kind of a field", R"({"type": "AnimatorController", "parameters": 5})", "parameters",
                      "expected a list, got the number 5"));
  // 4294967296 is 2 to the power of 32, one more than the largest unsigned 32-bit number.
  rows.push_back(
      text("a number beyond 32 bits",
           R"({"type": "AnimatorController", "parameters": [{"name": "Id", "type": "Int", "default": 4294967296}],
                          "states": [)" +
               idle + "]}",
           "parameters[0].default", "number out of range"));
  // NaN is not JSON at all, so parsing fails before there is a field to name and the expected path
  // is empty.
  rows.push_back(text("NaN", R"({"type": "AnimatorController", "states": [{"name": "Idle", "clip": {"length": NaN}}]})",
                      "", "malformed JSON"));
  rows.push_back(text("an event argument nested 100,000 deep",
                      R"({"type": "AnimatorController", "states": [{"name": "Idle", "clip": {"length": 1,
                          "events": [{"time": 0, "function": "Hit", "arg": )" +
                          deep + "}]}}]}",
                      "states[0].clip.events[0].arg", "nests deeper than 16 levels"));
  rows.push_back(
      text("a key given twice",
           R"({"type": "AnimatorController", "states": [{"name": "Idle", "name": "Run", "clip": {"length": 1}}]})",
           "states[0].name", "the key 'name' is given twice"));
  rows.push_back(text(
      "an unknown parameter type",
      R"({"type": "AnimatorController", "parameters": [{"name": "Id", "type": "Vector"}], "states": [)" + idle + "]}",
      "parameters[0].type", "unknown parameter type \"Vector\""));
  rows.push_back(
      text("an unknown asset type", R"({"type": "AnimatorControler"})", "type", "unknown type 'AnimatorControler'"));

  for (const test::HostileContentRow& row : rows) {
    SCOPED_TRACE(row.file.name);
    // Clears whatever the row before left at this path, even a folder, before the next file is
    // planted.
    fs::remove_all(folder / file);
    row.file.plant(folder / file);
    ContentCatalog fresh;  // opened anew, as a start would
    // A copy of the error is kept so that the checks can run outside the catch block, including
    // the check that there was an error at all.
    std::optional<ContentError> error;
    try {
      fresh.Open(folder);
      fresh.LoadAsset("Bad_Controller");
    } catch (const ContentError& e) {
      error = e;
    }
    // An empty message marks a row that must load. The error is read only when the expectation
    // fails, which is when it exists.
    if (row.message.empty()) {
      EXPECT_FALSE(error.has_value()) << error->what();
      continue;
    }
    ASSERT_TRUE(error.has_value()) << "no error";
    // Rows marked atOpen already fail in Open, where the catalog file is to blame; the others fail
    // in LoadAsset and must name the controller file.
    EXPECT_EQ(error->File(), row.atOpen ? "catalog.json" : file) << error->what();
    EXPECT_EQ(error->Path(), row.path) << error->what();
    EXPECT_NE(error->Message().find(row.message), std::string::npos) << error->what();
  }
}

}  // namespace
}  // namespace dreeve
