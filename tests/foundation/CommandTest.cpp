/*
 * Runs commands through a runner that gets its instances from a factory, which creates and injects
 * a command once and then keeps it, or takes it over from a loaded asset. The fixture wires
 * database, factory and runner in one container and shares a journal in which commands record
 * their calls. Tests step frames to let loads and asynchronous commands finish. They cover reuse
 * of instances, loads before and after first use, failures on the way, and disposal.
 */
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

#include "engine/content/ContentCatalog.h"
#include "engine/content/Registries.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/tasks/Scheduler.h"
#include "game/foundation/commands/AddressableCommandDataBase.h"
#include "game/foundation/commands/AsyncCommandWithPayloadAsset.h"
#include "game/foundation/commands/CommandAsset.h"
#include "game/foundation/commands/CommandRunner.h"
#include "game/foundation/commands/ContainerCommandFactory.h"
#include "tests/foundation/FoundationTestTypes.h"

namespace Foundation::test {
namespace {

using namespace TolvarGames::Command;
using ::testing::ElementsAre;

class InnerCommand final : public Interfaces::ICommand {
 public:
  void Construct(Journal& j) {
    journal = &j;
    j.lines.push_back("Inner.Construct");
  }
  void Execute() override { journal->lines.push_back("Inner"); }
  Journal* journal = nullptr;
};

/// A plain command that runs another from inside its own Execute.
class OuterCommand final : public Interfaces::ICommand {
 public:
  void Construct(Journal& j, Interfaces::ICommandRunner& r) {
    // Counts injections and not runs: it stays at 1 however often the kept instance is executed.
    ++constructs;
    journal = &j;
    runner = &r;
  }
  void Execute() override {
    journal->lines.push_back("Outer");
    runner->Execute<InnerCommand>();
  }
  int constructs = 0;
  Journal* journal = nullptr;
  Interfaces::ICommandRunner* runner = nullptr;
};

struct DelayPayload {
  int frames = 1;
};

class WaitingCommand final : public Interfaces::IAsyncCommand,
                             public Interfaces::IAsyncCommandWithPayload<DelayPayload> {
 public:
  dreeve::Task<> ExecuteAsync() override { co_await dreeve::NextFrame(); }
  // The payload is taken by value, so the coroutine keeps its own copy while it is suspended. A
  // negative count skips the loop and throws before the first suspension, so the task is faulted
  // as soon as it is returned.
  dreeve::Task<> ExecuteAsync(DelayPayload payload) override {
    for (int i = 0; i < payload.frames; ++i) co_await dreeve::NextFrame();
    if (payload.frames < 0) throw std::runtime_error("negative");
  }
};

/// Asset bases work for commands made before (or without) a load, with their declared defaults.
class DelayAssetCommand final : public Assets::AsyncCommandWithPayloadAsset<DelayPayload> {
 public:
  dreeve::Task<> ExecuteAsync(DelayPayload payload) override {
    for (int i = 0; i < payload.frames; ++i) co_await dreeve::NextFrame();
    ++finished;
  }
  int finished = 0;
};

class CountAssetCommand final : public Assets::CommandAsset {
 public:
  void Execute() override { ++executed; }
  int executed = 0;
};

class FailingInjectionCommand final : public Interfaces::ICommand {
 public:
  void Construct(Journal& j) {
    // Lets a test make injection fail first and succeed later, by adding a line to the journal in
    // between.
    if (j.lines.empty()) throw std::runtime_error("no journal yet");
  }
  void Execute() override { ++executed; }
  int executed = 0;
};

class ThrowingCommand final : public Interfaces::ICommandWithPayload<int> {
 public:
  void Execute(int code) override { throw std::out_of_range("code " + std::to_string(code)); }
};

}  // namespace

void RegisterCommandTestTypes(dreeve::Registries& registries) {
  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&OuterCommand::Construct);
  injection.Method(&InnerCommand::Construct);
  injection.Method(&FailingInjectionCommand::Construct);
}

namespace {

class CommandTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    dreeve::ContainerBuilder builder;
    // The journal is a member declared ahead of the container, so it outlives the container that
    // refers to it.
    builder.RegisterInstance(journal);
    // AsSelf lets SetUp resolve the concrete class below; the factory asks for the interface and
    // gets the same instance.
    builder.Register<Assets::AddressableCommandDataBase>().As<Assets::ICommandAssetDataBase>().AsSelf();
    builder.Register<Container::ContainerCommandFactory, dreeve::IObjectResolver&, Assets::ICommandAssetDataBase&>()
        .As<Interfaces::ICommandFactory>()
        .AsSelf();
    builder.Register<Implementation::CommandRunner, Interfaces::ICommandFactory&>().As<Interfaces::ICommandRunner>();
    container = builder.Build();
    runner = &container->Resolve<Interfaces::ICommandRunner>();
    factory = &container->Resolve<Container::ContainerCommandFactory>();
    database = &container->Resolve<Assets::AddressableCommandDataBase>();
  }
  void TearDown() override {
    container.reset();
    FoundationTest::TearDown();
  }
  // Loads the command assets and steps until the load has finished.
  void Load() {
    auto task = database->LoadAllCommandAssets();
    Step(0.25f);
    // A fatal assertion leaves only this function and not the calling test. GetResult then
    // rethrows an error the load ended with.
    ASSERT_TRUE(task.IsCompleted());
    task.GetResult();
  }

  Journal journal;
  std::unique_ptr<dreeve::Container> container;
  Interfaces::ICommandRunner* runner = nullptr;
  Container::ContainerCommandFactory* factory = nullptr;
  Assets::AddressableCommandDataBase* database = nullptr;
};

TEST_F(CommandTest, PlainCommandIsMadeAndInjectedOnceAndMayRunAnotherFromItsExecute) {
  runner->Execute<OuterCommand>();
  runner->Execute<OuterCommand>();
  // Inner is constructed on first use, in the middle of Outer's Execute, and the second round
  // finds both commands ready.
  EXPECT_THAT(journal.lines, ElementsAre("Outer", "Inner.Construct", "Inner", "Outer", "Inner"));
  auto& outer = factory->GetCommand<OuterCommand>();
  EXPECT_EQ(outer.constructs, 1);
  EXPECT_EQ(&outer, factory->Find(typeid(OuterCommand)));
}

TEST_F(CommandTest, AssetCommandsLoadedTwiceKeepOneInstancePerClass) {
  int loadedEvents = 0;
  auto subscription = database->SubscribeOnCommandsLoaded([&] { ++loadedEvents; });
  Load();
  ASSERT_EQ(database->Commands().size(), 3u);  // one entry per asset, the second of a class included
  auto& spawn = factory->GetCommand<TestSpawnCommand>();
  auto& derived = factory->GetCommand<TestDerivedSpawnCommand>();
  EXPECT_EQ(spawn.amount, 7);  // the first asset of the class wins; the second is ignored
  EXPECT_EQ(spawn.Key(), "Command_Spawn");
  EXPECT_EQ(derived.Key(), "Command_Derived");
  EXPECT_EQ(derived.amount, 1);  // declared default of an omitted field

  Load();
  EXPECT_EQ(loadedEvents, 2);
  // Still three: the second load does not append its assets to those of the first.
  EXPECT_EQ(database->Commands().size(), 3u);
  EXPECT_EQ(&factory->GetCommand<TestSpawnCommand>(), &spawn);
  EXPECT_EQ(spawn.constructs, 1);
  EXPECT_EQ(derived.constructs, 1);

  runner->Execute<TestSpawnCommand>(SpawnPayload{2});
  // A single run with SpawnPayload{2} gives 2, so the payload's value is counted and not the run.
  // The derived command stays at 0 because commands are kept by exact class.
  EXPECT_EQ(spawn.executed, 2);
  EXPECT_EQ(derived.executed, 0);
}

TEST_F(CommandTest, AssetCommandRunBeforeTheLoadKeepsItsDefaultsForTheRun) {
  runner->Execute<TestSpawnCommand>(SpawnPayload{});
  auto& early = factory->GetCommand<TestSpawnCommand>();
  EXPECT_EQ(early.amount, 1);
  EXPECT_TRUE(early.Key().empty());
  Load();
  // The load keeps the instance that was made first, so the reference taken before it still names
  // the command in use.
  EXPECT_EQ(&factory->GetCommand<TestSpawnCommand>(), &early);
  // The derived class had no instance yet, so it does come from its asset, as the key shows.
  EXPECT_EQ(factory->GetCommand<TestDerivedSpawnCommand>().amount, 1);
  EXPECT_EQ(factory->GetCommand<TestDerivedSpawnCommand>().Key(), "Command_Derived");
}

TEST_F(CommandTest, FailedLoadKeepsTheListAndStillRaisesTheEvent) {
  Load();
  const auto before = database->Commands();
  Open("broken");
  int loadedEvents = 0;
  auto subscription = database->SubscribeOnCommandsLoaded([&] { ++loadedEvents; });
  dreeve::LogCapture log;
  auto task = database->LoadAllCommandAssets();
  Step(0.25f);
  ASSERT_TRUE(task.IsCompleted());
  // The bad asset is reported in the log and not through the task, so waiting for the load does
  // not throw.
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(database->Commands(), before);
  EXPECT_EQ(log.Count(dreeve::LogLevel::Error, "assets/Bad.json: amount"), 1);
}

TEST_F(CommandTest, SubscriberErrorFailsTheLoad) {
  auto subscription = database->SubscribeOnCommandsLoaded([] { throw std::runtime_error("subscriber"); });
  auto task = database->LoadAllCommandAssets();
  Step(0.25f);
  // An exception from a subscriber, unlike a bad asset, ends up in the task.
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.GetResult(), std::runtime_error);
}

TEST_F(CommandTest, ErrorsReachTheCallerAndAFailedInjectionCachesNothing) {
  EXPECT_THROW(runner->Execute<ThrowingCommand>(3), std::out_of_range);
  EXPECT_THROW(runner->Execute<FailingInjectionCommand>(), std::runtime_error);
  // Null because an instance is kept only after its injection succeeds; the next run, once the
  // journal has a line, therefore starts with a fresh object.
  EXPECT_EQ(factory->Find(typeid(FailingInjectionCommand)), nullptr);
  journal.lines.push_back("ready");
  runner->Execute<FailingInjectionCommand>();
  EXPECT_EQ(factory->GetCommand<FailingInjectionCommand>().executed, 1);
}

TEST_F(CommandTest, AsynchronousFormsFinishWithTheirCommand) {
  auto plain = runner->ExecuteAsync<WaitingCommand>();
  auto withPayload = runner->ExecuteAsync<WaitingCommand>(DelayPayload{2});
  auto failing = runner->ExecuteAsync<WaitingCommand>(DelayPayload{-1});
  // Frames needed: plain 1, withPayload 2, failing none. So after the first Step plain is complete
  // and withPayload is not.
  EXPECT_FALSE(plain.IsCompleted());
  EXPECT_TRUE(failing.IsFaulted());
  Step(0.25f);
  EXPECT_TRUE(plain.IsCompleted());
  EXPECT_FALSE(withPayload.IsCompleted());
  Step(0.25f);
  EXPECT_TRUE(withPayload.IsCompleted());
  EXPECT_THROW(failing.GetResult(), std::runtime_error);
}

TEST_F(CommandTest, AssetBasesRunThroughTheRunner) {
  auto task = runner->ExecuteAsync<DelayAssetCommand>(DelayPayload{1});
  EXPECT_FALSE(task.IsCompleted());
  Step(0.25f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(factory->GetCommand<DelayAssetCommand>().finished, 1);
  runner->Execute<CountAssetCommand>();
  runner->Execute<CountAssetCommand>();
  EXPECT_EQ(factory->GetCommand<CountAssetCommand>().executed, 2);
}

TEST_F(CommandTest, DisposingTheFactoryStopsListeningToLoads) {
  container->Dispose();
  journal.lines.clear();
  Assets::AddressableCommandDataBase other;
  // Built by hand around a database outside the container, which is declared first and so outlives
  // the factory.
  Container::ContainerCommandFactory lone(*container, other);
  lone.Dispose();
  auto task = other.LoadAllCommandAssets();
  Step(0.25f);
  EXPECT_TRUE(task.IsCompleted());
  // Had the factory still been listening, the load would have given it an instance of
  // TestSpawnCommand.
  EXPECT_EQ(lone.Find(typeid(TestSpawnCommand)), nullptr);
}

}  // namespace
}  // namespace Foundation::test
