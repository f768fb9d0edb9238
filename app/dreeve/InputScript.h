#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace dreeve::app {

/// One scripted input: at a simulated time, exactly one action.
struct InputEvent {
  enum class Kind { Joystick, Click, Focus, Pause, Quit };
  double at = 0;  ///< simulated seconds from the start of the run
  Kind kind = Kind::Quit;
  Vector2 direction{0.f};  ///< Joystick: x right, y forward, each in [-1, 1]
  std::string path;        ///< Click: "/"-path of the button object
  bool flag = false;       ///< Focus: has focus; Pause: paused
};

/// A whole input script, events in time order (ties keep file order).
struct InputScript {
  std::vector<InputEvent> events;

  /// Parses the JSON text of a script; `source` names it in errors.
  /// Throws `InputScriptError` naming the entry and what is wrong.
  static InputScript Parse(const std::string& text, const std::string& source);
  /// Reads and parses a script file. Throws `InputScriptError` for a file that is not a regular
  /// file, is larger than `kMaxFileBytes` (the message states the limit) or cannot be read.
  static InputScript Load(const std::string& path);

  /// Largest script file read (a script of 100,000 events takes about 5 MiB).
  static constexpr std::uintmax_t kMaxFileBytes = 16ull << 20;
};

struct InputScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace dreeve::app
