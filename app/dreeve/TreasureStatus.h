#pragma once

#include <iosfwd>
#include <string>

namespace dreeve::app {

/// " chests=2": the unopened chests the chest spawner keeps now (the status line's treasure part),
/// read only when the spawner was made (never making it); empty before that.
std::string DescribeTreasureStatus();

/// The summary's treasure line: each dig site finished (with what it gave) and each chest opened,
/// in order; nothing when the counts were never made.
void WriteTreasureSummary(std::ostream& out);

}  // namespace dreeve::app
