#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/foundation/components/LocalizationExtensions.h"
#include "tests/support/EngineFixture.h"

namespace Foundation::test {
namespace {

using LocalizationExtensionsTest = dreeve::test::EngineTest;

TEST_F(LocalizationExtensionsTest, GetsTheIntegerVariableOfAKeyAddingItOnceAndNeverReplacesAnotherKind) {
  auto* text = dreeve::GameObject::Create("Label")->AddComponent<dreeve::LocalizedText>();
  dreeve::LocalizedString& string = text->StringReference();
  string.Add<dreeve::StringVariable>("name").Value = "Ann";

  dreeve::IntVariable* count = LocalizationExtensions::GetOrAddIntVariable(*text, "count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->Value, 0);
  count->Value = 12;
  EXPECT_EQ(LocalizationExtensions::GetOrAddIntVariable(*text, "count"), count);  // not added again
  EXPECT_EQ(count->Value, 12);
  EXPECT_EQ(string.Count(), 2u);

  // A variable of another kind under the key: none is given, and it stays as it was.
  EXPECT_EQ(LocalizationExtensions::GetOrAddIntVariable(*text, "name"), nullptr);
  EXPECT_EQ(string.Count(), 2u);
  auto* name = dynamic_cast<dreeve::StringVariable*>(string.Find("name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Value, "Ann");

  // Keys are ordinal: another case is another variable.
  EXPECT_NE(LocalizationExtensions::GetOrAddIntVariable(*text, "Count"), count);
  EXPECT_THROW(string.Add<dreeve::IntVariable>("count"), std::invalid_argument);
  EXPECT_EQ(string.Count(), 3u);
}

}  // namespace
}  // namespace Foundation::test
