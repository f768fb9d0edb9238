#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace dreeve {

/// A named value that a localized string's smart format reads ("{count} coins"). Owned by the
/// string that holds it.
class LocalizedVariable {
 public:
  virtual ~LocalizedVariable() = default;
};

/// A whole-number variable.
class IntVariable final : public LocalizedVariable {
 public:
  int Value = 0;
};

/// A text variable.
class StringVariable final : public LocalizedVariable {
 public:
  std::string Value;
};

/// The variables of one localized string, by name (ordinal, unique).
class LocalizedString {
 public:
  /// The variable named `name`, or null. The string owns it; valid while the string lives.
  LocalizedVariable* Find(std::string_view name) const;
  /// Adds a new variable of type T under `name` and returns it (owned by the string). A name
  /// already held throws `std::invalid_argument`, the string unchanged.
  template <class T>
  T& Add(std::string name) {
    auto variable = std::make_unique<T>();
    T& added = *variable;
    AddVariable(std::move(name), std::move(variable));
    return added;
  }
  std::size_t Count() const { return variables_.size(); }

 private:
  void AddVariable(std::string name, std::unique_ptr<LocalizedVariable> variable);

  std::map<std::string, std::unique_ptr<LocalizedVariable>, std::less<>> variables_;
};

/// A component that shows a localized string. Headless, nothing is looked up or drawn: it holds the
/// string's variables for the code that sets them.
class LocalizedText final : public Component {
 public:
  LocalizedString& StringReference() { return string_; }
  const LocalizedString& StringReference() const { return string_; }

 private:
  LocalizedString string_;
};

}  // namespace dreeve
