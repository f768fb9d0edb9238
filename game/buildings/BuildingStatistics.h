#pragma once

#include <cstdint>

namespace Buildings {

/// Running counts of the paying of one run, for the program's summary and for tests: the zone
/// firings that reached a storage's put interaction, the units committed from the backpack into
/// storages, and the stages the buildings advanced. Counts never move backwards (64 bits). One
/// global instance; main thread only.
class BuildingStatistics {
 public:
  void RecordFiring() { ++firings; }
  void RecordPaid(int units) { unitsPaid += units > 0 ? units : 0; }
  void RecordStageAdvance() { ++stageAdvances; }

  std::int64_t Firings() const { return firings; }
  std::int64_t UnitsPaid() const { return unitsPaid; }
  std::int64_t StageAdvances() const { return stageAdvances; }

 private:
  std::int64_t firings = 0;
  std::int64_t unitsPaid = 0;
  std::int64_t stageAdvances = 0;
};

}  // namespace Buildings
