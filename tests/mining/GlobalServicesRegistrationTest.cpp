/*
 * Builds one container with a balance, the save services and the backpack, and drives it from the
 * first load to the first save. The backpack is resolved before the load because its first
 * resolution is what registers it. Loading from an emptied folder must leave the capacity given by
 * the constants, and pausing the engine must make the auto-save component write its file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "game/game_data/BalanceAsset.h"
#include "game/game_data/ConstantObject.h"
#include "game/mining/BackpackService.h"
#include "game/save_load/AutoSaveService.h"
#include "game/save_load/DreeveSaveFilter.h"
#include "game/save_load/ForwardJsonProvider.h"
#include "game/save_load/LocalFileManagementProvider.h"
#include "game/save_load/ProgressService.h"
#include "game/save_load/SaveLoadService.h"
#include "tests/support/EngineFixture.h"

namespace MiningTest {
namespace {

using namespace SaveLoad;

// The services of this part register with the injection container the way the global scope will:
// constructor dependencies by interface, the backpack registering itself on its first resolution.
using RegistrationTest = dreeve::test::EngineTest;

TEST_F(RegistrationTest, SaveServicesAndTheBackpackResolveThroughTheContainer) {
  // The process id keeps test processes that run at the same time out of each other's folder, and
  // clearing it first means the load finds no save.
  const auto folder = std::filesystem::temp_directory_path() / ("dreeve_di_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  auto balance = std::make_unique<GameData::BalanceAsset>();
  TolvarGame::Balance::Halvern::ConstantObjectAsset constants;
  constants.SetId("Constants");
  constants.Value()->BackpackStart = 12;
  // The balance receives a pointer to a local. It stays valid because constants is declared before
  // container and so is destroyed after it.
  balance->AddAsset(&constants);

  dreeve::ContainerBuilder builder;
  builder.RegisterInstance(std::move(balance)).As<GameData::IAssetBalance, GameData::IBalance>();
  builder.Register<ProgressService>().As<IProgressService>();
  builder.RegisterInstance(std::make_unique<DreeveSaveFilter>(folder.string())).As<IFileFilter>();
  builder.Register<LocalFileManagementProvider>().As<IDataManagementProvider<std::string>>();
  builder.Register<ForwardJsonProvider, GameData::IBalance*>().As<ISerializeProvider<std::string>>();
  builder
      .Register<SaveLoadService, IProgressService&, ISerializeProvider<std::string>&,
                IDataManagementProvider<std::string>&, IFileFilter&>()
      .As<ISaveLoadService>();
  builder.Register<Mining::BackpackService, IProgressService&, GameData::IBalance&>().As<Mining::IBackpackService>();
  auto container = builder.Build();

  auto& backpack = container->Resolve<Mining::IBackpackService>();
  backpack.InitDefaultState();
  auto& saveLoad = container->Resolve<ISaveLoadService>();
  auto load = saveLoad.LoadProgressAsync(nullptr);
  ASSERT_TRUE(load.IsCompleted());
  load.GetResult();
  EXPECT_EQ(backpack.SpaceMax(), 12);

  auto* autoSave = dreeve::GameObject::Create("AutoSave")->AddComponent<AutoSaveService>();
  // The game object created this component, not the container, so its dependencies arrive through
  // Inject, which has to come before Init.
  container->Inject(*autoSave);
  autoSave->Init();
  engine->SetPause(true);
  // The file is checked right after the pause, so the save must be finished when SetPause returns.
  EXPECT_TRUE(std::filesystem::exists(folder / "MainSave.save"));
  container.reset();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace MiningTest
