/*
 * Spawns an object by key at a position and, once it has arrived, gives it its rotation.
 * StartTimeline returns without waiting for that: the work goes on in the Place coroutine, which
 * nobody awaits.
 */
#include "game/game_flow/TimelineService.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/injection/IAssetProvider.h"

namespace GameFlow {

TimelineService::TimelineService(Foundation::IAssetProvider& assetProvider) : assetProvider(assetProvider) {}

void TimelineService::StartTimeline(std::string timelineKey, dreeve::Vector3 position, dreeve::Quaternion rotation) {
  Place(assetProvider, std::move(timelineKey), position, rotation).Forget();
}

// Static and fed by value apart from the provider, so the coroutine keeps its own key, position
// and rotation across the wait and reads no member of the service.
dreeve::Task<> TimelineService::Place(Foundation::IAssetProvider& assetProvider, std::string timelineKey,
                                      dreeve::Vector3 position, dreeve::Quaternion rotation) {
  // The provider is used only before the first wait; the instance arrives as a live object.
  dreeve::GameObject* instance = co_await assetProvider.InstantiateAsyncObject(std::move(timelineKey), position);
  if (instance != nullptr) instance->transform()->SetRotation(rotation);
}

}  // namespace GameFlow
