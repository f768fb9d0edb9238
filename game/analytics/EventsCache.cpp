/*
 * Adds events at the back of a queue and takes them from the front.
 */
#include "game/analytics/EventsCache.h"

namespace TolvarGames::Analytics {

void EventsCache::Append(std::string eventName, std::shared_ptr<EventParameters> parameters) {
  queue.push_back({std::move(eventName), std::move(parameters)});
}

std::optional<EventsCache::Entry> EventsCache::Next() {
  if (queue.empty()) return std::nullopt;
  // Moved out first, because `pop_front` destroys the element.
  Entry entry = std::move(queue.front());
  queue.pop_front();
  return entry;
}

}  // namespace TolvarGames::Analytics
