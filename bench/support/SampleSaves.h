#pragma once

#include <string>

#include "game/save_load/StateContainer.h"

namespace dreeve::bench {

/// A level save of "TestScene_Creative" as the game writes it: `chests` unopened chests and a tile
/// map of `tiles` tile states, a quarter of them open and the others owing wood and some stone.
SaveLoad::StateContainer LevelSaveContainer(int tiles, int chests);

}  // namespace dreeve::bench
