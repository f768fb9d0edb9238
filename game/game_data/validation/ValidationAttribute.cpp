/*
 * Tests field values against rules and reports the outcome in two ways: a value that breaks a rule
 * gives false with a text in `error`, a value of a kind the rule can't test throws
 * ValidationCastError. Checks clear `error` first, so a text left from an earlier call doesn't
 * survive. The collection check runs another attribute over its elements and prefixes that
 * attribute's text with the element index.
 */
#include "game/game_data/validation/ValidationAttribute.h"

#include <charconv>

namespace GameData {

namespace {
// The invariant general number format: integers as such, floats in their shortest exact form.
template <class V>
std::string General(V v) {
  // The shortest form of a double needs at most 24 characters, so 64 leave ample room.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}
}  // namespace

std::string ValidationValue::KindName() const {
  // Indexed by the variant's alternative, so the names must stay in the order of
  // ValidationValue::Storage: an int32 has index 3 and reads "Int32".
  static const char* const kNames[] = {"null",   "Boolean", "Byte",   "Int32",  "Int64",
                                       "Single", "Double",  "String", "Object", "Sequence"};
  if (const auto* o = std::get_if<PresentObject>(&value_); o != nullptr && !o->typeName.empty()) return o->typeName;
  return kNames[value_.index()];
}

bool NotNullAttribute::IsValid(const ValidationValue& value, std::string& error) const {
  error.clear();
  if (!value.IsAbsent()) return true;
  error = "Must be NotNull";
  return false;
}

bool NotEmptyAttribute::IsValid(const ValidationValue& value, std::string& error) const {
  error.clear();
  if (value.IsAbsent()) {
    error = "Must be not empty";
    return false;
  }
  const auto* text = std::get_if<std::string>(&value.Get());
  if (text == nullptr)
    throw ValidationCastError("Unable to cast object of type '" + value.KindName() + "' to type 'String'.");
  if (!text->empty()) return true;
  error = "Must be not empty";
  return false;
}

bool GreaterThanAttribute::IsValid(const ValidationValue& value, std::string& error) const {
  error.clear();
  double number = 0;
  std::string shown;
  const bool numeric = std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::int64_t> ||
                      std::is_same_v<V, std::uint8_t> || std::is_same_v<V, float> || std::is_same_v<V, double>) {
          // An int64 beyond 2^53 may be rounded here, but it stays far outside the range of the
          // int limit, so the comparison comes out the same.
          number = static_cast<double>(v);
          // The value is formatted in its own type, not from `number`: a float 0.1 reads "0.1",
          // while its widened double would show the extra digits. A byte goes through int to be
          // printed as a number.
          shown = std::is_same_v<V, std::uint8_t> ? std::to_string(static_cast<int>(v)) : General(v);
          return true;
        } else {
          return false;
        }
      },
      value.Get());
  if (!numeric) {
    error = "Unable to cast object of type '" + value.KindName() + "' to a number.";
    throw ValidationCastError(error);
  }
  // NaN compares false and so is reported as not greater.
  if (number > minValue_) return true;
  error = "Value must be greater than " + std::to_string(minValue_) + ", but it's " + shown;
  return false;
}

bool CollectionValidationAttribute::IsValid(const ValidationValue& value, std::string& error) const {
  error.clear();
  const auto* list = std::get_if<ValidationValue::Sequence>(&value.Get());
  if (list == nullptr)
    throw ValidationCastError("Unable to cast object of type '" + value.KindName() + "' to a sequence.");
  // One basic attribute serves the whole pass; an empty sequence never uses it and is valid.
  const auto basic = GetBasicAttribute();
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string inner;
    if (!basic->IsValid((*list)[i], inner)) {
      // For the texts "a" and "" with the not-empty rule this gives "Element 1 - Must be not
      // empty". A cast error from an element passes through without an index.
      error = "Element " + std::to_string(i) + " - " + inner;
      return false;
    }
  }
  return true;
}

}  // namespace GameData
