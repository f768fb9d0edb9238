/*
 * Checks the command line, boots the engine on the chosen content and ticks it at a fixed step
 * until the frame count is reached or a quit is requested. RunProgram passes the parsed options to
 * Run, which prepares the script, trace and data folder before the engine exists. While the
 * start-up lasts, a log capture decides whether the run must end early; dropping that capture
 * marks that gameplay was reached. Each simulated second yields one status line and, if asked for,
 * one trace line. The summaries follow the quit notification, and the exit code is settled last.
 */
#include "app/dreeve/Program.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/dreeve/AnalyticsSummary.h"
#include "app/dreeve/AudioStatus.h"
#include "app/dreeve/Boot.h"
#include "app/dreeve/BuildingStatus.h"
#include "app/dreeve/CombatStatus.h"
#include "app/dreeve/GameStatus.h"
#include "app/dreeve/InputRouting.h"
#include "app/dreeve/InputScript.h"
#include "app/dreeve/MechanicsSummary.h"
#include "app/dreeve/MiningStatus.h"
#include "app/dreeve/StateTrace.h"
#include "app/dreeve/TileStatus.h"
#include "app/dreeve/TreasureStatus.h"
#include "app/dreeve/UIStatus.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace dreeve::app {

namespace {

// 1000000000 as "1,000,000,000".
std::string WithThousands(std::int64_t value) {
  // Commas go in from the right, so an insertion never shifts the positions still to come:
  // "1000000" gets one at 4, then one at 1, giving "1,000,000". Stopping at 0 keeps "100" free of
  // a leading comma. The count assumes no minus sign.
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// Both divisions are whole-number ones and drop the remainder: 1,000,000,000 frames give
// 16,666,666 s and 192 days. The text follows kMaxFrames and kFrameRate, so the refusal messages
// stay right when either changes.
std::string LongestRun() {
  return WithThousands(kMaxFrames) + " frames (" + WithThousands(kMaxFrames / static_cast<std::int64_t>(kFrameRate)) +
         " s, about " + std::to_string(kMaxFrames / static_cast<std::int64_t>(kFrameRate) / 86400) + " simulated days)";
}

// The checks see the text as typed, before it is converted: a number that does not fit the
// option's type must be refused with the limit, not wrapped or cut.
std::string CheckFrames(const std::string& text) {
  const std::string wanted = "expected a whole number of frames from 1 to " + LongestRun() + ", got " + text;
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return wanted;
  const long long frames = std::stoll(text);
  // An empty string tells CLI11 that the value is accepted; other text is the error shown to the
  // user. "0" consists of digits but is refused here.
  return frames >= 1 && frames <= kMaxFrames ? std::string() : wanted;
}

std::string CheckSeconds(const std::string& text) {
  const std::string wanted =
      "expected a finite number of seconds from one frame (1/60 s) to " + LongestRun() + ", got " + text;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use, so comparing the end pointer refuses "5s".
  // The finite test refuses "inf", "nan" and a number too large for a double, such as "1e999".
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds)) return wanted;
  // The run rounds the duration to frames; the small margin lets "0.0167" (one frame as typed)
  // through.
  const double frames = seconds * kFrameRate;
  // "0.01666" makes 0.9996 frames and passes, and Run rounds it to one frame; "0.016" makes 0.96
  // and is refused. The upper limit is tested on the rounded count because that is the number Run
  // will use.
  return frames >= 1 - 1e-3 && std::round(frames) <= static_cast<double>(kMaxFrames) ? std::string() : wanted;
}

}  // namespace

// The options are bound by reference, so parsing writes straight into the caller's struct, and an
// option that isn't given keeps the default set there. A return of 0 or more is an exit code; a
// negative one means carry on.
int ParseCommandLine(int argc, const char* const* argv, ProgramOptions& options, std::ostream& out, std::ostream& err) {
  CLI::App cli{"dreeve: runs the game headless on authored content"};
  cli.add_option("--content", options.content, "content folder (holds catalog.json)")->capture_default_str();
  cli.add_option("--data", options.data, "persistent data folder (saves, profile, preferences)")->capture_default_str();
  auto* seconds = cli.add_option("--seconds", options.seconds, "simulated seconds to run")
                      ->check(CLI::Validator(CheckSeconds, "SECONDS"));
  auto* frames = cli.add_option("--frames", options.frames, "frames to run (60 per simulated second)")
                     ->check(CLI::Validator(CheckFrames, "FRAMES"));
  // Giving both durations is a parse error, so Run gets at most one of them from the command line.
  seconds->excludes(frames);
  cli.add_option("--input", options.input, "input script (JSON)")->check(CLI::ExistingFile);
  cli.add_flag("--realtime", options.realtime, "pace the loop to the wall clock");
  cli.add_option("--seed", options.seed, "seed of the random source")->capture_default_str();
  cli.add_flag("--expect-all", options.expectAll,
               "exit with code 3 unless the run reached every mechanic of the summary");
  cli.add_option("--trace", options.trace, "write a hash of the game's state each simulated second to FILE")
      ->type_name("FILE");
  // CLI11 reports a help request by throwing a type derived from ParseError. Its handler must stay
  // first, or --help would be printed as an error with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "dreeve: " << e.what() << "\n"
        << "Run with --help for usage.\n";
    return 2;
  }
  return -1;
}

// Input errors are found before the costly work: script, trace file, data folder, then engine.
// Later failures return from where they occur, and a run that ends early for a failed start-up
// writes no summaries.
int Run(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
  const auto runStart = std::chrono::steady_clock::now();
  InputScript script;
  if (!options.input.empty()) {
    try {
      script = InputScript::Load(options.input);
    } catch (const InputScriptError& e) {
      err << "dreeve: bad input script: " << e.what() << "\n";
      return 2;
    }
  }

  // Opened before anything runs: a trace that cannot be written must not cost a whole run.
  std::unique_ptr<StateTrace> trace;
  if (!options.trace.empty()) {
    std::string error;
    trace = StateTrace::Open(options.trace, error);
    if (trace == nullptr) {
      err << "dreeve: " << error << "\n";
      return 1;
    }
  }

  std::error_code ec;
  // A folder that already exists is no error here; only a real failure sets the code. The folder
  // must be there before the clean-up below looks into it.
  std::filesystem::create_directories(options.data, ec);
  if (ec) {
    err << "dreeve: cannot create the data folder " << options.data << ": " << ec.message() << "\n";
    return 1;
  }
  // A run killed in the middle of a write leaves its temporary file behind; without this they
  // would pile up, one per kill.
  if (const std::size_t stale = Files::RemoveStaleTemporaries(options.data); stale > 0)
    Log::Info("[Files] Removed " + std::to_string(stale) + " stale temporary file(s) from " + options.data);

  // Seeded before the engine is made and the content boots, so draws made during boot follow the
  // seed too.
  Random::InitState(options.seed);
  // Until gameplay runs, the log tells whether the start-up has stopped for good: a start-up step
  // that failed unhandled, or a level without its scope, never retries, so the run ends there
  // with the errors instead of idling to the end. Errors the game recovers from (an unreadable
  // save is reset, a profile that cannot be written stays in memory) do not stop it.
  auto startupLog = std::make_unique<LogCapture>();
  Engine engine;
  // Set before BootContent, so that the boot finds the data path in place. Making it absolute
  // keeps it valid whatever the working directory becomes later.
  engine.Info().persistentDataPath = std::filesystem::absolute(options.data).string();
  if (!BootContent(engine, options, err)) return 1;
  std::size_t linesChecked = 0;  // each line is looked at once, however long the start-up waits
  // False once the capture is gone, which is how the check switches off after gameplay starts. A
  // match leaves linesChecked just past the matching line, so a second call would not report it
  // again; callers must act on the first true.
  const auto startupStopped = [&] {
    if (startupLog == nullptr) return false;
    for (const LogEntry& entry : startupLog->EntriesFrom(linesChecked)) {
      ++linesChecked;
      // Only errors with one of the two prefixes below end the run; other errors stay in the
      // capture and are printed only if the start-up fails.
      if (entry.level != LogLevel::Error) continue;
      const std::string_view message = entry.message;
      if (message.starts_with("Unhandled exception") || message.starts_with("Can't find object with path:"))
        return true;
    }
    return false;
  };
  // Needs the capture alive, which holds after startupStopped has returned true. It prints every
  // captured error, including ones that did not stop the start-up, since an earlier one may
  // explain the last.
  const auto reportStartupFailure = [&] {
    err << "dreeve: the start-up failed:\n";
    for (const LogEntry& entry : startupLog->Entries())
      if (entry.level == LogLevel::Error) err << "  " << entry.message << "\n";
  };
  // The boot may already have logged a fatal error, so this ends the run before a single frame is
  // ticked.
  if (startupStopped()) {
    reportStartupFailure();
    return 1;
  }

  const double dt = 1.0 / kFrameRate;
  // Seconds become the nearest whole frame: 2.5 s gives 150. With neither option the run lasts 10
  // simulated seconds, which is 600 frames.
  std::int64_t totalFrames = options.frames.value_or(0);
  if (options.seconds) totalFrames = static_cast<std::int64_t>(std::llround(*options.seconds * kFrameRate));
  if (!options.frames && !options.seconds) totalFrames = static_cast<std::int64_t>(10 * kFrameRate);

  const auto wallStart = std::chrono::steady_clock::now();
  std::size_t next = 0;
  std::int64_t frame = 0;
  bool quit = false;
  for (; frame < totalFrames && !quit; ++frame) {
    const double now = static_cast<double>(frame) * dt;
    // Several events may be due in one frame, and all of them are routed before the tick. The scan
    // stops at the first event still in the future, so the script's events must be in time order.
    // The 1e-9 absorbs rounding in frame * dt, which could otherwise delay an event by a frame.
    while (next < script.events.size() && script.events[next].at <= now + 1e-9)
      RouteInput(engine, script.events[next++], out);
    // Input can ask to quit before this frame is ticked. Leaving by break skips the increment, so
    // the final count holds only frames that ran: a quit routed at index 120 reports 120 frames.
    if (engine.QuitRequested()) {
      quit = true;
      break;
    }

    engine.Tick(static_cast<float>(dt));

    if (startupLog != nullptr) {
      // Checked before the gameplay test, because that test may drop the capture and the errors in
      // it.
      if (startupStopped()) {
        reportStartupFailure();
        engine.NotifyQuit();
        return 1;
      }
      if (ReadGameStatus().InGameplay()) {
        // From here on errors no longer end the run, and the null pointer also tells the end of
        // Run that gameplay was reached.
        startupLog.reset();
        const double sinceStart =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runStart).count();
        // Flushed: a pipe would hold the line until the run ends, and whoever waits for gameplay
        // (a launcher, the start-up benchmark) would wait for the whole run.
        out << "dreeve: gameplay started at frame " << frame + 1 << " (" << static_cast<long long>(sinceStart)
            << " ms after the run began)\n"
            << std::flush;
      }
    }
    // Counts finished frames, so index 59 completes the first second and prints "t=1s frame=60". A
    // last part of a second gets no line.
    if ((frame + 1) % static_cast<std::int64_t>(kFrameRate) == 0) {
      out << "t=" << (frame + 1) / static_cast<std::int64_t>(kFrameRate) << "s frame=" << frame + 1
          << " scene=" << engine.ActiveScene().Name() << ReadGameStatus().Describe()
          << " components=" << engine.ComponentCount() << DescribeAudioStatus(engine) << DescribeMiningStatus()
          << DescribeBuildingStatus(engine) << DescribeTreasureStatus() << DescribeCombatStatus()
          << DescribeTileStatus(engine) << DescribeUIStatus(engine) << "\n";
      // Hashed only when a trace was asked for, as it walks every loaded scene. It happens after
      // the tick, at the same moment the status line describes.
      if (trace != nullptr)
        trace->Write((frame + 1) / static_cast<std::int64_t>(kFrameRate), frame + 1, HashState(engine));
    }
    if (options.realtime) {
      // Each deadline is measured from the loop's start, not from the previous frame, so small
      // oversleeps don't add up. A late frame doesn't wait, which lets the loop catch up.
      std::this_thread::sleep_until(wallStart + std::chrono::duration<double>((frame + 1) * dt));
    }
    // A quit raised during the tick ends the loop through its condition, after the increment, so
    // this frame is counted.
    quit = engine.QuitRequested();
  }
  engine.NotifyQuit();
  // Measured from just before the loop, so boot time is left out, unlike in the "gameplay started"
  // line, which counts from the start of Run.
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  out << "dreeve: ran " << frame << " frames (" << static_cast<double>(frame) / kFrameRate << " simulated s) in "
      << static_cast<long long>(wallMs) << " ms" << (quit ? ", quit by script" : "") << "\n";
  WriteAudioSummary(engine, out);
  WriteMiningSummary(out);
  WriteBuildingSummary(out);
  WriteTreasureSummary(out);
  WriteCombatSummary(out);
  WriteTileSummary(out);
  if (startupLog != nullptr) out << "dreeve: the game did not reach gameplay in this run\n";
  for (const std::string& line : AnalyticsSummary()) out << line << "\n";
  // Read once, so the printed summary and the --expect-all check judge the same counts.
  const std::vector<MechanicCount> mechanics = ReadMechanics(engine);
  WriteMechanicsSummary(mechanics, out);
  // Closed before the --expect-all check, so a trace that could not be written gives 1 even if a
  // mechanic is missing too.
  if (trace != nullptr) {
    std::string error;
    if (!trace->Close(error)) {
      err << "dreeve: " << error << "\n";
      return 1;
    }
  }
  if (options.expectAll) {
    const std::vector<std::string> missing = NotReached(mechanics);
    if (!missing.empty()) {
      err << "dreeve: not every mechanic was reached (--expect-all): ";
      const char* separator = "";
      for (const std::string& name : missing) {
        err << separator << name;
        separator = ", ";
      }
      err << "\n";
      return kExitNotReached;
    }
  }
  return 0;
}

int RunProgram(int argc, char** argv) {
  ProgramOptions options;
  const int parsed = ParseCommandLine(argc, argv, options, std::cout, std::cerr);
  // Zero counts as finished here, because --help returns 0 and must not start a run.
  if (parsed >= 0) return parsed;
  return Run(options, std::cout, std::cerr);
}

}  // namespace dreeve::app
