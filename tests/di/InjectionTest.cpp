/*
 * Checks how services reach objects that already exist: one component, the injectables of an
 * instance, a whole hierarchy, plain objects, registered instances and the list of a scope. The
 * Construct methods append the component's label to a shared list, so a test sees which components
 * were injected, in which order and how often. The fixture's container serves IRunner and IAudio,
 * and a small object tree with active and inactive branches gives the paths something to tell
 * apart. RegisterInjectionTestTypes names the methods and the field to inject.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/IInjectable.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/di/LifetimeScope.h"
#include "engine/di/ResolveError.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

std::vector<std::string> constructed;

struct IRunner {
  virtual ~IRunner() = default;
};
struct Runner : IRunner {};
struct IAudio {
  virtual ~IAudio() = default;
};
struct Audio : IAudio {};

// Injected through IInjectable paths and hierarchy paths.
class Marked : public Component, public IInjectable {
 public:
  // Read by Construct, so it has to be set before the component is injected.
  std::string label;
  IRunner* runner = nullptr;
  IAudio* audio = nullptr;
  void Construct(IRunner* r, IAudio& a) {
    runner = r;
    audio = &a;
    constructed.push_back(label);
  }
};
// Has an injection method but no IInjectable marker: reached only by the hierarchy path.
class Unmarked : public Component {
 public:
  std::string label;
  void Construct(IRunner&) { constructed.push_back(label); }
};
// A field-injected plain object.
struct Command {
  IRunner* runner = nullptr;
};

}  // namespace

// Stands outside the unnamed namespace so that the test registration in another file can link to
// it, while still naming types private to this file.
void RegisterInjectionTestTypes(dreeve::Registries& registries) {
  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&Marked::Construct);
  injection.Method(&Unmarked::Construct);
  injection.Field(&Command::runner);
}

namespace {

class InjectionTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    constructed.clear();
    ContainerBuilder builder;
    builder.Register<Runner>().As<IRunner>();
    builder.Register<Audio>().As<IAudio>();
    container = builder.Build();
  }
  void TearDown() override {
    container.reset();
    EngineTest::TearDown();
  }

  template <class T>
  static T* Add(GameObject* go, std::string label) {
    T* c = go->AddComponent<T>();
    c->label = std::move(label);
    return c;
  }

  // root: Marked "root", Unmarked "root-plain"
  //   A (active): Marked "a"
  //     A1 (inactive): Marked "a1", Unmarked "a1-plain"
  //   B (inactive): Marked "b"
  //   C (active): Unmarked "c-plain", Marked "c"
  GameObject* MakeTree() {
    GameObject* root = GameObject::Create("root");
    Add<Marked>(root, "root");
    Add<Unmarked>(root, "root-plain");
    GameObject* a = GameObject::Create("A", root->transform());
    Add<Marked>(a, "a");
    GameObject* a1 = GameObject::Create("A1", a->transform());
    Add<Marked>(a1, "a1");
    Add<Unmarked>(a1, "a1-plain");
    a1->SetActive(false);
    GameObject* b = GameObject::Create("B", root->transform());
    Add<Marked>(b, "b");
    b->SetActive(false);
    GameObject* c = GameObject::Create("C", root->transform());
    Add<Unmarked>(c, "c-plain");
    Add<Marked>(c, "c");
    return root;
  }

  std::unique_ptr<Container> container;
};

TEST_F(InjectionTest, EachPathReachesExactlyItsComponents) {
  struct Case {
    const char* path;
    std::vector<std::string> expected;
  };
  // The injectables path leaves out a1 and b, which are marked but sit on inactive objects, and
  // the unmarked components. The hierarchy path takes both kinds, parents before children and
  // siblings in order, with an object's components in the order they were added.
  const std::vector<Case> cases = {
      {"one object", {"root"}},
      {"instance injectables", {"root", "a", "c"}},
      {"whole hierarchy", {"root", "root-plain", "a", "a1", "a1-plain", "b", "c-plain", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    constructed.clear();
    GameObject* root = MakeTree();
    // A std::string makes == compare the text and not the addresses of two literals.
    const std::string path = c.path;
    if (path == "one object") container->Inject(*root->GetComponent<Marked>());
    if (path == "instance injectables") container->InjectInjectables(*root);
    if (path == "whole hierarchy") container->InjectGameObject(*root);
    EXPECT_EQ(constructed, c.expected);
    // Activation is not changed by injection.
    EXPECT_FALSE(root->transform()->Find("B")->gameObject()->activeSelf());
    DestroyImmediate(root);
  }
}

TEST_F(InjectionTest, InjectingTwiceCallsConstructTwiceWithTheSameServices) {
  GameObject* go = GameObject::Create("x");
  Marked* m = Add<Marked>(go, "m");
  container->Inject(*m);
  IRunner* first = m->runner;
  container->Inject(*m);
  // The container does not remember what it has injected; only the services are shared between the
  // two calls.
  EXPECT_EQ(constructed, (std::vector<std::string>{"m", "m"}));
  EXPECT_EQ(m->runner, first);
  EXPECT_EQ(m->runner, &container->Resolve<IRunner>());
  EXPECT_EQ(m->audio, &container->Resolve<IAudio>());
}

TEST_F(InjectionTest, FieldsOfPlainObjectsAndRegisteredInstancesAreInjected) {
  Command command;
  container->Inject(command);
  EXPECT_EQ(command.runner, &container->Resolve<IRunner>());

  // An existing instance is injected while its container is built.
  GameObject* go = GameObject::Create("brain");
  Unmarked* brain = Add<Unmarked>(go, "brain");
  ContainerBuilder builder;
  // Registered by reference, so the container serves the component without owning it; its
  // GameObject is still destroyed by the test. Construct needs an IRunner, which comes from the
  // parent passed to Build.
  builder.RegisterInstance(*brain);
  auto child = builder.Build(container.get());
  EXPECT_EQ(constructed, (std::vector<std::string>{"brain"}));
  EXPECT_EQ(&child->Resolve<Unmarked>(), brain);
  DestroyImmediate(go);
  // The destroyed component is noticed when it is asked for, and the caller gets an error in place
  // of a dangling reference.
  EXPECT_THROW(child->Resolve<Unmarked>(), ResolveError);

  // An instance destroyed before its container is built fails the build instead of being injected.
  GameObject* gone = GameObject::Create("gone");
  ContainerBuilder late;
  late.RegisterInstance(*Add<Unmarked>(gone, "gone"));
  DestroyImmediate(gone);
  EXPECT_THROW(late.Build(container.get()), ResolveError);
  // Still just the earlier entry: "gone" never reached Construct.
  EXPECT_EQ(constructed, (std::vector<std::string>{"brain"}));
}

// Scope objects: configured in code, built on creation or on demand.
class TestGlobalScope : public LifetimeScope {
 protected:
  void Configure(ContainerBuilder& builder) override {
    builder.Register<Runner>().As<IRunner>();
    builder.Register<Audio>().As<IAudio>();
  }
};
class TestLevelScope : public LifetimeScope {
 protected:
  // Registers nothing, so IRunner and IAudio have to come from the parent scope.
  void Configure(ContainerBuilder&) override {}
};

TEST_F(InjectionTest, ScopesBuildOnCreationOrOnDemandAndInjectTheirList) {
  // The level scope below names its parent by the string registered here.
  TypeRegistry::Global().RegisterComponent<TestGlobalScope>("TestGlobalScope").Base<LifetimeScope>();
  TypeRegistry::Global().RegisterComponent<TestLevelScope>("TestLevelScope").Base<LifetimeScope>();

  auto* global = GameObject::Create("global")->AddComponent<TestGlobalScope>();
  ASSERT_TRUE(global->IsBuilt());  // autoRun: built in Awake

  GameObject* root = MakeTree();
  ConstructionBatch batch;  // as content does: fields are set before Awake
  GameObject* levelObject = GameObject::Create("LEVEL");
  auto* level = levelObject->AddComponent<TestLevelScope>();
  // Set while the batch still holds back Awake; with autoRun on, the scope would be built at
  // Finish.
  level->autoRun = false;
  level->parentReference = "TestGlobalScope";
  level->autoInjectGameObjects = {root, root->transform()->Find("C")->gameObject()};
  batch.Finish();
  EXPECT_FALSE(level->IsBuilt());

  level->Build();
  // Root's hierarchy gives eight entries. C is listed as well although it lies under root, so its
  // two components are injected a second time: 8 + 2 = 10.
  EXPECT_EQ(constructed, (std::vector<std::string>{"root", "root-plain", "a", "a1", "a1-plain", "b", "c-plain", "c",
                                                   "c-plain", "c"}));
  EXPECT_EQ(&level->GetContainer().Resolve<IRunner>(), &global->GetContainer().Resolve<IRunner>());

  Ref<TestLevelScope> levelRef(level);
  DestroyImmediate(levelObject);
  EXPECT_FALSE(levelRef);
  EXPECT_NO_THROW(global->GetContainer().Resolve<IAudio>());
}

}  // namespace
}  // namespace dreeve
