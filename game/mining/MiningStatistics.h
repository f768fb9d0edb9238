#pragma once

#include <cstdint>

namespace Mining {

/// Running counts of the mining of one run, for the program's summary and for tests: tool hits on
/// resources, units dropped as pieces, picked into the backpack and lost when ordinary pieces
/// expired. Counts never move backwards (64 bits). One global instance; main thread only.
class MiningStatistics {
 public:
  /// A hit of `damage` on a resource (0 or less: the tool was too weak).
  void RecordHit(int damage) {
    ++hits;
    if (damage <= 0) ++zeroDamageHits;
  }
  /// Units handed out in one piece.
  void RecordDropped(int units) { unitsDropped += units > 0 ? units : 0; }
  /// Units added to the backpack by a pickup.
  void RecordPicked(int units) { unitsPicked += units > 0 ? units : 0; }
  /// Units of an ordinary piece that expired unpicked.
  void RecordExpired(int units) { unitsExpired += units > 0 ? units : 0; }

  std::int64_t Hits() const { return hits; }
  std::int64_t ZeroDamageHits() const { return zeroDamageHits; }
  std::int64_t UnitsDropped() const { return unitsDropped; }
  std::int64_t UnitsPicked() const { return unitsPicked; }
  std::int64_t UnitsExpired() const { return unitsExpired; }

 private:
  std::int64_t hits = 0;
  std::int64_t zeroDamageHits = 0;
  std::int64_t unitsDropped = 0;
  std::int64_t unitsPicked = 0;
  std::int64_t unitsExpired = 0;
};

}  // namespace Mining
