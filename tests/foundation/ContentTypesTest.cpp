/*
 * Checks how authored JSON becomes component fields, and what the reader reports when the JSON is
 * bad. The first test goes through the catalog: it instantiates the "Sensor" template, reads the
 * values back from its components, then steps the engine to see an authored event reach a method.
 * The second skips the catalog and hands small JSON bodies straight to the type registry, so the
 * error carries just the file name and path given there.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/foundation/FoundationRegistration.h"
#include "game/foundation/components/ConeCasterComponent.h"
#include "game/foundation/components/IdComponent.h"
#include "game/foundation/components/OverlapEvents.h"
#include "tests/foundation/FoundationTestTypes.h"

namespace Foundation::test {
namespace {

class ContentTypesTest : public FoundationTest {};

TEST_F(ContentTypesTest, AuthoredFieldsAndEventsReachTheComponents) {
  dreeve::GameObject* sensor = catalog->Instantiate("Sensor");
  auto* overlap = sensor->GetComponent<OverlapEvents>();
  auto* cone = sensor->GetComponent<ConeCasterComponent>();
  ASSERT_NE(overlap, nullptr);
  ASSERT_NE(cone, nullptr);
  EXPECT_FLOAT_EQ(overlap->InteractionRange(), 2.5f);
  EXPECT_EQ(overlap->interactionLayerMask.value, 32);
  EXPECT_EQ(cone->maxCachedCollidersAmount, 4);
  EXPECT_FLOAT_EQ(cone->interactionAngle, 30);
  EXPECT_FLOAT_EQ(cone->interactRange, 1.5f);  // omitted: the declared default
  EXPECT_EQ(cone->layerMask.value, 6);
  EXPECT_EQ(sensor->GetComponent<IdComponent>()->idPrefix, "Sensor");

  Step(0.02f, 3);  // the authored onUpdated call runs every frame
  // `TestCounter::Add` raises the count by one per call, so three steps must give exactly 3.
  EXPECT_EQ(sensor->GetComponent<TestCounter>()->count, 3);
}

struct BadField {
  const char* json;
  const char* path;
};

TEST_F(ContentTypesTest, BadAuthoredValuesNameTheField) {
  // The expected path is as deep as the fault. A bad element is reported with its index,
  // `layerMask[0]`, while a string in place of the list is reported as `layerMask`. An unknown key
  // is reported as it was written.
  const BadField cases[] = {
      {R"({"maxCachedCollidersAmount": 31})", "maxCachedCollidersAmount"},
      {R"({"layerMask": ["NoSuchLayer"]})", "layerMask[0]"},
      {R"({"layerMask": "Default"})", "layerMask"},
      {R"({"interactAngle": 30})", "interactAngle"},
  };
  const dreeve::TypeInfo* type = dreeve::TypeRegistry::Global().Find("ConeCasterComponent");
  ASSERT_NE(type, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // A new component for each case, so values read before one error cannot carry over into the
    // next.
    ConeCasterComponent component;
    dreeve::ReadContext ctx(dreeve::TypeRegistry::Global(), "templates/Bad.json");
    try {
      dreeve::TypeRegistry::Global().ReadFields(*type, &component, dreeve::Json::parse(c.json), ctx);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const dreeve::ContentError& error) {
      EXPECT_EQ(error.File(), "templates/Bad.json");
      EXPECT_EQ(error.Path(), c.path);
    }
  }
}

}  // namespace
}  // namespace Foundation::test
