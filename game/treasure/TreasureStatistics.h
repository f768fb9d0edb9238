#pragma once

#include <string>
#include <vector>

namespace Treasure {

/// What the run's treasure came to, for the program's summary and for tests: the dig sites
/// finished (by object path, with what they gave) and the chests opened (by id), in order. One
/// global instance; main thread only.
class TreasureStatistics {
 public:
  struct FinishedSite {
    std::string path;
    std::string type;  ///< "None", "Chest" or "Materials"
  };

  void RecordSiteFinished(std::string path, std::string type) {
    finishedSites.push_back({std::move(path), std::move(type)});
  }
  void RecordChestOpened(std::string id) { openedChests.push_back(std::move(id)); }

  const std::vector<FinishedSite>& FinishedSites() const { return finishedSites; }
  const std::vector<std::string>& OpenedChests() const { return openedChests; }

 private:
  std::vector<FinishedSite> finishedSites;
  std::vector<std::string> openedChests;
};

}  // namespace Treasure
