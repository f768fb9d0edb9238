#pragma once

#include "engine/core/Component.h"
#include "game/tiles/IValidatable.h"

namespace dreeve {
class TypeRegistry;
}

namespace TolvarGames::TileMapSystem {

/// Checks that the tile ids under it are unique (inactive objects included): each id seen before
/// logs "Duplicated Id detected! Id: <id>" with its object.
class TilesIdValidator : public dreeve::Component, public Interfaces::IValidatable {
 public:
  bool ValidateWithLog() override;
};

/// Checks that every id component under it (inactive objects included) has an id: each empty one
/// logs "Empty Id! Please Generate Id".
class ObjectsEmptyIdValidator : public dreeve::Component, public Interfaces::IValidatable {
 public:
  bool ValidateWithLog() override;
};

/// Checks that the id components on active objects under it have different ids: every member of a
/// group sharing an id logs "Found duplicated id <id>!".
class ObjectsDuplicatedIdValidator : public dreeve::Component, public Interfaces::IValidatable {
 public:
  bool ValidateWithLog() override;
};

/// Registers the three validators.
void RegisterIdValidators(dreeve::TypeRegistry& registry);

}  // namespace TolvarGames::TileMapSystem
