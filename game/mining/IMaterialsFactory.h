#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "game/game_data/MaterialObject.h"

namespace Mining {

class MaterialInteractionObject;

/// Hands out material pieces from their pools and takes them back. One global service.
class IMaterialsFactory {
 public:
  virtual ~IMaterialsFactory() = default;

  /// Every premium piece (a material that takes no backpack space) from its creation until it is
  /// released; entries read empty once a piece died with its scene.
  virtual const std::vector<dreeve::Ref<MaterialInteractionObject>>& InstancedPremiumObjects() const = 0;
  /// A piece of `materialToCreate` carrying `materialAmount` units (above 0), active at the top
  /// level of its scene, not collectable, its lifetime counting. Fails, making no piece, for an
  /// absent material, a material without a collectable piece template, a template without a
  /// piece, or 0 or fewer units. The piece is valid in the call in which the task completes.
  virtual dreeve::Task<MaterialInteractionObject*> CreateMaterialAsync(
      dreeve::Ref<TolvarGame::Balance::Halvern::MaterialObjectAsset> materialToCreate, int materialAmount) = 0;
  /// Ends the piece's borrow and gives it back to its pool (a piece that came from no pool stays
  /// where it is). A borrow is released once: a second release of it does nothing. Null does
  /// nothing.
  virtual void ReleaseMaterial(MaterialInteractionObject* materialObject) = 0;
};

}  // namespace Mining
