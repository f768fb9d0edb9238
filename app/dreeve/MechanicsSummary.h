#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

/// How often the run did one of the game's mechanics; reached when at least once.
struct MechanicCount {
  std::string name;
  std::int64_t count = 0;

  bool Reached() const { return count > 0; }
};

/// The run's count of each mechanic, in the order of a playthrough: "mined" (tool hits that
/// damaged a resource), "picked" (units into the backpack), "paid" (units paid into a building's
/// or a tile's storage), "stages advanced", "tiles opened", "sites dug", "chests opened",
/// "enemies killed", "hits taken" (enemy hits that took hit points from the player), "sounds
/// played", "events sent" (analytics events handed to the SDKs: the attribution SDK's events, the
/// social SDK's activations and the back end's posts started). Read from the counts of the live
/// global scope and the engine's audio record, never creating anything: a count never made is 0.
std::vector<MechanicCount> ReadMechanics(Engine& engine);

/// One line per mechanic: "dreeve: reached mined: 26" or "dreeve: not reached hits taken: 0".
void WriteMechanicsSummary(const std::vector<MechanicCount>& mechanics, std::ostream& out);

/// The names of the mechanics not reached, in order.
std::vector<std::string> NotReached(const std::vector<MechanicCount>& mechanics);

}  // namespace dreeve::app
