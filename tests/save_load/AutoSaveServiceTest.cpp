/*
 * Checks that the auto-save component turns pause and quit notices into saves, using a fake save
 * service that counts calls and can fail. Construct hands over the service and Init arms the
 * component, in that order; before Init a pause saves nothing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/save_load/AutoSaveService.h"
#include "tests/support/EngineFixture.h"

namespace SaveLoadTest {
namespace {

class CountingSaveLoad final : public SaveLoad::ISaveLoadService {
 public:
  void SaveProgress() override {
    // Counted before the throw, so a failed attempt still counts.
    ++saves;
    if (fail) throw std::runtime_error("disk full");
  }
  dreeve::Task<> LoadProgressAsync(const SaveLoad::ILoadPriority*) override { return dreeve::CompletedTask(); }
  void DeleteProgress() override {}
  int saves = 0;
  bool fail = false;
};

using AutoSaveTest = dreeve::test::EngineTest;

TEST_F(AutoSaveTest, SavesOnPauseAndQuitOnlyOnceArmed) {
  auto service = std::make_shared<CountingSaveLoad>();
  auto* autoSave = dreeve::GameObject::Create("AutoSave")->AddComponent<SaveLoad::AutoSaveService>();
  autoSave->Construct(*service);
  engine->SetPause(true);
  EXPECT_EQ(service->saves, 0);  // not armed
  autoSave->Init();
  // The engine is already paused here, and the repeated call still triggers a save.
  engine->SetPause(true);
  engine->SetPause(false);  // resuming does nothing
  EXPECT_EQ(service->saves, 1);
  engine->NotifyQuit();
  EXPECT_EQ(service->saves, 2);
}

TEST_F(AutoSaveTest, AFailingSaveIsLoggedInsteadOfBreakingThePause) {
  // Must exist before the pause to catch the error logged there.
  dreeve::LogCapture logs;
  auto service = std::make_shared<CountingSaveLoad>();
  service->fail = true;
  auto* autoSave = dreeve::GameObject::Create("AutoSave")->AddComponent<SaveLoad::AutoSaveService>();
  autoSave->Construct(*service);
  autoSave->Init();
  EXPECT_NO_THROW(engine->SetPause(true));
  EXPECT_EQ(logs.Count(dreeve::LogLevel::Error, "disk full"), 1);
}

TEST_F(AutoSaveTest, DisposeDestroysItsObject) {
  auto* go = dreeve::GameObject::Create("AutoSave");
  dreeve::Ref<dreeve::GameObject> handle(go);
  // Dispose works without Construct or Init. The handle is checked after a frame has run; the raw
  // pointer must not be used by then.
  go->AddComponent<SaveLoad::AutoSaveService>()->Dispose();
  Step(0.125f);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace SaveLoadTest
