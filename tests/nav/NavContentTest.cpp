/*
 * Builds nav components from JSON text through the type registry and checks the values they end up
 * with. Each test starts with a registry filled by RegisterNav, and Read then looks up a type by
 * name, makes a component and fills its fields. Bad input is expected to surface as a ContentError
 * that carries the file name and the offending field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavRegistration.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

class NavContentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Registries registries(registry);
    RegisterNav(registries);
  }
  // T must be the class registered under `type`, as the downcast at the end is unchecked.
  template <class T>
  std::unique_ptr<T> Read(const std::string& type, const char* json) {
    const TypeInfo* info = registry.Find(type);
    EXPECT_NE(info, nullptr) << type;
    std::unique_ptr<Component> c = info->makeComponent();
    ReadContext ctx(registry, "level.json");
    // `c` still owns the component here, so a throw on a bad field frees it.
    registry.ReadFields(*info, info->fromObject(c.get()), Json::parse(json), ctx);
    return std::unique_ptr<T>(static_cast<T*>(c.release()));
  }
  TypeRegistry registry;
};

TEST_F(NavContentTest, ComponentsReadTheirAuthoredFields) {
  auto agent = Read<NavMeshAgent>("NavMeshAgent", R"({"speed": 10, "updateRotation": false})");
  EXPECT_EQ(agent->speed(), 10.f);
  EXPECT_FALSE(agent->updateRotation());
  EXPECT_EQ(agent->acceleration(), 8.f);  // omitted: the declared default
  auto obstacle = Read<NavMeshObstacle>("NavMeshObstacle", R"({"shape": "Capsule", "radius": 2, "carving": true})");
  EXPECT_EQ(obstacle->shape(), NavMeshObstacleShape::Capsule);
  EXPECT_EQ(obstacle->radius(), 2.f);
  EXPECT_TRUE(obstacle->carving());
  auto surface = Read<NavMeshSurface>("NavMeshSurface", R"({"layerMask": ["Default"], "agentRadius": 0.3})");
  // The layer name becomes a bit mask: "Default" alone gives 1, which is bit 0.
  EXPECT_EQ(surface->layerMask(), 1);
  EXPECT_FLOAT_EQ(surface->agentRadius(), 0.3f);
}

TEST_F(NavContentTest, BadFieldsAreNamedInTheError) {
  // In order: an unknown enum name, a value out of range, and a key that is no field (the real one
  // is "carving").
  const std::pair<const char*, const char*> cases[] = {
      {R"({"shape": "Sphere"})", "shape"},
      {R"({"radius": -1})", "radius"},
      {R"({"carve": true})", "carve"},
  };
  for (const auto& [json, field] : cases) {
    try {
      Read<NavMeshObstacle>("NavMeshObstacle", json);
      // Reached only when Read accepts the bad JSON; without it such a case would pass silently.
      ADD_FAILURE() << json;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "level.json");
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace dreeve::test
