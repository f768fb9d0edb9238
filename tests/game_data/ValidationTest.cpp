/*
 * Exercises balance validation from single attributes up to a set of content assets. An attribute
 * judges one value and fills in an error text; a schema ties attributes to named fields of a type
 * through getters; the object validator applies the schema to a record and passes failures to a
 * callback; the content validator returns its findings as a list. Bad values are reported as text,
 * while values of a kind an attribute cannot handle throw.
 */
#include <gtest/gtest.h>

#include "game/game_data/ConstantObject.h"
#include "game/game_data/MaterialObject.h"
#include "game/game_data/ToolObject.h"
#include "game/game_data/validation/BalanceContentValidator.h"
#include "game/game_data/validation/BalanceObjectValidator.h"
#include "game/game_data/validation/SourceBalance.h"

namespace GameDataTest {
namespace {

using namespace GameData;
using TolvarGame::Balance::Halvern::MaterialObject;
using TolvarGame::Balance::Halvern::ToolObject;

// The text starts as "stale", so an attribute that accepts a value without clearing the error
// would fail the cases that expect an empty text.
std::string ErrorOf(const IValidationAttribute& a, const ValidationValue& v, bool* valid = nullptr) {
  std::string error = "stale";
  const bool ok = a.IsValid(v, error);
  if (valid != nullptr) *valid = ok;
  return error;
}

TEST(ValidationAttributes, VerdictsAndErrorTexts) {
  struct Case {
    const char* what;
    std::shared_ptr<const ValidationAttribute> attribute;
    ValidationValue value;
    bool valid;
    const char* error;
  };
  const auto notNull = std::make_shared<NotNullAttribute>();
  const auto notEmpty = std::make_shared<NotEmptyAttribute>();
  const auto positive = std::make_shared<GreaterThanAttribute>(0);
  const auto each = std::make_shared<EachNotEmptyAttribute>();
  // The numeric cases mix kinds on purpose: 0.5 has to pass, so it must not be cut to an integer
  // first, and the byte 0 has to print as a digit and not as a character. Element positions count
  // from 0, so a failing third element is reported as "Element 2". An empty list has no element to
  // fail and passes.
  const Case cases[] = {
      {"present", notNull, ValidationValue(3), true, ""},
      {"absent", notNull, ValidationValue(), false, "Must be NotNull"},
      {"text", notEmpty, ValidationValue("Axe1"), true, ""},
      {"empty text", notEmpty, ValidationValue(""), false, "Must be not empty"},
      {"absent text", notEmpty, ValidationValue(), false, "Must be not empty"},
      {"integer 0", positive, ValidationValue(0), false, "Value must be greater than 0, but it's 0"},
      {"double 0.5", positive, ValidationValue(0.5), true, ""},
      {"float -2.25", positive, ValidationValue(-2.25f), false, "Value must be greater than 0, but it's -2.25"},
      {"long", positive, ValidationValue(std::int64_t{5}), true, ""},
      {"byte 0", positive, ValidationValue(std::uint8_t{0}), false, "Value must be greater than 0, but it's 0"},
      {"third element empty", each, ValidationValue(ValidationValue::Sequence{"a", "b", ""}), false,
       "Element 2 - Must be not empty"},
      {"empty list", each, ValidationValue(ValidationValue::Sequence{}), true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool valid = false;
    EXPECT_EQ(ErrorOf(*c.attribute, c.value, &valid), c.error);
    EXPECT_EQ(valid, c.valid);
  }
  std::string error;
  EXPECT_FALSE(GreaterThanAttribute(-3).IsValid(ValidationValue(-3), error));  // strictly greater
}

TEST(ValidationAttributes, ValuesOfAnotherKindEndTheRun) {
  std::string error;
  EXPECT_THROW((void)NotEmptyAttribute().IsValid(ValidationValue(4), error), ValidationCastError);
  EXPECT_THROW((void)GreaterThanAttribute(0).IsValid(ValidationValue("4"), error), ValidationCastError);
  EXPECT_FALSE(error.empty());  // the cast error's message
  // An absent value is a plain failure for NotEmptyAttribute, but the comparison and the element
  // check have nothing to work on and throw.
  EXPECT_THROW((void)GreaterThanAttribute(0).IsValid(ValidationValue(), error), ValidationCastError);
  EXPECT_THROW((void)EachNotEmptyAttribute().IsValid(ValidationValue(), error), ValidationCastError);
  // The list itself is of the right kind here; its integer element is what cannot be tested as
  // text.
  EXPECT_THROW((void)EachNotEmptyAttribute().IsValid(ValidationValue(ValidationValue::Sequence{1}), error),
               ValidationCastError);
  // Validate reports through the callback. The counter shows one call for the failure above, and
  // the run without a callback adds none.
  int calls = 0;
  NotNullAttribute().Validate(ValidationValue(), [&](const std::string& e) {
    ++calls;
    EXPECT_EQ(e, "Must be NotNull");
  });
  NotNullAttribute().Validate(ValidationValue(), nullptr);  // no callback: nothing to report to
  EXPECT_EQ(calls, 1);
}

TEST(BalanceObjectValidator, ReportsEveryFailedFieldAndStillAnswersTrue) {
  auto schema = std::make_shared<ValidationSchema>();
  auto& tool = schema->Describe<ToolObject>("ToolObject");
  // The getter turns the field into a ValidationValue. A new tool has Power 1, which fails a
  // strict comparison with 1.
  ValidationSchema::AddField<ToolObject>(tool, "Power", [](const ToolObject& t) { return ValidationValue(t.Power); },
                                         {std::make_shared<GreaterThanAttribute>(1)});
  // An empty string is present but empty, so of these two attributes only NotEmptyAttribute fails,
  // giving one message for the field.
  ValidationSchema::AddField<ToolObject>(tool, "NextLevelId",
                                         [](const ToolObject& t) { return ValidationValue(t.NextLevelId); },
                                         {std::make_shared<NotEmptyAttribute>(), std::make_shared<NotNullAttribute>()});
  DefaultBalanceObjectValidator asset(schema);
  ToolObject axe;
  axe.SetId("Axe1");
  std::vector<std::string> messages;
  // The result is true despite two messages, so a caller learns of failures from the callback and
  // not from the return value.
  EXPECT_TRUE(asset.Validate(axe, [&](const std::string& m) { messages.push_back(m); }));
  EXPECT_EQ(messages, (std::vector<std::string>{"ToolObject - id:Axe1. Power: Value must be greater than 1, but it's 1",
                                                "ToolObject - id:Axe1. NextLevelId: Must be not empty"}));
  // The schema has no entry for this type, so the record produces no messages and the list stays
  // at 2.
  MaterialObject undescribed;
  EXPECT_TRUE(asset.Validate(undescribed, [&](const std::string& m) { messages.push_back(m); }));
  EXPECT_EQ(messages.size(), 2u);
}

TEST(SourceBalance, GathersSinglesAndSequencesAndTheirIds) {
  struct Source final : SourceBalance {
    MaterialObject wood, stone, woodAgain;
    // A target is either one pointer or a list of pointers. The cast gives the null its pointer
    // type, so that it selects the single form.
    std::vector<Target> TargetObjects() const override {
      return {&wood, static_cast<const IBalanceObject*>(nullptr),
              std::vector<const IBalanceObject*>{&stone, &woodAgain}};
    }
  } source;
  source.wood.SetId("Wood");
  source.stone.SetId("Stone");
  source.woodAgain.SetId("Wood");
  // The null target is skipped: 1 single plus 2 from the list. Objects that share an id are still
  // counted separately, while the ids below collapse into a sorted set.
  EXPECT_EQ(source.GetAllObjects().size(), 3u);
  EXPECT_EQ(source.GetAllIds(), (std::set<std::string>{"Stone", "Wood"}));
}

TEST(BalanceContentValidator, AValidSetHasNoFindings) {
  TolvarGame::Balance::Halvern::ConstantObjectAsset constants;
  constants.SetId("Constants");
  TolvarGame::Balance::Halvern::MaterialObjectAsset wood;
  wood.SetId("Wood");
  EXPECT_TRUE(BalanceContentValidator::Validate({{"c.json", &constants}, {"w.json", &wood}}).empty());
  // The same material without the constants record gives exactly one finding, so that record is
  // required even when the rest of the set is valid.
  EXPECT_EQ(BalanceContentValidator::Validate({{"w.json", &wood}}),
            (std::vector<std::string>{"balance: the constants record 'Constants' (ConstantObject) is missing"}));
}

}  // namespace
}  // namespace GameDataTest
