#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace dreeve {
class TypeRegistry;
}

namespace Foundation {

/// Queries a sphere around its object every frame (while enabled) and reports which colliders
/// entered, stayed in and left it since the previous frame. Sees at most 20 colliders: with more
/// in range, those the query leaves out count as absent that frame. Allocates nothing per frame.
///
/// The sequences passed to listeners are the component's own buffers, valid during the call
/// only; they are overwritten the next frame. Entries of the stay array may be empty handles.
class OverlapEvents : public dreeve::Component {
 public:
  static constexpr int MAX_INTERACTION_COLLIDERS = 20;
  using Colliders = std::span<const dreeve::Ref<dreeve::Collider>>;

  /// Layers queried (authored).
  dreeve::LayerMask interactionLayerMask = dreeve::LayerMask::kEverything;

  float InteractionRange() const { return interactionRange; }
  void SetInteractionRange(float range) { interactionRange = range; }

  /// Raised with the colliders new this frame, when there are any.
  dreeve::AuthoredEvent<Colliders> onOverlapEnter;
  /// Raised with the colliders gone this frame, when there are any.
  dreeve::AuthoredEvent<Colliders> onOverlapExit;
  /// Raised with this frame's hit array (all 20 entries) and the hit count, when it is not 0.
  dreeve::AuthoredEvent<Colliders, int> onOverlapStay;
  /// Raised at the end of every frame's update.
  dreeve::AuthoredEvent<> onUpdated;

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 protected:
  void Awake() override;
  void Update() override;

 private:
  using Buffer = std::array<dreeve::Ref<dreeve::Collider>, MAX_INTERACTION_COLLIDERS>;
  static bool Contains(const Buffer& buffer, const dreeve::Ref<dreeve::Collider>& collider);

  int interactionLayer = dreeve::LayerMask::kEverything;
  float interactionRange = 1.5f;
  Buffer cachedInteractionStayColliders;
  Buffer cachedPreviousInteractionStayColliders;
  std::vector<dreeve::Ref<dreeve::Collider>> cachedInteractionEnterColliders;
  std::vector<dreeve::Ref<dreeve::Collider>> cachedInteractionExitColliders;
};

}  // namespace Foundation
