#pragma once

#include <iosfwd>
#include <string>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

/// " stage=1 label=2,2,1 committed=Wood:1 arrived=-" for each building of the active scene: its
/// stage level, the amounts its price label shows now (the slots that are on, in order), and its
/// storage's committed and arrived materials ("-" for none, and for a stage without a storage).
/// Empty when the scene has no building. Reads the scene only.
std::string DescribeBuildingStatus(Engine& engine);

/// The summary's buildings line: the zone firings that reached a storage, the units paid into
/// storages and the stages advanced; nothing when the counts were never made.
void WriteBuildingSummary(std::ostream& out);

}  // namespace dreeve::app
