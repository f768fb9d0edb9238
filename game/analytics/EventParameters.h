#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TolvarGames::Analytics {

/// The parameters of an analytics event: text keys to text values, kept in insertion order (the
/// order reaches the back ends' JSON). Events travel with a `std::shared_ptr<EventParameters>`
/// (null for "no parameters"); the aggregator stamps its header into that same map.
class EventParameters {
 public:
  using Entry = std::pair<std::string, std::string>;

  EventParameters() = default;
  /// Adds the entries in order; a repeated key throws as `Add` does.
  EventParameters(std::initializer_list<Entry> entries);

  /// Appends a key. A key already present throws `std::invalid_argument`
  /// ("An item with the same key has already been added. Key: <key>"), the map unchanged.
  void Add(std::string key, std::string value);
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  /// The value of `key`, or null; valid until the map changes.
  const std::string* Find(std::string_view key) const;

  std::size_t Count() const { return entries.size(); }
  const std::vector<Entry>& Entries() const { return entries; }
  std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries.end(); }

 private:
  std::vector<Entry> entries;
};

}  // namespace TolvarGames::Analytics
