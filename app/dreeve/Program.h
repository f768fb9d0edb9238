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
};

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
/// `err`. Returns the process exit code.
int Run(const ProgramOptions& options, std::ostream& out, std::ostream& err);

int RunProgram(int argc, char** argv);

}  // namespace dreeve::app
