#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace GameData {

/// A field's value as the balance validators see it: absent, a number of one of the kinds a
/// number attribute takes, a boolean, a text, some other present object, or a sequence.
class ValidationValue {
 public:
  struct PresentObject {
    std::string typeName;  ///< for cast error messages
  };
  using Sequence = std::vector<ValidationValue>;
  using Storage = std::variant<std::monostate, bool, std::uint8_t, std::int32_t, std::int64_t, float, double,
                               std::string, PresentObject, Sequence>;

  ValidationValue() = default;  ///< absent
  template <class V>
  ValidationValue(V v) : value_(std::move(v)) {}
  ValidationValue(const char* text) : value_(std::string(text)) {}

  static ValidationValue Object(std::string typeName) { return ValidationValue(PresentObject{std::move(typeName)}); }

  bool IsAbsent() const { return std::holds_alternative<std::monostate>(value_); }
  const Storage& Get() const { return value_; }
  /// The name of the value's kind, for cast error messages ("Int32", "String", ...).
  std::string KindName() const;

 private:
  Storage value_;
};

}  // namespace GameData
