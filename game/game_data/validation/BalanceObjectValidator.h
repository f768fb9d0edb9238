#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/Asset.h"
#include "game/game_data/IBalanceObject.h"
#include "game/game_data/validation/ValidationAttribute.h"

namespace GameData {

/// Validates an object, reporting each failure through the callback.
template <class T>
class IValidator {
 public:
  virtual ~IValidator() = default;
  virtual bool Validate(const T& objectToValidate, const ValidationCallback& callback) const = 0;
};

/// The public fields of the balance record types, in declaration order (bases first), each with
/// the validation attributes it carries. C++ has no reflection: authoring code describes the
/// fields here. Fields without attributes need not be listed.
class ValidationSchema {
 public:
  struct Field {
    std::string name;
    std::function<ValidationValue(const IBalanceObject&)> read;
    std::vector<std::shared_ptr<const ValidationAttribute>> attributes;
  };
  struct Type {
    std::string name;  ///< the record type's name in messages
    std::vector<Field> fields;
  };

  /// Describes record type T (an exact runtime type) under `name`; returns it for adding fields.
  template <class T>
  Type& Describe(std::string name) {
    Type& t = types_[typeid(T)];
    t.name = std::move(name);
    return t;
  }
  /// Adds a field of T read by `getter`, with its attributes.
  template <class T, class Getter>
  static void AddField(Type& type, std::string name, Getter getter,
                       std::vector<std::shared_ptr<const ValidationAttribute>> attributes) {
    type.fields.push_back({std::move(name),
                           [getter](const IBalanceObject& o) { return getter(static_cast<const T&>(o)); },
                           std::move(attributes)});
  }
  /// The description of the object's runtime type, or null.
  const Type* Find(const IBalanceObject& object) const {
    auto it = types_.find(typeid(object));
    return it == types_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::type_index, Type> types_;
};

/// Walks a record's described fields and reports every failed attribute as
/// "<Type> - id:<Id>. <Field>: <error>". The result is always true; failures go to the callback.
/// A cast error of an attribute is not caught: it ends the run.
class BalanceObjectValidator final : public IValidator<IBalanceObject> {
 public:
  explicit BalanceObjectValidator(std::shared_ptr<const ValidationSchema> schema) : schema_(std::move(schema)) {}
  bool Validate(const IBalanceObject& record, const ValidationCallback& callback) const override;

 private:
  std::shared_ptr<const ValidationSchema> schema_;
};

/// An authored validator asset.
class ValidatorAsset : public dreeve::Asset, public IValidator<IBalanceObject> {};

/// The default validator asset: forwards to a BalanceObjectValidator made with it.
class DefaultBalanceObjectValidator final : public ValidatorAsset {
 public:
  explicit DefaultBalanceObjectValidator(std::shared_ptr<const ValidationSchema> schema = nullptr)
      : validator(schema ? std::move(schema) : std::make_shared<const ValidationSchema>()) {}
  bool Validate(const IBalanceObject& record, const ValidationCallback& callback) const override {
    return validator.Validate(record, callback);
  }

  BalanceObjectValidator validator;
};

/// Editor constants of the balance assets.
namespace BalanceConstants {
inline constexpr const char* BALANCE_MAIN_FOLDER = "Assets/Balance";
}
namespace BalanceMenuPath {
inline constexpr const char* CREATE = "ProjectHalvern/Balance/";
inline constexpr const char* CREATE_OBJECT = "ProjectHalvern/Balance/Object/";
}  // namespace BalanceMenuPath

}  // namespace GameData
