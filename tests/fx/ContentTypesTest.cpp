/*
 * Checks that the effect and UI types can be found by name in a type registry and that their
 * fields read from JSON or fail with an error naming the file and field. The fixture registers the
 * types in a registry of its own, and its read helper looks up an object's type there and fills
 * the object in place. Errors leave that helper as exceptions, so the test of bad input can catch
 * them row by row.
 */
#include <gmock/gmock.h>

#include "engine/content/ContentError.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/fx/Camera.h"
#include "engine/fx/FxRegistration.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TimelineAsset.h"
#include "engine/ui/Material.h"
#include "engine/ui/UIRegistration.h"
#include "tests/support/EngineFixture.h"

namespace dreeve::test {
namespace {

class ContentTypesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The wrapper ends with SetUp, but what is registered through it stays in the member registry.
    // RegisterFx is the sole registration call here, so it must bring in UI names such as Canvas
    // and Button too.
    Registries registries(registry);
    RegisterFx(registries);
  }
  template <class T>
  void Read(T& object, const char* json, const char* file = "Test.json") {
    ReadContext ctx(registry, file);
    const TypeInfo* info = registry.Find<T>();
    // A failed ASSERT returns from Read alone; the calling test carries on with an object that was
    // not filled.
    ASSERT_NE(info, nullptr);
    // The last argument lets the "type" key through although it is no field of the object; a key
    // not listed, such as "colour", is reported as an unknown field.
    registry.ReadFields(*info, &object, Json::parse(json), ctx, {"type"});
  }
  TypeRegistry registry;
};

TEST_F(ContentTypesTest, EveryComponentAndAssetIsRegistered) {
  for (const char* name : {"Canvas", "Button", "Image", "Text", "Joystick", "MeshRenderer", "SpriteRenderer",
                           "TrailRenderer", "ParticleSystem", "TimelinePlayer", "Camera", "VirtualCamera"}) {
    SCOPED_TRACE(name);
    const TypeInfo* info = registry.Find(name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, TypeKind::Component);
  }
  for (const char* name : {"Texture", "Sprite", "Material", "TimelineAsset"}) {
    SCOPED_TRACE(name);
    const TypeInfo* info = registry.Find(name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, TypeKind::Asset);
  }
}

// Looks in the global registry instead of the fixture's; RegisterForTests runs RegisterFx on that
// one.
TEST_F(ContentTypesTest, TheGlobalRegistryHasThemWithoutBeingAsked) {
  for (const char* name : {"Button", "Material", "ParticleSystem", "TimelineAsset"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(TypeRegistry::Global().Find(name), nullptr);
  }
}

TEST_F(ContentTypesTest, MaterialsReadNamedProperties) {
  Material m;
  Read(m, R"({"type": "Material", "shader": "Clouds", "colors": {"_Albedo_Color": [1, 0.5, 0]},
              "floats": {"_Rim_Power": 2.5}})");
  EXPECT_EQ(m.shaderName(), "Clouds");
  // The JSON gives three components, so alpha comes out as 1.
  EXPECT_EQ(m.GetColor("_Albedo_Color"), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(m.GetFloat("_Rim_Power"), 2.5f);
}

TEST_F(ContentTypesTest, BadFieldsAreNamedErrors) {
  struct Case {
    const char* what;
    std::function<void()> read;
    const char* error;
  };
  Material m;
  Camera cam;
  ParticleSystem ps;
  TimelineAsset timeline;
  // Each read is held in a lambda so that it throws inside the loop's try block. The errors are
  // prefixes: a row ending in ": " fixes the file and field but leaves the reason open.
  const Case cases[] = {
      {"material colour", [&] { Read(m, R"({"colors": {"_Rim_Color": "red"}})", "Clouds.mat.json"); },
       "Clouds.mat.json: colors._Rim_Color: "},
      {"material unknown key", [&] { Read(m, R"({"colour": {}})", "Clouds.mat.json"); },
       "Clouds.mat.json: colour: unknown field"},
      {"camera field of view", [&] { Read(cam, R"({"fieldOfView": 0})", "Level.json"); }, "Level.json: fieldOfView: "},
      {"particle duration", [&] { Read(ps, R"({"duration": -1})", "Vfx.json"); }, "Vfx.json: duration: "},
      {"timeline through the registry",
       [&] { Read(timeline, R"({"duration": 1, "markers": [{"time": 3, "signal": "A"}]})", "Intro.json"); },
       "Intro.json: markers[0].time: lies after the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.read();
      ADD_FAILURE() << "expected an error";
    } catch (const ContentError& e) {
      EXPECT_THAT(e.what(), ::testing::StartsWith(c.error));
    }
  }
}

}  // namespace
}  // namespace dreeve::test
