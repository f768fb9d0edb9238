/*
 * Gives the content tests one type registry and one event list, both created on first use and
 * shared by the whole process. Fixture components append to the list from their hooks, so a test
 * can compare the order of calls. Most types are described field by field; Controller instead gets
 * a function that walks its JSON by hand.
 */
#include "tests/content/ContentTypes.h"

namespace dreeve::test {

std::vector<std::string>& Journal() {
  // Entries stay until a caller clears them, so a test that compares the whole list has to start
  // from an empty one.
  static std::vector<std::string> journal;
  return journal;
}

const TypeRegistry& TestRegistry() {
  static TypeRegistry registry;
  // A function-local static is initialised once, so later calls return the filled registry without
  // registering anything again.
  static const bool made = [] {
    registry.RegisterEnum<DoorMode>("DoorMode", {{"Swing", DoorMode::Swing}, {"Sliding", DoorMode::Sliding}});
    registry.RegisterStruct<Limits>("Limits").Field("low", &Limits::low).Field("count", &Limits::count).Range(0, 10);
    registry.RegisterComponent<Counter>("Counter").Method("Add", &Counter::Add).Method("Bump", &Counter::Bump);
    registry.RegisterComponent<Door>("Door")
        .Field("handle", &Door::handle)
        .Field("hinge", &Door::hinge)
        .Field("speed", &Door::speed)
        .Range(0, 10)
        .Field("mode", &Door::mode)
        .Field("onOpened", &Door::onOpened)
        .Field("weapon", &Door::weapon);
    registry.RegisterAsset<Weapon>("Weapon")
        .Field("damage", &Weapon::damage)
        .Min(0)
        .Field("shape", &Weapon::shape)
        .Field("limits", &Weapon::limits)
        .Field("tags", &Weapon::tags)
        .Field("projectile", &Weapon::projectile)
        .Field("ammo", &Weapon::ammo)
        .Field("tint", &Weapon::tint);
    registry.RegisterAsset<Record>("Record").Field("id", &Record::id).Field("amount", &Record::amount);
    registry.RegisterAsset<State>("State").Field("name", &State::stateName).Field("next", &State::next);
    // Flattens the layers: A with states x, y and B with state z give layerNames A, B and states
    // x, y, z, without keeping which layer a state came from.
    registry.RegisterAsset<Controller>("Controller").Reader([](Controller& c, const Json& json, ReadContext& ctx) {
      ctx.CheckKeys(json, {"type", "layers"});
      const Json& layers = ctx.Require(json, "layers");
      auto scope = ctx.Enter("layers");
      if (!layers.is_array()) ctx.Fail("expected a list");
      for (std::size_t i = 0; i < layers.size(); ++i) {
        auto item = ctx.Enter(i);
        ctx.CheckKeys(layers[i], {"name", "states"});
        std::string name;
        ctx.Read(ctx.Require(layers[i], "name"), name);
        c.layerNames.push_back(name);
        std::vector<std::string> states;
        ctx.ReadOptional(layers[i], "states", states);
        c.states.insert(c.states.end(), states.begin(), states.end());
      }
    });
    return true;
  }();
  (void)made;
  return registry;
}

std::string FixtureFolder(const std::string& name) {
  return std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/content/" + name;
}

}  // namespace dreeve::test
