#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace DreeveTool {

/// What a generated stress level holds for a map of `side` x `side` tiles. The counts follow the
/// area: those of the 50 x 50 map (2,000 resources, 200 enemies, 500 lying pieces, 20 buildings)
/// times the map's tiles over 2,500, rounded.
struct StressLevelCounts {
  int side = 0;
  int tiles = 0;
  int openSide = 0;  ///< the open square in the middle of the map, in tiles
  int resources = 0;
  int enemies = 0;
  int pieces = 0;
  int buildings = 0;

  static StressLevelCounts ForSide(int side);
};

/// `dreeve-tool stress-level <content> <side> <scene key>`: writes `scenes/<scene key>.json` in
/// the content folder, a level of `side` x `side` tiles of 4 units with fog (the open square in
/// the middle, the rest closed at one wood each), the counts above (resources on the tiles, 4 in
/// 5 tiles; enemy spawners of 10; pieces lying on the open ground; houses on the stress chain,
/// each with a still body standing in its first stage's zone, so that every house is being paid
/// from the first frames). The player, its camera rig, the auto-save and the start sound are
/// copied from the bundled level `scenes/TestScene_Creative.json` (the player with hit points
/// enough to outlast the crowd), so the two stay in step. The file is written compact, baked
/// (the tile list and each tile's captured objects are written out, as the bake would), and the
/// same arguments always give the same bytes. The catalog entry is the caller's to add.
/// `side` is 5 to 100. Returns 0 when written, 2 when the bundled level cannot be read or the
/// file cannot be written (the reason on `err`).
int WriteStressLevel(const std::filesystem::path& contentFolder, int side, const std::string& sceneKey,
                     std::ostream& out, std::ostream& err);

}  // namespace DreeveTool
