#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIRegistration.h"
#include "game/contracts/ICharactersFactory.h"
#include "game/contracts/WeaponData.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/commands/ICommandRunner.h"
#include "game/foundation/state_machine/IGameStateMachine.h"
#include "game/foundation/ui/UIService.h"
#include "game/game_flow/RestartCommand.h"
#include "game/game_ui/DreeveUIFactory.h"
#include "game/game_ui/GameUIRegistration.h"
#include "game/game_ui/GameplayHUDScreen.h"
#include "game/player/InputService.h"
#include "game/player/VirtualJoystick.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace GameUI::test {

namespace {

/// A screen of another class, for the factory's hook.
class OtherScreen final : public Foundation::UIScreen {
 public:
  static constexpr std::string_view CLASS_NAME = "OtherScreen";
};

namespace fs = std::filesystem;
using TolvarGames::Command::Interfaces::CommandType;
using TolvarGames::Command::Interfaces::ICommandEntity;
using TolvarGames::Command::Interfaces::ICommandRunner;

fs::path FixtureFolder() {
  return fs::path(DREEVE_SOURCE_DIR) / "tests/fixtures/hud/content";
}

/// A level that is reloading: no player, and a state machine that only records.
class NoPlayerYet final : public GameFlow::ICharactersFactory {
 public:
  Player::ICharacterBrain* Player() override { return nullptr; }
  void CreatePlayer() override {}
  void DestroyPlayer() override {}
};
class RecordingStateMachine final : public TolvarSDK::GameStateMachine::Interfaces::IGameStateMachine {
 public:
  std::vector<std::type_index> entered;

 protected:
  void EnterState(std::type_index type, EnterFunction, void*) override { entered.push_back(type); }
};

/// Records which command classes were asked for, in order, into `log`; hands out one real
/// instance per class, wired to stand-ins of the game flow.
class RecordingCommandRunner final : public ICommandRunner {
 public:
  explicit RecordingCommandRunner(std::vector<std::string>& log) : log(log) {}
  std::vector<std::type_index> asked;

 protected:
  ICommandEntity& ResolveCommand(const CommandType& type) override {
    asked.push_back(type.type);
    log.push_back(type.type == typeid(GameFlow::IRestartCommand) ? "RestartCommand" : type.type.name());
    auto& command = commands[type.type];
    if (command == nullptr) {
      // The HUD asks for the restart by its interface; the game binds it to the game flow's class.
      if (type.create != nullptr) {
        command = type.create();
      } else if (type.type == typeid(GameFlow::IRestartCommand)) {
        command = std::make_unique<GameFlow::RestartCommand>();
      }
      if (auto* restart = dynamic_cast<GameFlow::RestartCommand*>(command.get())) {
        restart->charactersFactory = &noPlayer;
        restart->gameStateMachine = &stateMachine;
      }
    }
    return *command;
  }

 private:
  std::vector<std::string>& log;
  std::map<std::type_index, std::unique_ptr<ICommandEntity>> commands;
  NoPlayerYet noPlayer;
  RecordingStateMachine stateMachine;
};

/// The content catalog on the HUD fixtures and the part of the global scope the HUD meets: the
/// virtual joystick, the input service, the command runner, the game's UI factory and the UI
/// service. `log` hears every announced weapon (by name) and every command asked for.
class GameplayHUDScreenTest : public dreeve::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dreeve::TypeRegistry& registry = dreeve::TypeRegistry::Global();
    registry.RegisterComponent<OtherScreen>("OtherScreen").Base<Foundation::BaseUIUnit>();
    catalog = &engine->System<dreeve::ContentCatalog>();
    catalog->Open(FixtureFolder());

    dreeve::ContainerBuilder builder;
    builder.Register<Player::VirtualJoystick>().As<Player::IVirtualJoystick>().AsSelf();
    builder.Register<Player::InputService, Player::IVirtualJoystick&>().As<Player::IInputService>();
    builder.RegisterInstance(runner).As<ICommandRunner>();
    builder.Register<DreeveUIFactory, dreeve::IObjectResolver&, Player::VirtualJoystick&>()
        .As<Foundation::IUIFactory>();
    builder.Register<Foundation::UIService, Foundation::IUIFactory&>().As<Foundation::IUIService>();
    container = builder.Build();
    ui = &container->Resolve<Foundation::IUIService>();
    input = &container->Resolve<Player::IInputService>();
    virtualJoystick = &container->Resolve<Player::VirtualJoystick>();
    weaponHeard = input->OnWeaponChanged().Subscribe([this](Combat::WeaponData* weapon) {
      static const std::map<int, std::string> names{{1, "simple"}, {2, "stackegun"}, {3, "grenade"}};
      log.push_back(weapon != nullptr ? names.at(weapon->WeaponId) : "null");
    });
  }
  void TearDown() override {
    weaponHeard.Reset();
    container.reset();
    EngineTest::TearDown();
  }
  template <class TScreen>
  TScreen* Show() {
    auto show = ui->ShowScreenAsync<TScreen>();
    Step(0.25f);  // the template arrives a frame later
    EXPECT_TRUE(show.IsCompleted());
    return show.IsCompleted() ? show.GetResult() : nullptr;
  }
  static dreeve::Button* FindButton(Foundation::BaseUIUnit* view, const std::string& path) {
    dreeve::Transform* t = view->transform()->Find(path);
    return t != nullptr ? t->gameObject()->GetComponent<dreeve::Button>() : nullptr;
  }

  dreeve::test::TempFolder folder{"dreeve-hud"};
  dreeve::ContentCatalog* catalog = nullptr;
  std::vector<std::string> log;
  RecordingCommandRunner runner{log};
  std::unique_ptr<dreeve::Container> container;
  Foundation::IUIService* ui = nullptr;
  Player::IInputService* input = nullptr;
  Player::VirtualJoystick* virtualJoystick = nullptr;
  dreeve::Subscription weaponHeard;
};

using Log = std::vector<std::string>;

TEST_F(GameplayHUDScreenTest, EachButtonAnnouncesItsWeaponOrRestartsOncePerClick) {
  GameplayHUDScreen* hud = Show<GameplayHUDScreen>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->IsShowing());
  dreeve::Button* simple = FindButton(hud, "WeaponButtons/SimpleWeaponButton");
  dreeve::Button* stakeGun = FindButton(hud, "WeaponButtons/StakeGunButton");
  dreeve::Button* grenade = FindButton(hud, "WeaponButtons/GrenadeWeaponButton");
  dreeve::Button* restart = FindButton(hud, "RestartButton");
  ASSERT_TRUE(simple && stakeGun && grenade && restart);
  EXPECT_EQ(hud->stackegun.Get(), catalog->LoadAsset<Combat::WeaponData>("Weapon_StakeGun"));

  dreeve::LogCapture errors;
  ASSERT_TRUE(stakeGun->Click());
  ASSERT_TRUE(stakeGun->Click());
  EXPECT_EQ(log, (Log{"stackegun", "stackegun"}));
  log.clear();
  ASSERT_TRUE(simple->Click());
  ASSERT_TRUE(grenade->Click());
  EXPECT_EQ(log, (Log{"simple", "grenade"}));
  EXPECT_TRUE(runner.asked.empty());

  log.clear();
  ASSERT_TRUE(restart->Click());
  ASSERT_TRUE(restart->Click());
  EXPECT_EQ(log, (Log{"RestartCommand", "RestartCommand"}));
  EXPECT_EQ(runner.asked, (std::vector<std::type_index>(2, typeid(GameFlow::IRestartCommand))));
  EXPECT_FALSE(errors.Contains("[Button] a click listener failed"));
}

TEST_F(GameplayHUDScreenTest, InjectionAddsTheListenersInTheirOrderAndAgainReplacesThem) {
  // Every field of this template names the same button: one click runs the HUD's four listeners
  // in the order the injection added them.
  dreeve::GameObject* object = catalog->Instantiate("OneButtonHUD");
  ASSERT_NE(object, nullptr);
  auto* hud = object->GetComponent<GameplayHUDScreen>();
  dreeve::Button* button = FindButton(hud, "Button");
  ASSERT_TRUE(hud && button);
  ASSERT_TRUE(button->Click());  // not injected yet: nothing to do
  EXPECT_TRUE(log.empty());

  container->Inject(*hud);
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(log, (Log{"simple", "stackegun", "grenade", "RestartCommand"}));

  // Injected a second time (as a hierarchy injection would): still one listener per button.
  log.clear();
  container->Inject(*hud);
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(log, (Log{"simple", "stackegun", "grenade", "RestartCommand"}));
}

TEST_F(GameplayHUDScreenTest, ShowingTheHUDAgainAfterARestartKeepsOneScreenWithSingleListeners) {
  GameplayHUDScreen* hud = Show<GameplayHUDScreen>();
  ASSERT_NE(hud, nullptr);
  int shown = 0;
  dreeve::Subscription onShown = hud->onShown.AddListener([&] { ++shown; });
  dreeve::Button* stakeGun = FindButton(hud, "WeaponButtons/StakeGunButton");
  ASSERT_TRUE(FindButton(hud, "RestartButton")->Click());

  // The gameplay state shows the HUD again after the level reloads.
  EXPECT_EQ(Show<GameplayHUDScreen>(), hud);
  EXPECT_EQ(shown, 0);
  // Another screen and back: the cached HUD is shown again, not made anew.
  ASSERT_NE(Show<OtherScreen>(), nullptr);
  EXPECT_FALSE(hud->IsShowing());
  EXPECT_EQ(Show<GameplayHUDScreen>(), hud);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(hud->transform()->parent()->gameObject()->Name(), "UIRoot");

  log.clear();
  ASSERT_TRUE(stakeGun->Click());
  EXPECT_EQ(log, (Log{"stackegun"}));
}

TEST_F(GameplayHUDScreenTest, TheHUDsJoystickDrivesTheInputServiceFromItsCreation) {
  EXPECT_EQ(input->MovementDirection(), dreeve::Vector3(0.f));  // before the HUD: standing still
  EXPECT_EQ(virtualJoystick->Joystick(), nullptr);

  GameplayHUDScreen* hud = Show<GameplayHUDScreen>();
  ASSERT_NE(hud, nullptr);
  dreeve::Joystick* stick = hud->transform()->Find("Joystick")->gameObject()->GetComponent<dreeve::Joystick>();
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(hud->Joystick(), stick);
  EXPECT_EQ(virtualJoystick->Joystick(), stick);

  stick->SetDirection({0.1f, 0.f});
  EXPECT_EQ(input->MovementDirection(), dreeve::Vector3(1.f, 0.f, 0.f));
  stick->SetDirection({0.f, 1.f});
  EXPECT_EQ(input->MovementDirection(), dreeve::Vector3(0.f, 0.f, 1.f));

  // The binding is a handle: once the control is gone the player stands still.
  dreeve::DestroyImmediate(stick->gameObject());
  EXPECT_EQ(virtualJoystick->Joystick(), nullptr);
  EXPECT_EQ(input->MovementDirection(), dreeve::Vector3(0.f));
}

TEST_F(GameplayHUDScreenTest, AScreenOfAnotherClassLeavesTheVirtualJoystickAlone) {
  // Made first: nothing is bound, though the other screen has a joystick control of its own.
  ASSERT_NE(Show<OtherScreen>(), nullptr);
  EXPECT_EQ(virtualJoystick->Joystick(), nullptr);

  GameplayHUDScreen* hud = Show<GameplayHUDScreen>();
  ASSERT_NE(hud, nullptr);
  dreeve::Joystick* bound = virtualJoystick->Joystick();
  ASSERT_NE(bound, nullptr);
  // Made after the HUD (through the factory directly, as a fresh view): the binding stays.
  auto& factory = container->Resolve<Foundation::IUIFactory>();
  auto other = factory.CreateScreenAsync<OtherScreen>(hud->transform()->parent());
  Step(0.25f);
  ASSERT_TRUE(other.IsCompleted());
  ASSERT_NE(other.GetResult(), nullptr);
  EXPECT_EQ(virtualJoystick->Joystick(), bound);
  EXPECT_EQ(virtualJoystick->Joystick(), hud->Joystick());
}

TEST_F(GameplayHUDScreenTest, AHUDTemplateWithoutOneOfItsPartsIsAContentErrorNamingTheField) {
  std::ifstream in(FixtureFolder() / "templates/GameplayHUDScreen.json");
  const dreeve::Json good = dreeve::Json::parse(in);
  struct Case {
    const char* field;
    dreeve::Json value;  // with `remove`, the field is dropped instead
    bool remove;
  };
  const Case cases[] = {
      {"restartButton", nullptr, true},
      {"simpleWeaponButton", nullptr, true},
      {"grenadeWeaponButton", nullptr, false},
      {"stackeGunButton", nullptr, false},
      {"stackeGunButton", dreeve::Json{{"ref", "Joystick"}}, false},  // an object without a Button
      {"stackegun", nullptr, true},
      {"simpleWeapon", nullptr, false},
      {"grenadeWeapon", dreeve::Json{{"asset", "OtherScreen"}}, false},  // a template, not a weapon
      {"Joystick", nullptr, true},
      {"Joystick", dreeve::Json{{"ref", "RestartButton"}}, false},  // an object without a Joystick
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.field) + " " + (c.remove ? "<missing>" : c.value.dump()));
    const fs::path content = folder / ("case" + std::to_string(i));
    fs::copy(FixtureFolder(), content, fs::copy_options::recursive);
    dreeve::Json broken = good;
    dreeve::Json& fields = broken["components"][1];
    if (c.remove) {
      fields.erase(c.field);
    } else {
      fields[c.field] = c.value;
    }
    std::ofstream(content / "templates/GameplayHUDScreen.json", std::ios::trunc) << broken.dump();
    catalog->Open(content);
    // Through the real show: the show fails with the error, nothing crashes, nothing is bound.
    auto show = ui->ShowScreenAsync<GameplayHUDScreen>();
    Step(0.25f);
    ASSERT_TRUE(show.IsFaulted());
    try {
      show.GetResult();
    } catch (const dreeve::ContentError& error) {
      EXPECT_EQ(error.File(), "templates/GameplayHUDScreen.json");
      const std::string where = error.Path() + " " + error.Message();
      EXPECT_NE(where.find(c.field), std::string::npos) << error.what();
    } catch (const std::exception& other) {
      ADD_FAILURE() << "not a content error: " << other.what();
    }
    EXPECT_EQ(virtualJoystick->Joystick(), nullptr);
  }
}

}  // namespace
}  // namespace GameUI::test
