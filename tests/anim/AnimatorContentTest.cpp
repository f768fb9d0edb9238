#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/anim/AnimTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

namespace fs = std::filesystem;

class AnimatorContentTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder = fs::temp_directory_path() / ("dreeve_anim_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "Anim");
    Write("catalog.json", R"({"entries": [
      {"key": "Character_Controller", "kind": "asset", "file": "Anim/Character.controller.json"},
      {"key": "Bad_Controller", "kind": "asset", "file": "Anim/Bad.controller.json"},
      {"key": "Prefab_Miner", "kind": "template", "file": "Miner.json"},
      {"key": "Prefab_BadMiner", "kind": "template", "file": "BadMiner.json"}
    ]})");
    Write("Anim/Character.controller.json", test::ReadAnimFixture("Character.controller.json").dump(2));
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
    EngineTest::TearDown();
    fs::remove_all(folder);
  }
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
  animator->SetInteger("MiningId", 1);
  Step(0.125f);
  EXPECT_EQ(animator->CurrentStateName(), "Mining");
  Step(0.125f);  // 0.25 s of clip at speed 2
  EXPECT_FLOAT_EQ(miner->transform()->Find("Rig/ToolBone")->LocalScale().x, 0.5f);
}

TEST_F(AnimatorContentTest, ABadControllerStopsTheLoadWithANamedError) {
  try {
    catalog().LoadAsset("Bad_Controller");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "Anim/Bad.controller.json: states[0].transitions[0].to: unknown state \"Run\"");
  }
  EXPECT_THROW(catalog().Instantiate("Prefab_BadMiner"), ContentError);
}

}  // namespace
}  // namespace dreeve
