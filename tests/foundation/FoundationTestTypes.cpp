/*
 * Holds the bodies of the test types, the fixture's set-up and the registration that ties both to
 * the engine. Registration gives the classes the names, fields and methods that content can refer
 * to, and separately lists the `Construct` methods for injection. When such a method runs, it
 * receives the shared `Journal` and writes a line there, which is how tests see who was injected
 * and in what order.
 */
#include "tests/foundation/FoundationTestTypes.h"

#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/di/InjectionRegistry.h"
#include "game/foundation/ui/HidePopupCommand.h"
#include "game/foundation/ui/HideScreenCommand.h"
#include "game/foundation/ui/ShowPopupCommand.h"
#include "game/foundation/ui/ShowScreenCommand.h"

namespace Foundation::test {

// The label is read at the moment of injection, so the authored fields must be filled in before
// this runs. An instance labelled "Root" writes "Root.Construct".
void TestInjectable::Construct(Journal& journal) {
  ++constructs;
  journal.lines.push_back(label + ".Construct");
}

void TestConstructedOnly::Construct(Journal& journal) {
  journal.lines.push_back("ConstructedOnly.Construct");
}

// Writes its own line first, then starts a second, injecting instantiation while the outer one is
// still handing out injections. This makes the factory re-enter itself.
void TestNestingInjectable::Construct(Journal& journal, TestFactory& factory) {
  journal.lines.push_back("Nesting.Construct");
  factory.Instantiate("Twig", dreeve::Vector3(0.f), dreeve::Math::Identity(), true);
}

// Keeps the journal's address, not a copy, so the journal must outlive later calls to `Execute`.
void TestSpawnCommand::Construct(Journal& j) {
  ++constructs;
  journal = &j;
}

// The two records differ on purpose: a payload with `times` 3 adds 3 to `executed` but writes a
// single line, which shows the authored `amount`. Without injection the call is still counted, but
// nothing is written.
void TestSpawnCommand::Execute(SpawnPayload payload) {
  executed += payload.times;
  if (journal != nullptr) journal->lines.push_back("Spawn " + std::to_string(amount));
}

void FoundationTest::SetUp() {
  // The base must run first, because the catalog is taken from the engine it sets up.
  EngineTest::SetUp();
  catalog = &engine->System<dreeve::ContentCatalog>();
  Open("content");
}

void FoundationTest::Open(const std::string& name) {
  catalog->Open(std::string(DREEVE_SOURCE_DIR) + "/tests/fixtures/foundation/" + name);
}

void RegisterFoundationTestTypes(dreeve::Registries& registries) {
  dreeve::TypeRegistry& registry = registries.types;
  registry.RegisterComponent<TestInjectable>("TestInjectable").Field("label", &TestInjectable::label);
  registry.RegisterComponent<TestConstructedOnly>("TestConstructedOnly");
  registry.RegisterComponent<TestNestingInjectable>("TestNestingInjectable");
  registry.RegisterComponent<TestCounter>("TestCounter").Method("Add", &TestCounter::Add);
  registry.RegisterComponent<TestPooled>("TestPooled");
  registry.RegisterAsset<TestRecord>("TestRecord").Field("value", &TestRecord::value);
  registry.RegisterAsset<TestSpawnCommand>("TestSpawnCommand").Field("amount", &TestSpawnCommand::amount);
  registry.RegisterAsset<TestDerivedSpawnCommand>("TestDerivedSpawnCommand").Base<TestSpawnCommand>();
  registry.RegisterComponent<TestScreenA>("TestScreenA").Base<Foundation::BaseUIUnit>();
  registry.RegisterComponent<TestScreenB>("TestScreenB").Base<Foundation::BaseUIUnit>();
  registry.RegisterComponent<TestPopupP>("TestPopupP").Base<Foundation::BaseUIUnit>();
  registry.RegisterComponent<TestPopupQ>("TestPopupQ").Base<Foundation::BaseUIUnit>();
  dreeve::InjectionRegistry& injection = registries.Injection();
  // `TestConstructedOnly` is listed like the others, so when it is passed over the cause is its
  // lack of `IInjectable`, not a missing entry here.
  injection.Method(&TestInjectable::Construct);
  injection.Method(&TestConstructedOnly::Construct);
  injection.Method(&TestNestingInjectable::Construct);
  injection.Method(&TestSpawnCommand::Construct);
  // The UI command templates the tests run, each instantiation registered by its user.
  ShowScreenCommand<TestScreenA>::RegisterInjection(injection);
  HideScreenCommand<TestScreenA>::RegisterInjection(injection);
  ShowPopupCommand<TestPopupP>::RegisterInjection(injection);
  HidePopupCommand<TestPopupP>::RegisterInjection(injection);
}

}  // namespace Foundation::test
