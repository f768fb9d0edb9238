#pragma once

#include <cstdint>
#include <memory>

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"

namespace Foundation {

/// Owns at most one instance of one authored template reference; embedded in authored components
/// (content field of type AssetReference). Main thread only.
class AssetReferenceLifetimeController {
 public:
  AssetReferenceLifetimeController() = default;
  explicit AssetReferenceLifetimeController(dreeve::AssetReference reference) : assetReference(std::move(reference)) {}
  /// Destroys the instance (see `Destroy`); an instance still on its way is released on arrival.
  ~AssetReferenceLifetimeController();
  AssetReferenceLifetimeController(const AssetReferenceLifetimeController&) = delete;
  AssetReferenceLifetimeController& operator=(const AssetReferenceLifetimeController&) = delete;

  /// The authored template reference.
  dreeve::AssetReference assetReference;

  /// The current instance, or null (also once it was destroyed by others).
  dreeve::GameObject* Instance() const { return state->instance.Get(); }

  /// Instantiates the reference at `position` and `rotation` under `parent` and waits for it, unless
  /// an instance exists or is on its way (then returns at once). When `Destroy` came first, the
  /// arrived instance is released and `Instance` is left as it is: empty, or the instance of a
  /// later `Create`, which an earlier one arriving after it never replaces (nor calls off by
  /// failing). Fails with the catalog's error.
  dreeve::Task<> Create(dreeve::Vector3 position, dreeve::Quaternion rotation, dreeve::Transform* parent);
  /// Releases the instance (when one exists) and clears it; nothing when there is none.
  void Destroy();

 private:
  // Shared with a waiting `Create`, so the controller may go while an instance is on its way.
  struct State {
    bool isInstanceValid = false;
    dreeve::Ref<dreeve::GameObject> instance;
    /// Counts the `Create` calls that started a request: only the latest may keep its instance.
    std::uint64_t request = 0;
  };
  static dreeve::Task<> CreateInto(std::shared_ptr<State> state, std::uint64_t request,
                                   dreeve::AssetReference reference, dreeve::Vector3 position,
                                   dreeve::Quaternion rotation, dreeve::Transform* parent);
  std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace Foundation
