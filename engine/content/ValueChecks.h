#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace dreeve {

/// The checks every JSON reader of the project makes of one value — its kind, and the range of a
/// number — with the messages that authors and players see. Content readers (`ReadContext`,
/// `ValueReader`) and the save reader share them, so that both name a bad value the same way.
///
/// `J` is a JSON value: nlohmann's json, or any view with the same queries (`is_null`,
/// `is_boolean`, `is_number`, `is_number_integer` (true for unsigned ones too),
/// `is_number_unsigned`, `is_number_float`, `is_string`, `is_array`, `is_object`), the getters
/// `get<bool>`, `get<std::int64_t>`, `get<std::uint64_t>`, `get<double>`,
/// `get_ref<const std::string&>` (only for `ReadText`), and `dump()` for a number.
/// `Site` is where a failure goes: anything with `[[noreturn]] void Fail(std::string_view) const`
/// that adds its own field path and throws its own error type (`ReadContext` is one).
namespace ValueChecks {

/// A short name of a value's kind for messages: "null", "true", "the number 2.5", "text",
/// "a list", "an object".
template <class J>
std::string KindOf(const J& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return value.template get<bool>() ? "true" : "false";
  if (value.is_number()) return "the number " + value.dump();
  if (value.is_string()) return "text";
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  return "an unreadable value";
}

/// Fails unless `value` is an object.
template <class J, class Site>
void RequireObject(const J& value, const Site& site) {
  if (!value.is_object()) site.Fail("expected an object, got " + KindOf(value));
}

/// Fails unless `value` is a list.
template <class J, class Site>
void RequireList(const J& value, const Site& site) {
  if (!value.is_array()) site.Fail("expected a list, got " + KindOf(value));
}

/// true or false.
template <class J, class Site>
bool ReadBool(const J& value, const Site& site) {
  if (!value.is_boolean()) site.Fail("expected true or false, got " + KindOf(value));
  return value.template get<bool>();
}

/// A whole number that fits V ("number out of range" otherwise); a fraction is not one.
template <class V, class J, class Site>
requires std::is_integral_v<V> &&(!std::is_same_v<V, bool>)V ReadWhole(const J& value, const Site& site) {
  if (value.is_number_unsigned()) {
    const auto v = value.template get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<V>::max())) site.Fail("number out of range");
    return static_cast<V>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.template get<std::int64_t>();
    if constexpr (std::is_unsigned_v<V>) {
      if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<V>::max()))
        site.Fail("number out of range");
    } else {
      if (v < static_cast<std::int64_t>(std::numeric_limits<V>::min()) ||
          v > static_cast<std::int64_t>(std::numeric_limits<V>::max()))
        site.Fail("number out of range");
    }
    return static_cast<V>(v);
  }
  if (value.is_number_float()) site.Fail("expected a whole number, got " + value.dump());
  site.Fail("expected a whole number, got " + KindOf(value));
}

/// Any number that fits V ("number out of range" otherwise).
template <class V, class J, class Site>
requires std::is_floating_point_v<V> V ReadNumber(const J& value, const Site& site) {
  if (!value.is_number()) site.Fail("expected a number, got " + KindOf(value));
  const double v = value.template get<double>();
  if (v > static_cast<double>(std::numeric_limits<V>::max()) || v < -static_cast<double>(std::numeric_limits<V>::max()))
    site.Fail("number out of range");
  return static_cast<V>(v);
}

/// Fails unless `value` is text (for readers that take the text their own way).
template <class J, class Site>
void RequireText(const J& value, const Site& site) {
  if (!value.is_string()) site.Fail("expected text, got " + KindOf(value));
}

/// Text; the reference lives as long as `value`.
template <class J, class Site>
const std::string& ReadText(const J& value, const Site& site) {
  RequireText(value, site);
  return value.template get_ref<const std::string&>();
}

}  // namespace ValueChecks
}  // namespace dreeve
