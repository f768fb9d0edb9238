#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/di/Container.h"
#include "engine/di/LifetimeScope.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace GameFlow::test {

/// A test that runs the game on a content folder (the bundled one unless told otherwise), with a
/// data folder of its own, frame by frame. `Restart` gives a fresh engine on the same data folder:
/// the second launch of the program.
class GameRunTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    contentFolder = std::filesystem::path(DREEVE_SOURCE_DIR) / "content";
    Prepare();
  }

  /// A fresh engine, as a second launch: the data folder stays.
  void Relaunch() {
    engine.reset();
    engine = std::make_unique<dreeve::Engine>();
    engine->SetRealClock([this] { return realTime; });
    Prepare();
  }

  /// Opens the catalog and loads the first scene: the frame in which the bootstrapper is made.
  void Boot() {
    auto& catalog = engine->System<dreeve::ContentCatalog>();
    catalog.Open(contentFolder);
    catalog.LoadScene(catalog.FirstScene()->key);
  }

  void GiveConsent() { dreeve::Preferences::SetInt("PrivacyPolicyAcepted", 1); }

  /// The global container, or null before the bootstrapper made it.
  dreeve::Container* Global() const {
    dreeve::LifetimeScope* scope = dreeve::LifetimeScope::FindByTypeName("GlobalDIContainer");
    return scope != nullptr && scope->IsBuilt() ? &scope->GetContainer() : nullptr;
  }

  /// The service when it has been made already (never creates one).
  template <class T>
  T* Made() const {
    dreeve::Container* global = Global();
    return global != nullptr ? global->FindCreated<T>() : nullptr;
  }

  /// Steps one frame at a time until `done` holds or `maxFrames` ran; returns whether it held.
  template <class Predicate>
  bool StepUntil(Predicate done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step(1.f / 60.f);
    }
    return done();
  }

  dreeve::test::TempFolder dataFolder{"dreeve-game"};
  std::filesystem::path contentFolder;

 private:
  void Prepare() {
    engine->Info().persistentDataPath = dataFolder.Path().string();
    engine->System<dreeve::PhysicsWorld>().LoadProjectSettings(contentFolder / "project.json");
  }
};

}  // namespace GameFlow::test
