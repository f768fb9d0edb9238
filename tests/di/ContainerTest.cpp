/*
 * Checks when a container creates, starts, disposes and deletes its services, and in which order.
 * Service types append lines to a shared journal when they are constructed, started, disposed or
 * destroyed, and a test compares the journal with the exact sequence it expects. Tests register
 * types with a builder, build the container, resolve from it, and step frames where starts matter.
 * The journal is cleared between phases, so an expectation covers what happened since the last
 * clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/ResolveError.h"
#include "engine/tasks/Task.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

// Kept at namespace scope because the container constructs the services itself, and they report
// here without a journal among their constructor arguments.
std::vector<std::string> journal;

struct IJoystick {
  virtual ~IJoystick() = default;
};
struct IAxis {
  virtual ~IAxis() = default;
};
// Two polymorphic bases give this object two interface addresses, which lets a test check that the
// container converts the pointer for the interface requested.
struct Joystick : IJoystick, IAxis {
  Joystick() { journal.push_back("Joystick"); }
};

struct IInput {
  virtual ~IInput() = default;
};
struct Input : IInput {
  explicit Input(IJoystick& j) : joystick(&j) { journal.push_back("Input"); }
  IJoystick* joystick;
};

struct IProgress {
  virtual ~IProgress() = default;
};
struct Progress : IProgress, IDisposable {
  Progress() { journal.push_back("Progress"); }
  ~Progress() override { journal.push_back("~Progress"); }
  void Dispose() override { journal.push_back("Dispose Progress"); }
};

struct IBackpack {
  virtual ~IBackpack() = default;
};
// Resolves more services from inside its constructor.
struct Backpack : IBackpack, IDisposable {
  explicit Backpack(IObjectResolver& resolver) {
    journal.push_back("Backpack begins");
    // The results are dropped; what matters is that these calls come back into a container that is
    // still in the middle of creating this object.
    resolver.Resolve<IProgress>();
    resolver.Resolve<IInput>();
    journal.push_back("Backpack");
  }
  ~Backpack() override { journal.push_back("~Backpack"); }
  void Dispose() override { journal.push_back("Dispose Backpack"); }
};

struct Equipment : IStartable, IDisposable {
  Equipment(IProgress*, IInput&) { journal.push_back("Equipment"); }
  void Start() override { journal.push_back("Start Equipment"); }
  void Dispose() override { journal.push_back("Dispose Equipment"); }
};
struct Session : IStartable {
  explicit Session(IBackpack&) { journal.push_back("Session"); }
  void Start() override { journal.push_back("Start Session"); }
};

// Its only constructor needs another Loop, so creating one through the container asks for Loop
// again before the first exists.
struct Loop {
  explicit Loop(Loop&) {}
};

class ContainerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
  }
};

TEST_F(ContainerTest, OneInstanceUnderSeveralInterfacesAndItsOwnClass) {
  ContainerBuilder builder;
  builder.Register<Joystick>().As<IJoystick, IAxis>().AsSelf();
  builder.Register<Input, IJoystick&>().As<IInput>();
  auto c = builder.Build();

  Joystick& self = c->Resolve<Joystick>();
  // The casts move to the matching base subobject, since the interface pointers need not equal the
  // address of the whole Joystick.
  EXPECT_EQ(&c->Resolve<IJoystick>(), static_cast<IJoystick*>(&self));
  EXPECT_EQ(&c->Resolve<IAxis>(), static_cast<IAxis*>(&self));
  EXPECT_EQ(dynamic_cast<Input&>(c->Resolve<IInput>()).joystick, static_cast<IJoystick*>(&self));
  // Named only under its interface, Input is not served under its own class.
  EXPECT_EQ(c->TryResolve<Input>(), nullptr);
  // One "Joystick" line, although it was asked for as itself, as IJoystick, as IAxis and as the
  // argument of Input.
  EXPECT_EQ(journal, (std::vector<std::string>{"Joystick", "Input"}));
}

TEST_F(ContainerTest, CreatesLazilyInFirstResolutionOrderAndResolvesReentrantly) {
  ContainerBuilder builder;
  builder.Register<Joystick>().As<IJoystick>();
  builder.Register<Input, IJoystick&>().As<IInput>();
  builder.Register<Progress>().As<IProgress>();
  builder.Register<Backpack, IObjectResolver&>().As<IBackpack>();
  auto c = builder.Build();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(c->CreatedCount(), 0u);

  c->Resolve<IBackpack>();
  // Resolving IInput inside the constructor first creates the Joystick it depends on, and both
  // finish before Backpack writes its last line.
  EXPECT_EQ(journal, (std::vector<std::string>{"Backpack begins", "Progress", "Joystick", "Input", "Backpack"}));
  c->Resolve<IBackpack>();
  c->Resolve<IInput>();
  // Progress, Joystick, Input and Backpack make four; the two repeated requests add none.
  EXPECT_EQ(c->CreatedCount(), 4u);
}

TEST_F(ContainerTest, EntryPointsAreBuiltWithTheContainerAndStartNextFrameInRegistrationOrder) {
  ContainerBuilder builder;
  builder.Register<Joystick>().As<IJoystick>();
  builder.Register<Input, IJoystick&>().As<IInput>();
  builder.Register<Progress>().As<IProgress>();
  builder.Register<Backpack, IObjectResolver&>().As<IBackpack>();
  builder.RegisterEntryPoint<Equipment, IProgress*, IInput&>();
  builder.RegisterEntryPoint<Session, IBackpack&>();
  auto c = builder.Build();
  // Backpack asks for Progress and Input too, but Equipment has already caused them to be created,
  // so nothing stands between its two lines.
  EXPECT_EQ(journal, (std::vector<std::string>{"Progress", "Joystick", "Input", "Equipment", "Backpack begins",
                                               "Backpack", "Session"}));
  journal.clear();
  Step(0.25f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Start Equipment", "Start Session"}));
  journal.clear();
  Step(0.25f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ContainerTest, BuildCallbacksRunInRegistrationOrderAndAFailureFailsTheBuild) {
  ContainerBuilder builder;
  builder.Register<Joystick>().As<IJoystick>();
  builder.Register<Input, IJoystick&>().As<IInput>();
  builder.Register<Progress>().As<IProgress>();
  builder.RegisterBuildCallback([](IObjectResolver& resolver) {
    journal.push_back("callback begins");
    resolver.Resolve<IInput>();
    journal.push_back("callback");
  });
  builder.RegisterEntryPoint<Equipment, IProgress*, IInput&>();
  auto c = builder.Build();
  // The callback was registered before Equipment, so it runs first. It leaves Input ready, and
  // building Equipment then only has to add Progress.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"callback begins", "Joystick", "Input", "callback", "Progress", "Equipment"}));
  EXPECT_EQ(c->TryResolve<IJoystick>(), &c->Resolve<IJoystick>()) << "a callback serves no type of its own";

  journal.clear();
  ContainerBuilder failing;
  failing.Register<Progress>().As<IProgress>();
  failing.RegisterBuildCallback([](IObjectResolver& resolver) {
    resolver.Resolve<IProgress>();
    throw std::runtime_error("the hierarchy could not be injected");
  });
  EXPECT_THROW(failing.Build(), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"Progress", "Dispose Progress", "~Progress"}))
      << "the partly built container is disposed";
}

TEST_F(ContainerTest, AContainerBuiltDuringAFrameStartsItsEntryPointsInTheNextOne) {
  std::unique_ptr<Container> c;
  struct Builder : Component {
    std::unique_ptr<Container>* out = nullptr;
    void Update() override {
      // Without this check each frame would build another container, replacing the first and its
      // Equipment.
      if (*out) return;
      ContainerBuilder builder;
      builder.Register<Joystick>().As<IJoystick>();
      builder.Register<Input, IJoystick&>().As<IInput>();
      builder.Register<Progress>().As<IProgress>();
      builder.RegisterEntryPoint<Equipment, IProgress*, IInput&>();
      *out = builder.Build();
    }
  };
  GameObject::Create("builder")->AddComponent<Builder>()->out = &c;
  Step(0.25f);
  ASSERT_TRUE(c);
  // Counts this one line because the journal also holds the constructor lines from the build. The
  // count goes from 0 in the building frame to 1 in the next.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Start Equipment"), 0);
  Step(0.25f);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Start Equipment"), 1);
}

TEST_F(ContainerTest, DisposesWhatItCreatedInReverseCreationOrder) {
  ContainerBuilder builder;
  builder.Register<Joystick>().As<IJoystick>();
  builder.Register<Input, IJoystick&>().As<IInput>();
  builder.Register<Progress>().As<IProgress>();
  builder.Register<Backpack, IObjectResolver&>().As<IBackpack>();
  builder.RegisterEntryPoint<Equipment, IProgress*, IInput&>();
  auto c = builder.Build();
  c->Resolve<IBackpack>();
  journal.clear();
  c->Dispose();
  // Creation order was Progress, Joystick, Input, Equipment, Backpack. Reversed, the three
  // disposable ones give Backpack, Equipment, Progress. Deletion begins after the last Dispose, so
  // a dependency still exists while its user is being disposed.
  EXPECT_EQ(journal, (std::vector<std::string>{"Dispose Backpack", "Dispose Equipment", "Dispose Progress", "~Backpack",
                                               "~Progress"}));
  EXPECT_THROW(c->Resolve<IInput>(), ResolveError);
  // A disposed container starts nothing.
  journal.clear();
  Step(0.25f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ContainerTest, AChildScopeFallsBackToItsParentAndSharesItsInstances) {
  ContainerBuilder parentBuilder;
  parentBuilder.Register<Joystick>().As<IJoystick>();
  parentBuilder.Register<Input, IJoystick&>().As<IInput>();
  auto parent = parentBuilder.Build();

  ContainerBuilder childBuilder;
  childBuilder.Register<Progress>().As<IProgress>();
  // The child is given a plain pointer to the parent, which therefore has to live longer; as the
  // later local, child is destroyed first.
  auto child = childBuilder.Build(parent.get());

  IInput& fromChild = child->Resolve<IInput>();
  EXPECT_EQ(&fromChild, &parent->Resolve<IInput>());
  EXPECT_EQ(parent->CreatedCount(), 2u);  // created and owned by the parent
  EXPECT_EQ(child->CreatedCount(), 0u);
  child->Resolve<IProgress>();
  EXPECT_EQ(parent->TryResolve<IProgress>(), nullptr);
  // Neither builder registers IObjectResolver; a container serves itself under it, so the child
  // does not hand out its parent.
  EXPECT_EQ(&child->Resolve<IObjectResolver>(), static_cast<IObjectResolver*>(child.get()));
}

TEST_F(ContainerTest, ResolutionFailuresNameTheType) {
  ContainerBuilder builder;
  // IJoystick is left unregistered, so the failure lies one level below the requested IInput, and
  // the message has to name the missing dependency.
  builder.Register<Input, IJoystick&>().As<IInput>();
  builder.Register<Loop, Loop&>();
  auto c = builder.Build();
  try {
    c->Resolve<IInput>();
    FAIL() << "expected a ResolveError";
  } catch (const ResolveError& e) {
    EXPECT_NE(std::string(e.what()).find("IJoystick"), std::string::npos) << e.what();
  }
  try {
    c->Resolve<Loop>();
    FAIL() << "expected a ResolveError";
  } catch (const ResolveError& e) {
    EXPECT_NE(std::string(e.what()).find("Circular"), std::string::npos) << e.what();
  }
}

TEST_F(ContainerTest, OwnedInstancesAreServedAndDeletedLastButNotDisposed) {
  ContainerBuilder builder;
  builder.RegisterInstance(std::make_unique<Progress>()).As<IProgress>();
  builder.Register<Backpack, IObjectResolver&>().As<IBackpack>();
  builder.Register<Joystick>().As<IJoystick>();
  builder.Register<Input, IJoystick&>().As<IInput>();
  auto c = builder.Build();
  c->Resolve<IBackpack>();
  journal.clear();
  c.reset();
  // No "Dispose Progress" here, although Progress is IDisposable: disposal covers what the
  // container created, not what it was handed.
  EXPECT_EQ(journal, (std::vector<std::string>{"Dispose Backpack", "~Backpack", "~Progress"}));
}

// Starts and disposals may throw something that is not a std::exception: another type, which is
// logged, or a cancellation, which is no failure and is not. Either way the others still run, and
// destroying the container does not end the program.
struct NotAStandardException {};

// Thrown must be default-constructible. The journal line is written before the throw, so it proves
// that the call was made.
template <class Thrown>
struct Throwing : IStartable, IDisposable {
  void Start() override {
    journal.push_back("Start Throwing");
    throw Thrown{};
  }
  void Dispose() override {
    journal.push_back("Dispose Throwing");
    throw Thrown{};
  }
};

// Starts and disposes a container with a throwing entry point before another; returns the
// errors logged.
template <class Thrown>
int ErrorsOfAThrowingEntryPoint(const std::function<void()>& frame) {
  LogCapture log;
  ContainerBuilder builder;
  builder.Register<Progress>().As<IProgress>();
  builder.Register<Joystick>().As<IJoystick>();
  builder.Register<Input, IJoystick&>().As<IInput>();
  // Registered first, so its Start throws before Equipment is reached, and being created first it
  // is disposed last.
  builder.RegisterEntryPoint<Throwing<Thrown>>();
  builder.RegisterEntryPoint<Equipment, IProgress*, IInput&>();
  auto c = builder.Build();
  journal.clear();
  // Passed in because Step belongs to the fixture, which a free function cannot reach.
  frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"Start Throwing", "Start Equipment"}));
  journal.clear();
  c.reset();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Dispose Equipment", "Dispose Progress", "Dispose Throwing", "~Progress"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "[DI]"), log.Count(LogLevel::Error));
  return log.Count(LogLevel::Error);
}

TEST_F(ContainerTest, ANonStandardExceptionFromAStartOrADisposalIsLoggedAndTheOthersStillRun) {
  // Two errors: one from Start and one from Dispose. A cancellation in the same two places logs
  // none.
  EXPECT_EQ(ErrorsOfAThrowingEntryPoint<NotAStandardException>([this] { Step(0.25f); }), 2);
  EXPECT_EQ(ErrorsOfAThrowingEntryPoint<OperationCanceledException>([this] { Step(0.25f); }), 0);
}

}  // namespace
}  // namespace dreeve
