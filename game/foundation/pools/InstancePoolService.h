#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Lifetime.h"
#include "game/foundation/pools/IInstancePoolService.h"
#include "game/foundation/pools/InstancePool.h"

namespace Foundation {

/// The game's pools: one `InstancePool` per template name (several keys whose templates share a
/// name share a pool). A template is loaded on a key's first use and stays loaded for the run. A
/// pool that died with its scene counts as absent and is made anew on next use. A `GetAsync` or
/// `Prewarm` still waiting for its template when the service is destroyed ends as cancelled and
/// touches nothing of the service.
class InstancePoolService final : public IInstancePoolService {
 public:
  static constexpr int START_CAPACITY = 10;
  static constexpr int MAX_POOL_SIZE = 100;

  dreeve::Task<dreeve::GameObject*> GetAsync(std::string key) override;
  void Release(dreeve::GameObject* instance) override;
  dreeve::Task<> Prewarm(std::string key, int amount) override;

  /// The live pool for a content key, or null (for tests and status lines).
  InstancePool* FindPool(const std::string& key) const;

 private:
  dreeve::Task<InstancePool*> CreatePool(std::string key, int capacity);

  std::map<std::string, std::unique_ptr<InstancePool>, std::less<>> pools;
  std::map<std::string, std::string, std::less<>> poolKeys;  // content key -> pool key
  // Last: the routines bound to it end before the pools go.
  dreeve::Lifetime lifetime;
};

}  // namespace Foundation
