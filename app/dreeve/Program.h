#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace dreeve {
class Engine;
}

namespace dreeve::app {

struct ProgramOptions {
  std::string content = "content";
  std::string data = "data";
  std::optional<double> seconds;       ///< simulated seconds to run
  std::optional<std::int64_t> frames;  ///< or frames to run
  std::string input;                   ///< input script file, or empty
  bool realtime = false;               ///< pace the loop to the wall clock
  std::uint32_t seed = 1;
  /// Exit with `kExitNotReached` when the run did not reach every mechanic of the summary.
  bool expectAll = false;
  /// File to write the state trace to (one line per simulated second), or empty for none.
  std::string trace;
};

/// The exit code of a run that `--expect-all` found short of a mechanic.
inline constexpr int kExitNotReached = 3;

/// The frame rate of the headless loop.
inline constexpr double kFrameRate = 60.0;
/// The longest run `--frames` or `--seconds` may ask for: 1,000,000,000 frames, about 192 days of
/// simulated time at 60 Hz.
inline constexpr std::int64_t kMaxFrames = 1'000'000'000;

/// Parses the command line; on `--help` prints usage and returns 0, on bad input prints a
/// message and returns 2; otherwise fills `options` and returns -1. A duration must be a finite
/// number of at least one frame and a frame count a whole number, both at most `kMaxFrames`
/// frames; the message of a refused one states the range.
int ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options, std::ostream& out, std::ostream& err);

/// Runs the game as the options say, writing status lines and the summary to `out` and errors to
/// `err`. Returns the process exit code: 0; 1 when the data folder or the trace file cannot be
/// written or the start-up failed; 2 for a bad input script; `kExitNotReached` when
/// `expectAll` is set and a mechanic was not reached (named on `err`).
int Run(const ProgramOptions& options, std::ostream& out, std::ostream& err);

int RunProgram(int argc, char** argv);

}  // namespace dreeve::app
