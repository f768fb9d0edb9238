// The kill loop: starts the game again and again on one data folder with a script that saves
// often, kills it (SIGKILL) at a random moment, and checks what the kill left: every file still
// reads as the game wrote it, each save holds either its previous content or a whole new one,
// the next start loads everything without a reset, and the temporary files of killed writes do
// not pile up. Half of the kills wait for a temporary file to appear, so that many land inside a
// write. The moments come from a seed that is printed, so that a failing loop can be replayed.
//
//   crash_loop --dreeve PATH --content DIR --script FILE --data DIR [--iterations N] [--seed S]
//              [--work DIR]
//
// The last line printed is "damaged files: N"; the exit code is 0 only when N is 0 and every run
// ended as expected.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/StrictJson.h"
#include "game/save_load/SaveCodec.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string dreeve, content, script, data, work;
  int iterations = 50;
  std::uint64_t seed = 0;
  bool seeded = false;
};

// The names `Files::TemporaryPathFor` gives.
bool IsTemporary(const std::string& name) {
  static const std::regex pattern(R"(.+\.[0-9a-f]{16}\.tmp)");
  return std::regex_match(name, pattern);
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using Snapshot = std::map<std::string, std::string>;  // file name -> content

Snapshot Take(const fs::path& folder) {
  Snapshot files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && !IsTemporary(entry.path().filename().string()))
      files[entry.path().filename().string()] = ReadText(entry.path());
  return files;
}

std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (IsTemporary(entry.path().filename().string())) names.push_back(entry.path().filename().string());
  return names;
}

// How a run ends: killed at a moment, or left to quit by its script.
struct Plan {
  enum class Kind { AfterDelay, InsideAWrite, None } kind = Kind::None;
  std::chrono::microseconds delay{0};  // after the start, or after the temporary file appeared
  int write = 0;                       // which temporary file (1 is the first)

  std::string Describe() const {
    switch (kind) {
      case Kind::AfterDelay:
        return "killed " + std::to_string(delay.count() / 1000) + " ms after the start";
      case Kind::InsideAWrite:
        return "killed " + std::to_string(delay.count()) + " us after temporary file " + std::to_string(write) +
               " appeared";
      case Kind::None:
        return "not killed";
    }
    return "";
  }
};

struct RunResult {
  bool killed = false;
  int status = 0;  // of waitpid
  int temporariesCreated = 0;
  Clock::duration length{};
};

// Starts dreeve on the data folder, its output going to `log`, and ends it as `plan` says.
RunResult RunOnce(const Options& o, const Plan& plan, const fs::path& log) {
  RunResult result;
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch < 0 || ::inotify_add_watch(watch, o.data.c_str(), IN_CREATE) < 0) {
    std::perror("crash-loop: inotify");
    std::exit(2);
  }
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    const std::vector<std::string> args = {o.dreeve,  "--content", o.content,   "--data", o.data,
                                           "--input", o.script,    "--seconds", "60"};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::optional<Clock::time_point> killAt;
  if (plan.kind == Plan::Kind::AfterDelay) killAt = start + plan.delay;
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      result.status = status;
      break;
    }
    if (killAt && Clock::now() >= *killAt && !result.killed) {
      ::kill(pid, SIGKILL);
      result.killed = true;
      killAt.reset();
    }
    // Woken by a new file at once, otherwise every millisecond to see whether the run ended.
    pollfd p{watch, POLLIN, 0};
    ::poll(&p, 1, 1);
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && IsTemporary(event->name)) {
          ++result.temporariesCreated;
          if (plan.kind == Plan::Kind::InsideAWrite && result.temporariesCreated == plan.write && !result.killed)
            killAt = Clock::now() + plan.delay;
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (killAt) {
      const auto left = *killAt - Clock::now();
      if (left > std::chrono::microseconds(0) && left < std::chrono::milliseconds(1))
        std::this_thread::sleep_until(*killAt);
    }
  }
  result.length = Clock::now() - start;
  ::close(watch);
  return result;
}

// The checks of one folder after a run; each finding is one damaged file.
class Checker {
 public:
  explicit Checker(std::string userId) : userId_(std::move(userId)) {}

  std::vector<std::string> Check(const Snapshot& before, const Snapshot& after) const {
    std::vector<std::string> damage;
    const auto bad = [&](const std::string& name, const std::string& why) { damage.push_back(name + ": " + why); };
    for (const auto& [name, previous] : before)
      if (name.ends_with(".save") && after.count(name) == 0) bad(name, "is gone");
    for (const auto& [name, text] : after) {
      // A file the run left as it was is as good as it was: each damage is counted once, by the
      // run that did it.
      const auto it = before.find(name);
      if (it != before.end() && it->second == text) continue;
      if (name.ends_with(".save")) {
        if (auto why = SaveProblem(text)) bad(name, *why);
      } else if (name == "PlayerProfile.json") {
        if (auto why = ProfileProblem(text, it != before.end() ? it->second : std::string())) bad(name, *why);
      } else if (name == "Preferences.json") {
        if (auto why = PreferencesProblem(text)) bad(name, *why);
      } else if (name.ends_with(".unreadable")) {
        bad(name, "a reset kept a file it could not read");
      } else {
        bad(name, "a file the game does not write");
      }
    }
    return damage;
  }

  /// Lines of a run's log that say the game met a damaged file.
  static std::vector<std::string> LogProblems(const std::string& log) {
    static const char* const kSigns[] = {
        "Reseting progress", "is unreadable",  "cannot be read", "[Preferences] Ignoring",
        "AddressSanitizer",  "runtime error:", "LeakSanitizer"};
    std::vector<std::string> problems;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
      for (const char* sign : kSigns)
        if (line.find(sign) != std::string::npos) {
          problems.push_back(line.substr(0, 300));
          break;
        }
    return problems;
  }

 private:
  // A save holds either the text it had or a whole new one as the game writes it: one that reads
  // back and writes again to the same bytes. A torn or mixed file does neither.
  static std::optional<std::string> SaveProblem(const std::string& text) {
    if (text.empty()) return "is empty";
    try {
      const SaveLoad::SaveCodec codec;
      const auto container = codec.Read(text);
      if (!container || !container->StateObjects) return "holds no records";
      if (codec.Write(*container) != text) return "is not a whole save as the game writes it";
    } catch (const std::exception& e) {
      return std::string("does not read: ") + e.what();
    }
    return std::nullopt;
  }

  std::optional<std::string> ProfileProblem(const std::string& text, const std::string& previous) const {
    try {
      const nlohmann::json p = dreeve::StrictJson::Parse(text);
      if (!p.is_object() || !p["UserId"].is_string() || !p["SessionIndex"].is_number_integer() ||
          !p["RegisterDate"].is_number_integer())
        return "is not a profile";
      nlohmann::ordered_json written;
      written["UserId"] = p["UserId"];
      written["SessionIndex"] = p["SessionIndex"];
      written["RegisterDate"] = p["RegisterDate"];
      if (written.dump() != text) return "is not a profile as the game writes it";
      if (p["UserId"] != userId_) return "holds another user id: the profile was replaced";
      if (!previous.empty() &&
          p["SessionIndex"].get<long long>() < dreeve::StrictJson::Parse(previous)["SessionIndex"].get<long long>())
        return "counts fewer sessions than before";
    } catch (const std::exception& e) {
      return std::string("does not read: ") + e.what();
    }
    return std::nullopt;
  }

  static std::optional<std::string> PreferencesProblem(const std::string& text) {
    try {
      const nlohmann::json p = dreeve::StrictJson::Parse(text);
      if (p.dump(2) != text) return "is not a store as the game writes it";
      if (!p.contains("PrivacyPolicyAcepted")) return "lost the consent";
    } catch (const std::exception& e) {
      return std::string("does not read: ") + e.what();
    }
    return std::nullopt;
  }

  std::string userId_;
};

int Usage() {
  std::cerr << "usage: crash_loop --dreeve PATH --content DIR --script FILE --data DIR [--iterations N] [--seed S] "
               "[--work DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--dreeve") {
      o.dreeve = value;
    } else if (key == "--content") {
      o.content = value;
    } else if (key == "--script") {
      o.script = value;
    } else if (key == "--data") {
      o.data = value;
    } else if (key == "--work") {
      o.work = value;
    } else if (key == "--iterations") {
      o.iterations = std::stoi(value);
    } else if (key == "--seed") {
      o.seed = std::stoull(value);
      o.seeded = true;
    } else {
      return Usage();
    }
  }
  if ((argc - 1) % 2 != 0 || o.dreeve.empty() || o.content.empty() || o.script.empty() || o.data.empty())
    return Usage();
  if (!o.seeded) o.seed = std::random_device{}();
  std::cout << "crash-loop: seed " << o.seed << " (replay with --seed " << o.seed << ")" << std::endl;

  const fs::path seedData = o.data;
  const bool ownWork = o.work.empty();
  const fs::path work =
      ownWork ? fs::temp_directory_path() / ("dreeve-crash-loop-" + std::to_string(::getpid())) : fs::path(o.work);
  fs::remove_all(work);
  fs::create_directories(work);
  o.data = (work / "data").string();
  fs::copy(seedData, o.data, fs::copy_options::recursive);
  const fs::path log = work / "run.log";
  const std::string userId =
      dreeve::StrictJson::Parse(ReadText(seedData / "PlayerProfile.json"))["UserId"].get<std::string>();
  const Checker checker(userId);

  int damaged = 0, failures = 0, killsInsideAWrite = 0, kills = 0;
  const auto report = [&](int iteration, const Plan& plan, const std::string& what) {
    std::cout << "crash-loop: iteration " << iteration << " (" << plan.Describe() << "): " << what << std::endl;
    const fs::path kept = work / ("failed-" + std::to_string(iteration));
    if (!fs::exists(kept)) {
      fs::create_directories(kept);
      fs::copy(o.data, kept / "data", fs::copy_options::recursive);
      fs::copy_file(log, kept / "run.log");
    }
  };
  // A run that ends by itself must quit cleanly and find nothing damaged.
  const auto cleanRun = [&](int iteration) {
    const Snapshot before = Take(o.data);
    const RunResult r = RunOnce(o, {}, log);
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
      ++failures;
      report(iteration, {}, "the run ended with status " + std::to_string(r.status));
    }
    const std::string text = ReadText(log);
    if (text.find("gameplay started") == std::string::npos) {
      ++failures;
      report(iteration, {}, "the run never reached gameplay");
    }
    for (const std::string& line : Checker::LogProblems(text)) {
      ++damaged;
      report(iteration, {}, line);
    }
    for (const std::string& name : Temporaries(o.data)) {
      ++damaged;
      report(iteration, {}, name + ": a temporary file outlived a run that ended by itself");
    }
    for (const std::string& why : checker.Check(before, Take(o.data))) {
      ++damaged;
      report(iteration, {}, why);
    }
    return r;
  };

  // The first run measures how long a run takes and how many writes it makes; the killed runs
  // spread their moments over that.
  const RunResult calibration = cleanRun(0);
  const auto runLength = std::chrono::duration_cast<std::chrono::microseconds>(calibration.length);
  const int writes = std::max(1, calibration.temporariesCreated);
  std::cout << "crash-loop: a whole run takes " << runLength.count() / 1000 << " ms and makes " << writes << " writes"
            << std::endl;

  std::mt19937_64 random(o.seed);
  std::vector<std::string> leftovers;  // temporary files the last kill left
  for (int iteration = 1; iteration <= o.iterations; ++iteration) {
    Plan plan;
    if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
      plan.kind = Plan::Kind::AfterDelay;
      plan.delay = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, runLength.count())(random));
    } else {
      plan.kind = Plan::Kind::InsideAWrite;
      plan.write = std::uniform_int_distribution<int>(1, writes)(random);
      plan.delay = std::chrono::microseconds(std::uniform_int_distribution<long long>(0, 3000)(random));
    }
    const Snapshot before = Take(o.data);
    RunResult r = RunOnce(o, plan, log);
    const std::string text = ReadText(log);
    if (r.killed && WIFEXITED(r.status)) r.killed = false;  // it had quit already when the kill came
    if (r.killed) ++kills;
    const bool endedAsPlanned = r.killed ? WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGKILL
                                         : WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0;
    if (!endedAsPlanned) {
      ++failures;
      report(iteration, plan, "the run ended with status " + std::to_string(r.status));
    }
    for (const std::string& line : Checker::LogProblems(text)) {
      ++damaged;
      report(iteration, plan, line);
    }
    for (const std::string& why : checker.Check(before, Take(o.data))) {
      ++damaged;
      report(iteration, plan, why);
    }
    // One write runs at a time and a start cleans up before its first write, so a kill leaves at
    // most one temporary file; a start that got as far as its cleaning removed the ones before.
    const std::vector<std::string> now = Temporaries(o.data);
    if (!now.empty()) ++killsInsideAWrite;
    if (now.size() > 1) {
      ++damaged;
      report(iteration, plan, std::to_string(now.size()) + " temporary files pile up");
    }
    if (text.find("stale temporary file") != std::string::npos)
      for (const std::string& old : leftovers)
        if (std::find(now.begin(), now.end(), old) != now.end()) {
          ++damaged;
          report(iteration, plan, old + ": the start's cleaning left it");
        }
    leftovers = now;
  }
  // The start after the last kill loads everything as it is and cleans up.
  cleanRun(o.iterations + 1);

  std::cout << "crash-loop: iterations: " << o.iterations << ", kills: " << kills << std::endl;
  std::cout << "crash-loop: kills inside a write: " << killsInsideAWrite << std::endl;
  if (failures > 0) std::cout << "crash-loop: runs that ended otherwise than planned: " << failures << std::endl;
  if (damaged == 0 && failures == 0 && ownWork) {
    fs::remove_all(work);
  } else if (damaged > 0 || failures > 0) {
    std::cout << "crash-loop: the folders of the failed iterations are kept in " << work.string() << std::endl;
  }
  std::cout << "damaged files: " << damaged << std::endl;
  return damaged == 0 && failures == 0 ? 0 : 1;
}
