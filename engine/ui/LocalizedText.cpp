/*
 * Finds and adds a localized string's variables, which its map owns.
 */
#include "engine/ui/LocalizedText.h"

#include <stdexcept>

namespace dreeve {

LocalizedVariable* LocalizedString::Find(std::string_view name) const {
  auto it = variables_.find(name);
  return it == variables_.end() ? nullptr : it->second.get();
}

void LocalizedString::AddVariable(std::string name, std::unique_ptr<LocalizedVariable> variable) {
  // Checked first because emplace would refuse a duplicate and the new variable would be
  // destroyed, leaving Add with a dangling reference.
  if (variables_.count(name) != 0)
    throw std::invalid_argument("The localized string already holds a variable named " + name);
  variables_.emplace(std::move(name), std::move(variable));
}

}  // namespace dreeve
