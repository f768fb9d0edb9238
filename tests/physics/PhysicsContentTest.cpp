/*
 * Reads physics components and layer masks from JSON through the type registry and checks the
 * values or the error that come out. The fixture fills a fresh registry with the physics types for
 * each test, and its Read helper looks a type up, makes the component and lets the registry fill
 * in the fields. Good input is compared through the component's getters; bad input must throw a
 * ContentError that names the file and the field. Layer names can be resolved only after the
 * project settings have been loaded into the running physics world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMaskReader.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

class PhysicsContentTest : public EngineTest {
 protected:
  // Reads a component of `type` from `json` as the content loader does.
  std::unique_ptr<Component> Read(const std::string& type, const char* json) {
    // The type must be one that RegisterPhysics has entered, since the info found here both makes
    // the component and describes its fields.
    const TypeInfo* info = registry.Find(type);
    EXPECT_NE(info, nullptr) << type;
    std::unique_ptr<Component> c = info->makeComponent();
    ReadContext ctx(registry, "scene.json");
    // fromObject turns the component pointer into the object pointer that the field table works
    // on. Fields missing from the JSON keep the values makeComponent gave them.
    registry.ReadFields(*info, info->fromObject(c.get()), Json::parse(json), ctx);
    return c;
  }
  void SetUp() override {
    // The engine is brought up first, then the registry is filled through a short-lived Registries
    // wrapper; the types stay in the member registry.
    EngineTest::SetUp();
    Registries registries(registry);
    RegisterPhysics(registries);
  }
  TypeRegistry registry;
};

TEST_F(PhysicsContentTest, ComponentsReadTheirAuthoredFields) {
  auto box = Read("BoxCollider", R"({"size": [2, 1, 4], "center": [0, 0.5, 0], "isTrigger": true})");
  auto& b = static_cast<BoxCollider&>(*box);
  EXPECT_EQ(b.size(), Vector3(2, 1, 4));
  EXPECT_EQ(b.center(), Vector3(0, 0.5f, 0));
  EXPECT_TRUE(b.isTrigger());
  auto body = Read("Rigidbody", R"({"mass": 3, "isKinematic": true, "interpolation": "Interpolate"})");
  auto& r = static_cast<Rigidbody&>(*body);
  EXPECT_EQ(r.mass(), 3.f);
  EXPECT_TRUE(r.isKinematic());
  EXPECT_TRUE(r.useGravity());  // omitted: the declared default
  EXPECT_EQ(r.interpolation(), RigidbodyInterpolation::Interpolate);
}

TEST_F(PhysicsContentTest, BadFieldsAreNamedInTheError) {
  // Three kinds of mistake: a value out of range, a value of the wrong type, and a field the type
  // does not have. Each must name the offending field.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"radius": -1})", "radius"},
      {R"({"radius": "big"})", "radius"},
      {R"({"diameter": 1})", "diameter"},
  };
  for (const auto& [json, field] : cases) {
    try {
      Read("SphereCollider", json);
      // Reached only when the read did not throw, which is itself the failure.
      ADD_FAILURE() << json;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "scene.json");
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

struct Sensor {
  LayerMask mask;
};

TEST_F(PhysicsContentTest, LayerMasksReadAsBitsOrLayerNames) {
  // The world must know the layer names before a mask can be read from them, "Player" among them.
  ASSERT_TRUE(Engine::Current().System<PhysicsWorld>().LoadProjectSettings(std::filesystem::path(DREEVE_SOURCE_DIR) /
                                                                           "content/project.json"));
  registry.RegisterStruct<Sensor>("Sensor").Field("mask", &Sensor::mask);
  auto read = [&](const char* json) {
    Sensor s;
    ReadContext ctx(registry, "sensor.json");
    registry.ReadInto(s, Json::parse(json), ctx);
    return s.mask.value;
  };
  EXPECT_EQ(read(R"({"mask": 6})"), 6);
  EXPECT_EQ(read(R"({"mask": -1})"), -1);
  // Default is layer 0 and gives bit value 1; Player's index is looked up, so the test holds
  // wherever the project file puts that layer.
  EXPECT_EQ(read(R"({"mask": ["Default", "Player"]})"), 1 | (1 << LayerMask::NameToLayer("Player")));
  try {
    read(R"({"mask": ["Default", "Plaeyr"]})");
    ADD_FAILURE();
  } catch (const ContentError& e) {
    // The path counts array entries from zero, so the misspelt second name is mask[1].
    EXPECT_EQ(e.Path(), "mask[1]");
    EXPECT_NE(e.Message().find("Plaeyr"), std::string::npos);
  }
}

}  // namespace
}  // namespace dreeve::test
