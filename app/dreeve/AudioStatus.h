#pragma once

#include <iosfwd>
#include <string>

namespace dreeve {
class Engine;
}

namespace dreeve::app {

/// " plays=12 loops=1": the sounds played since the start and the loops held now, from the
/// engine's record of plays (the status line's audio part). Creates nothing.
std::string DescribeAudioStatus(Engine& engine);

/// The summary's audio lines: the plays in all, then per key (with the group of its latest play
/// and that group's volume), the mixer's group volumes and the size of the source pool, read from
/// the audio service when it was made (it is never made for this).
void WriteAudioSummary(Engine& engine, std::ostream& out);

}  // namespace dreeve::app
