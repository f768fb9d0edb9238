#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/player/IInputService.h"
#include "tests/support/EngineFixture.h"

namespace GameFlowTest {

inline constexpr float kFrame = 0.125f;

/// A component with an injection method and no `IInjectable`: counts its injections. Content type
/// "InjectionProbe".
class InjectionProbe : public dreeve::Component {
 public:
  void Construct(Player::IInputService* inputService) {
    ++constructed;
    input = inputService;
  }
  int constructed = 0;
  Player::IInputService* input = nullptr;
};

/// The services the player's components are injected with (input, commands, assets), as the global
/// scope registers them, with the characters factory and (when `withSceneLoader`) the scene loader.
void RegisterPlayerServices(dreeve::ContainerBuilder& builder, bool withSceneLoader = true);

/// An engine with the catalog of a fixture folder under tests/fixtures/game_flow open, and a log
/// capture.
class ContentTest : public dreeve::test::EngineTest {
 protected:
  void OpenFixture(const std::string& name) {
    dreeve::ContentCatalog::Current().Open(std::filesystem::path(DREEVE_SOURCE_DIR) / "tests" / "fixtures" /
                                           "game_flow" / name);
  }
  /// The level fixture's "TestScene_Creative" loaded at once, with its navigation mesh built.
  void LoadLevelFixture() {
    OpenFixture("level");
    dreeve::ContentCatalog::Current().LoadScene("TestScene_Creative");
    engine->System<dreeve::NavMeshSystem>().BuildNavMesh();
  }
  void TearDown() override {
    container.reset();
    EngineTest::TearDown();
  }
  /// Builds `container` from the player services.
  void BuildContainer() {
    dreeve::ContainerBuilder builder;
    RegisterPlayerServices(builder);
    container = builder.Build();
  }

  dreeve::LogCapture log;
  std::unique_ptr<dreeve::Container> container;
};

}  // namespace GameFlowTest
