#include "engine/core/StrictJson.h"

#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dreeve {

namespace {

using Json = nlohmann::json;

// One open object or list while the text is parsed: the keys seen so far, or the index reached.
struct Open {
  bool object = false;
  std::size_t elements = 0;  // begun so far (lists)
  std::string key;           // of the member being read (objects)
  std::unordered_set<std::string> keys;
};

// The path of the member or element being read, composed as the content reader writes field paths.
std::string PathOf(const std::vector<Open>& open) {
  std::string path;
  for (const Open& o : open) {
    if (o.object) {
      if (!path.empty()) path += '.';
      path += o.key;
    } else {
      path += '[' + std::to_string(o.elements - 1) + ']';
    }
  }
  return path;
}

}  // namespace

StrictJsonError::StrictJsonError(std::string path, std::string message, bool malformed)
    : std::runtime_error(path.empty() ? message : path + ": " + message),
      path_(std::move(path)),
      message_(std::move(message)),
      malformed_(malformed) {}

Json StrictJson::Parse(std::string_view text) {
  std::vector<Open> open;
  // A value that begins inside a list is its next element.
  const auto beginValue = [&open] {
    if (!open.empty() && !open.back().object) ++open.back().elements;
  };
  const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        beginValue();
        open.push_back({event == Json::parse_event_t::object_start, 0, {}, {}});
        break;
      case Json::parse_event_t::key: {
        Open& object = open.back();
        object.key = parsed.get_ref<const std::string&>();
        if (!object.keys.insert(object.key).second)
          throw StrictJsonError(PathOf(open), "the key '" + object.key + "' is given twice", false);
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        open.pop_back();
        break;
      case Json::parse_event_t::value:
        beginValue();
        break;
    }
    return true;
  };
  try {
    return Json::parse(text, watch);
  } catch (const Json::exception& e) {
    // Not only parse errors: a number too large for a double ("1e400") is the library's
    // out-of-range error, thrown from the same parse.
    throw StrictJsonError("", e.what(), true);
  }
}

}  // namespace dreeve
