/*
 * Provides three id checks that can sit on any object and judge the hierarchy below it. Each goes
 * through all its candidates instead of stopping at the first fault, so one run logs every finding
 * and the result is false if there was at least one. TileMapEditor's validation reaches them
 * through IValidatable.
 */
#include "game/tiles/TilesIdValidator.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/foundation/components/IdComponent.h"
#include "game/tiles/TileId.h"

namespace TolvarGames::TileMapSystem {

bool TilesIdValidator::ValidateWithLog() {
  std::unordered_set<std::string> seen;
  bool valid = true;
  for (const TileId* visited : gameObject()->GetComponentsInChildren<TileId>(true)) {
    // The first id component of the visited object speaks for it.
    const TileId* first = visited->gameObject()->GetComponent<TileId>();
    // An object with two TileId components is visited twice, and first is the same component both
    // times. Without this skip its id would be inserted twice and reported as a duplicate of
    // itself.
    if (first != visited) continue;
    // For the ids 3, 5, 3 the third insert fails, so one error names the later object and the
    // earlier holder is not logged.
    if (!seen.insert(first->Id()).second) {
      dreeve::Log::Error("Duplicated Id detected! Id: " + first->Id(), first->gameObject());
      valid = false;
    }
  }
  return valid;
}

bool ObjectsEmptyIdValidator::ValidateWithLog() {
  bool valid = true;
  for (const Foundation::IdComponent* id : gameObject()->GetComponentsInChildren<Foundation::IdComponent>(true)) {
    if (id->Id().empty()) {
      dreeve::Log::Error("Empty Id! Please Generate Id", id);
      valid = false;
    }
  }
  return valid;
}

bool ObjectsDuplicatedIdValidator::ValidateWithLog() {
  // A vector of groups, not a hash map, keeps the errors in the order in which the ids first
  // appear. The ids a, b, a give a two members and b one, so two errors are logged, both for a.
  std::vector<std::pair<std::string, std::vector<const Foundation::IdComponent*>>> groups;
  for (const Foundation::IdComponent* id : gameObject()->GetComponentsInChildren<Foundation::IdComponent>(false)) {
    auto it = groups.begin();
    while (it != groups.end() && it->first != id->Id()) ++it;
    // The iterator is taken anew from insert, since growing the vector can invalidate the old one.
    if (it == groups.end()) it = groups.insert(groups.end(), {id->Id(), {}});
    it->second.push_back(id);
  }
  bool valid = true;
  for (const auto& [id, members] : groups) {
    if (members.size() < 2) continue;
    valid = false;
    for (const Foundation::IdComponent* member : members) dreeve::Log::Error("Found duplicated id " + id + "!", member);
  }
  return valid;
}

void RegisterIdValidators(dreeve::TypeRegistry& registry) {
  registry.RegisterComponent<TilesIdValidator>("TilesIdValidator");
  registry.RegisterComponent<ObjectsEmptyIdValidator>("ObjectsEmptyIdValidator");
  registry.RegisterComponent<ObjectsDuplicatedIdValidator>("ObjectsDuplicatedIdValidator");
}

}  // namespace TolvarGames::TileMapSystem
