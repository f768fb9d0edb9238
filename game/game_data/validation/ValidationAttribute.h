#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/game_data/validation/ValidationValue.h"

namespace GameData {

/// A value of a kind an attribute cannot test; it ends the validation run.
class ValidationCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using ValidationCallback = std::function<void(const std::string& message)>;

/// A check on one field value.
class IValidationAttribute {
 public:
  virtual ~IValidationAttribute() = default;
  /// True when valid; otherwise `error` holds why. `error` is emptied first. Throws
  /// ValidationCastError for a value of a kind the attribute cannot test.
  virtual bool IsValid(const ValidationValue& value, std::string& error) const = 0;
};

/// Base of the validation attributes a record field can carry.
class ValidationAttribute : public IValidationAttribute {
 public:
  /// Tests the value and hands the error text to `callback` (when given) if it is not valid.
  void Validate(const ValidationValue& value, const ValidationCallback& callback) const {
    std::string error;
    if (!IsValid(value, error) && callback) callback(error);
  }
};

/// Valid when the value is present: "Must be NotNull".
class NotNullAttribute final : public ValidationAttribute {
 public:
  bool IsValid(const ValidationValue& value, std::string& error) const override;
};

/// Valid for a text that is neither absent nor empty: "Must be not empty". Another kind is a cast error.
class NotEmptyAttribute final : public ValidationAttribute {
 public:
  bool IsValid(const ValidationValue& value, std::string& error) const override;
};

/// Valid for a number strictly greater than `minValue`. An absent value or another kind is a cast
/// error: the error text becomes its message and the error is raised on.
class GreaterThanAttribute final : public ValidationAttribute {
 public:
  explicit GreaterThanAttribute(int minValue) : minValue_(minValue) {}
  bool IsValid(const ValidationValue& value, std::string& error) const override;

 private:
  int minValue_;
};

/// Tests each element of a sequence with a basic attribute; the first failing element decides:
/// "Element <index> - <its error>". An absent value or another kind is a cast error.
class CollectionValidationAttribute : public ValidationAttribute {
 public:
  bool IsValid(const ValidationValue& value, std::string& error) const override;

 protected:
  virtual std::unique_ptr<ValidationAttribute> GetBasicAttribute() const = 0;
};

/// Every element must be a text that is not empty.
class EachNotEmptyAttribute final : public CollectionValidationAttribute {
 protected:
  std::unique_ptr<ValidationAttribute> GetBasicAttribute() const override {
    return std::make_unique<NotEmptyAttribute>();
  }
};

}  // namespace GameData
