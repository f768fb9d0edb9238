#pragma once

#include <iosfwd>
#include <string>

namespace dreeve::app {

/// " backpack=Stone:4,Wood:6 space=14/20 pieces=3": the backpack's content and its space (occupied
/// and capacity) and the material pieces out of their pools now (the status line's mining part),
/// read from the services when they were made (never making one); empty before the backpack exists.
std::string DescribeMiningStatus();

/// The summary's mining line: the run's tool hits on resources (those with zero damage apart) and
/// the units dropped as pieces, picked into the backpack and expired unpicked; nothing when the
/// counts were never made.
void WriteMiningSummary(std::ostream& out);

}  // namespace dreeve::app
