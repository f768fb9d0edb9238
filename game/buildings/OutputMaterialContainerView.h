#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "game/buildings/IMaterialContainer.h"
#include "game/buildings/InteractionZone.h"
#include "game/buildings/ProductionMaterialContainerUI.h"

namespace dreeve {
class TypeRegistry;
}

namespace Buildings {

/// The view of a production building's output container: where its pieces start and land, and a
/// display of the amount over the capacity ("3/10") that follows the container once
/// `InitializeUI` has run. Nothing gives it a container yet (the production cycle is not part of
/// the game), so the bundled market holds it idle.
class OutputMaterialContainerView : public dreeve::Component {
 public:
  dreeve::Ref<InteractionZone> interactionZone;
  dreeve::Ref<dreeve::GameObject> throwMaterialPoint;
  dreeve::Ref<dreeve::GameObject> catchMaterialPoint;
  dreeve::Ref<ProductionMaterialContainerUI> containerUi;

  dreeve::GameObject* ThrowMaterialPoint() const { return throwMaterialPoint.Get(); }
  dreeve::GameObject* CatchMaterialPoint() const { return catchMaterialPoint.Get(); }
  /// The container shown, or null until one is set. Shared with whoever made it.
  const std::shared_ptr<IMaterialContainer>& MaterialContainer() const { return materialContainer; }
  /// Replaces the container; a display already following the old one stops following it.
  void SetMaterialContainer(std::shared_ptr<IMaterialContainer> container);

  /// Sets the slot's icon (may be null) and its text to "<materialsAmount>/<capacity>", then follows
  /// the container's changes. Without a container only the icon is set.
  void InitializeUI(dreeve::Sprite* icon, int materialsAmount);
  /// Sets the text to "<value>/<capacity>".
  void OnMaterialsAmountUpdate(int value);

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);

 private:
  std::shared_ptr<IMaterialContainer> materialContainer;
  dreeve::Subscription amountChanged;
};

}  // namespace Buildings
