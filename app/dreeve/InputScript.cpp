/*
 * Turns a JSON script into a time-ordered list of input events. `Load` reads the file and passes
 * its text to `Parse`, which checks the document, then each entry, and sorts at the end.
 * Validation is strict and stops at the first problem, so a caller gets either a complete script
 * or an `InputScriptError`, never a partial list.
 */
#include "app/dreeve/InputScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/StrictJson.h"

namespace dreeve::app {
namespace {

using nlohmann::json;

// Messages read source, place, problem, as in "run.json: events[2].at: missing". Being
// `[[noreturn]]`, it lets the checks below continue as if their condition holds.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
  throw InputScriptError(source + ": " + where + ": " + what);
}

bool IsFiniteNumber(const json& v) {
  return v.is_number() && std::isfinite(v.get<double>());
}

}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
  json doc;
  try {
    doc = StrictJson::Parse(text);
  } catch (const StrictJsonError& e) {
    // Malformed text is reported against the whole file; other strict-parser errors carry the path
    // of the offending value.
    if (e.Malformed()) Fail(source, "file", "not valid JSON (" + e.Message() + ")");
    Fail(source, e.Path(), e.Message());
  }
  if (!doc.is_object()) Fail(source, "file", "expected an object with \"events\"");
  // Unknown names are refused before "events" is looked for, so a misspelt {"event": []} is
  // reported as an unknown field "event".
  for (const auto& [key, _] : doc.items())
    if (key != "events") Fail(source, key, "unknown field");
  if (!doc.contains("events") || !doc["events"].is_array()) Fail(source, "events", "expected an array");

  InputScript script;
  const auto& events = doc["events"];
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::string where = "events[" + std::to_string(i) + "]";
    const json& e = events[i];
    if (!e.is_object()) Fail(source, where, "expected an object");
    InputEvent ev;
    if (!e.contains("at")) Fail(source, where + ".at", "missing");
    // The type test comes first, so the comparison with zero only sees a finite number.
    if (!IsFiniteNumber(e["at"]) || e["at"].get<double>() < 0)
      Fail(source, where + ".at", "expected a number of seconds, 0 or more");
    ev.at = e["at"].get<double>();

    // Counts the fields other than "at". An entry with "at" alone gives 0 and one with both
    // "click" and "quit" gives 2; both are refused after the loop, so fields of two actions never
    // mix in a stored event.
    int actions = 0;
    for (const auto& [key, v] : e.items()) {
      const std::string field = where + "." + key;
      if (key == "at") continue;
      ++actions;
      if (key == "joystick") {
        if (!v.is_array() || v.size() != 2 || !IsFiniteNumber(v[0]) || !IsFiniteNumber(v[1]))
          Fail(source, field, "expected [x, y] with two numbers");
        ev.kind = InputEvent::Kind::Joystick;
        ev.direction = {v[0].get<float>(), v[1].get<float>()};
        // The range is tested after conversion to float, so 1.00000001 becomes exactly 1 and
        // passes, while 1.1 is refused.
        if (std::fabs(ev.direction.x) > 1.f || std::fabs(ev.direction.y) > 1.f)
          Fail(source, field, "each component must lie in [-1, 1]");
      } else if (key == "click") {
        if (!v.is_string() || v.get<std::string>().empty()) Fail(source, field, "expected the path of a button");
        ev.kind = InputEvent::Kind::Click;
        ev.path = v.get<std::string>();
      } else if (key == "focus" || key == "pause") {
        if (!v.is_boolean()) Fail(source, field, "expected true or false");
        ev.kind = key == "focus" ? InputEvent::Kind::Focus : InputEvent::Kind::Pause;
        ev.flag = v.get<bool>();
      } else if (key == "quit") {
        // False is refused, as the entry would otherwise be stored as a quit.
        if (!v.is_boolean() || !v.get<bool>()) Fail(source, field, "expected true");
        ev.kind = InputEvent::Kind::Quit;
      } else {
        Fail(source, field, "unknown action (expected joystick, click, focus, pause or quit)");
      }
    }
    if (actions != 1) Fail(source, where, "expected exactly one action besides \"at\"");
    script.events.push_back(ev);
  }
  // Entries may be written in any order. Times 2, 1, 2 for A, B, C come out as B, A, C: the stable
  // sort keeps A before C.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  // A regular file of bounded size only: "--input /dev/zero" or a FIFO would read without end or
  // wait for ever.
  std::string error;
  // The limit is 16 shifted left by 20, or 16,777,216 bytes. On failure the reader's own message
  // becomes the exception text unchanged.
  const std::optional<std::string> text = Files::ReadAllText(path, &error, {kMaxFileBytes});
  if (!text) throw InputScriptError(error);
  return Parse(*text, path);
}

}  // namespace dreeve::app
