#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "game/analytics/EventParameters.h"

namespace TolvarGames::Analytics {

/// Events waiting for the aggregator's initialisation: first in, first out, parameters kept
/// unchanged (the same map object, or null).
class EventsCache {
 public:
  struct Entry {
    std::string eventName;
    std::shared_ptr<EventParameters> parameters;
  };

  void Append(std::string eventName, std::shared_ptr<EventParameters> parameters);
  /// Removes and gives the oldest event; nullopt when the queue is empty.
  std::optional<Entry> Next();
  /// Events waiting.
  std::size_t Count() const { return queue.size(); }

 private:
  std::deque<Entry> queue;
};

}  // namespace TolvarGames::Analytics
