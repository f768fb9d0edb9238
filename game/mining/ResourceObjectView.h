#pragma once

#include <vector>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace dreeve {
class TypeRegistry;
}

namespace Mining {

/// One look of a resource: shown exactly while the fraction of materials left lies in
/// (`materialsPercentLower`, `materialsPercentUpper`]; a lower bound below 0 shows it at 0 too.
struct ResourceObjectViewStage {
  float materialsPercentUpper = 1;
  float materialsPercentLower = 0;
  dreeve::Ref<dreeve::GameObject> viewObject;
};

/// The look of a resource object: its stage objects by the fraction of materials left, and the
/// authored effect events of an effective hit, a hit with a too weak tool and a regrowth. Also the
/// base of the dig site's view.
class ResourceObjectView : public dreeve::Component {
 public:
  std::vector<ResourceObjectViewStage> Stages;
  dreeve::AuthoredEvent<> OnInteract;
  dreeve::AuthoredEvent<> OnFakeInteract;
  dreeve::AuthoredEvent<> OnRespawn;

  /// Shows the stages the fraction `percent` selects and hides the others; a stage without its
  /// object is logged ("Setup issue! There is no viewObject") and skipped.
  virtual void SetStage(float percent);
  /// `SetStage`, then `OnRespawn`.
  virtual void Respawn(float percent);
  /// `SetStage`, then `OnInteract`.
  void Interact(float percent);
  /// Raises `OnFakeInteract`.
  void FakeInteract();

  static void RegisterContentTypes(dreeve::TypeRegistry& registry);
};

}  // namespace Mining
