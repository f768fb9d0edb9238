#pragma once

#include <iosfwd>
#include <string>

namespace dreeve::app {

/// " enemies=3 dead=1 shots=12 kills=2": the living and the dead enemies now, the shots fired and
/// the enemies killed since the start, from the combat record of the live global scope (zeros
/// before it was made; it is never made for this).
std::string DescribeCombatStatus();

/// The summary's combat lines: spawns, kills, shots, turret volleys, then shots, hits and kills
/// per projectile kind.
void WriteCombatSummary(std::ostream& out);

}  // namespace dreeve::app
