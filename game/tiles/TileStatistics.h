#pragma once

#include <string>
#include <vector>

namespace Tiles {

/// The tiles the player opened by paying during one run, in order, for the program's summary and
/// for tests (openings by an applied state are not counted). One global instance; main thread only.
class TileStatistics {
 public:
  void RecordOpened(const std::string& tileId) { opened.push_back(tileId); }
  const std::vector<std::string>& Opened() const { return opened; }

 private:
  std::vector<std::string> opened;
};

}  // namespace Tiles
