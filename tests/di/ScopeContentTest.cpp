/*
 * Loads a scene from content files and checks that its scopes behave as authored: the global one
 * is built on creation, the level one when Build is called. Building the level scope injects the
 * objects it lists, and these append their labels to a shared list. The clock they need is
 * registered by the global scope alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionRegistry.h"
#include "engine/di/LifetimeScope.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

std::vector<std::string> injected;

struct IClock {
  virtual ~IClock() = default;
};
struct Clock : IClock {};

class ScopeTestTarget : public Component {
 public:
  std::string label;
  void Construct(IClock&) { injected.push_back(label); }
};
class ScopeTestGlobal : public LifetimeScope {
 protected:
  void Configure(ContainerBuilder& builder) override { builder.Register<Clock>().As<IClock>(); }
};
// Adds no registrations, so IClock can only come from a parent scope.
class ScopeTestLevel : public LifetimeScope {};

}  // namespace

void RegisterScopeContentTestTypes(dreeve::Registries& registries) {
  dreeve::TypeRegistry& registry = registries.types;
  // Registered by name so that the scene can create the component; label is filled from content.
  registry.RegisterComponent<ScopeTestTarget>("ScopeTestTarget").Field("label", &ScopeTestTarget::label);
  registry.RegisterComponent<ScopeTestGlobal>("ScopeTestGlobal").Base<LifetimeScope>();
  registry.RegisterComponent<ScopeTestLevel>("ScopeTestLevel").Base<LifetimeScope>();
  dreeve::InjectionRegistry& injection = registries.Injection();
  injection.Method(&ScopeTestTarget::Construct);
}

namespace {

class ScopeContentTest : public test::EngineTest {};

TEST_F(ScopeContentTest, AnAuthoredScopeBuildsOnDemandAndInjectsItsList) {
  auto& catalog = engine->System<ContentCatalog>();
  catalog.Open(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/content/scopes");
  catalog.LoadScene("Level");
  auto* global = engine->ActiveScene().Find("Global")->GetComponent<ScopeTestGlobal>();
  auto* level = engine->ActiveScene().Find("LEVEL_DI_CONTAINER")->GetComponent<ScopeTestLevel>();
  ASSERT_NE(global, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(global->IsBuilt());  // authored with the default: built on creation
  EXPECT_FALSE(level->IsBuilt());  // authored not to
  EXPECT_TRUE(injected.empty());

  level->Build();
  // The whole hierarchy of each listed object, inactive objects included; Rock is listed twice.
  EXPECT_EQ(injected, (std::vector<std::string>{"rock", "hidden", "rock"}));
  // The same clock from both scopes shows that the level scope falls back to the global one and
  // makes no clock of its own.
  EXPECT_EQ(&level->GetContainer().Resolve<IClock>(), &global->GetContainer().Resolve<IClock>());
}

}  // namespace
}  // namespace dreeve
