#include "game/analytics/EventParameters.h"

#include <stdexcept>

namespace TolvarGames::Analytics {

EventParameters::EventParameters(std::initializer_list<Entry> list) {
  for (const auto& [key, value] : list) Add(key, value);
}

void EventParameters::Add(std::string key, std::string value) {
  if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
  entries.emplace_back(std::move(key), std::move(value));
}

const std::string* EventParameters::Find(std::string_view key) const {
  // Events carry a handful of parameters: a linear scan beats a second index.
  for (const auto& entry : entries)
    if (entry.first == key) return &entry.second;
  return nullptr;
}

}  // namespace TolvarGames::Analytics
