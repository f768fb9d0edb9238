/*
 * Checks that the registry fills an asset from JSON and that its factories make components with
 * the right frame phases. The types are local to this test and live in a registry of their own,
 * built on first use and shared by both tests. Weapon covers the kinds of value that can be read,
 * while Door and Lamp differ in the engine hooks they override.
 */
#include <gtest/gtest.h>

#include "engine/content/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace dreeve {
namespace {

enum class Shape { Sphere, Box };

struct Limits {
  float low = 1;
  int count = 3;
};

class Weapon : public Asset {
 public:
  int damage = 5;
  float rate = 0.5f;
  Shape shape = Shape::Sphere;
  Limits limits;
  std::vector<Limits> more;
  std::vector<std::string> tags;
  Vector3 offset{0, 1, 0};
  Color tint = Color::White();
  std::uint8_t small = 0;
  std::vector<bool> flags;
};

class Door : public Component {
 public:
  void Open() { ++opened; }
  void SetSpeed(float s) { speed = s; }
  int opened = 0;
  float speed = 0;
  Ref<GameObject> handle;
  Ref<Transform> pivot;
  AuthoredEvent<> onOpened;
  AuthoredEvent<int> onCount;
};

// A component type that takes part in the late update only.
class Lamp : public Component {
 protected:
  // The body is empty because the override alone matters: it is what makes the factory's component
  // report the late update phase.
  void LateUpdate() override {}
};

TypeRegistry& Registry() {
  static TypeRegistry registry;
  // Runs the registrations once, however often the tests call Registry().
  static bool made = [] {
    registry.RegisterEnum<Shape>("Shape", {{"Sphere", Shape::Sphere}, {"Box", Shape::Box}});
    registry.RegisterStruct<Limits>("Limits").Field("low", &Limits::low).Field("count", &Limits::count).Range(0, 10);
    registry.RegisterAsset<Weapon>("Weapon")
        .Field("damage", &Weapon::damage)
        .Min(0)
        .Field("rate", &Weapon::rate)
        .Field("shape", &Weapon::shape)
        .Field("limits", &Weapon::limits)
        .Field("more", &Weapon::more)
        .Field("tags", &Weapon::tags)
        .Field("offset", &Weapon::offset)
        .Field("tint", &Weapon::tint)
        .Field("small", &Weapon::small)
        .Field("flags", &Weapon::flags);
    registry.RegisterComponent<Door>("Door")
        .Field("handle", &Door::handle)
        .Field("pivot", &Door::pivot)
        .Field("onOpened", &Door::onOpened)
        .Field("onCount", &Door::onCount)
        .Method("Open", &Door::Open)
        .Method("SetSpeed", &Door::SetSpeed);
    registry.RegisterComponent<Lamp>("Lamp");
    return true;
  }();
  (void)made;
  return registry;
}

TEST(TypeRegistryTest, ReadsEveryValueKindAndKeepsDefaults) {
  Weapon w;
  ReadContext ctx(Registry(), "Weapons/Pistol.json");
  // The JSON leaves out "rate" and "small" on purpose, to show that absent fields keep their
  // defaults. "type" is no field of Weapon, so it is passed along as a further key to accept.
  Registry().ReadFields(*Registry().Find("Weapon"), &w, Json::parse(R"({
    "type": "Weapon", "damage": 7, "shape": "Box", "limits": {"count": 9}, "more": [{"low": 2}, {}],
    "tags": ["a", "b"], "offset": [1, 2, 3], "tint": [0.5, 0.5, 0.5], "flags": [true, false]})"),
                        ctx, {"type"});
  EXPECT_EQ(w.damage, 7);
  EXPECT_FLOAT_EQ(w.rate, 0.5f);
  EXPECT_EQ(w.shape, Shape::Box);
  // Only "count" was given, so the nested struct is changed in place and low keeps its 1.
  EXPECT_FLOAT_EQ(w.limits.low, 1);
  EXPECT_EQ(w.limits.count, 9);
  ASSERT_EQ(w.more.size(), 2u);
  EXPECT_FLOAT_EQ(w.more[0].low, 2);
  // The empty object in the list still makes an element, filled with the defaults of Limits.
  EXPECT_EQ(w.more[1].count, 3);
  EXPECT_EQ(w.tags, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(w.offset, Vector3(1, 2, 3));
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ(w.tint, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(w.flags, (std::vector<bool>{true, false}));
}

TEST(TypeRegistryTest, ComponentFactoriesMakeComponentsThatTakePartOnlyInTheirTypesPhases) {
  // Compares the whole mask, so any further phase would fail too. Door overrides no hook and must
  // report 0.
  EXPECT_EQ(Registry().Find("Lamp")->makeComponent()->Phases(), PhaseBit(FramePhase::LateUpdate));
  EXPECT_EQ(Registry().Find("Door")->makeComponent()->Phases(), 0);
}

}  // namespace
}  // namespace dreeve
