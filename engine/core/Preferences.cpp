#include "engine/core/Preferences.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/StrictJson.h"

namespace dreeve {

namespace {
using Json = nlohmann::json;

// Stored as {"key": {"int": 1}} so that the kind of each value survives the round trip.
struct Store {
  std::optional<std::filesystem::path> file;
  Json values = Json::object();
};

Store& TheStore() {
  static Store store;
  return store;
}

// The shape the store writes: an object of keys, each an object of exactly one kind member whose
// value is of that kind. Checked member by member, never by recursion, so a file nested without
// end is refused as quickly as any other.
bool IsFlatStore(const Json& values, std::string& why) {
  if (!values.is_object()) {
    why = "not an object";
    return false;
  }
  for (auto member = values.begin(); member != values.end(); ++member) {
    const std::string& key = member.key();
    const Json& entry = member.value();
    const auto bad = [&](const std::string& what) {
      why = "the value of '" + key + "' " + what;
      return false;
    };
    if (!entry.is_object() || entry.size() != 1) return bad("is not one {\"int\" | \"float\" | \"string\": value}");
    const std::string& kind = entry.begin().key();
    const Json& value = entry.begin().value();
    if (kind == "int") {
      if (!value.is_number_integer()) return bad("is not a whole number");
    } else if (kind == "float") {
      if (!value.is_number()) return bad("is not a number");
    } else if (kind == "string") {
      if (!value.is_string()) return bad("is not text");
    } else {
      return bad("has the unknown kind '" + kind + "'");
    }
  }
  return true;
}

Store& Loaded() {
  Store& s = TheStore();
  const std::filesystem::path folder = Files::PersistentDataPath();
  const std::filesystem::path file = folder / Preferences::kFileName;
  if (s.file && *s.file == file) return s;
  s.file = file;
  s.values = Json::object();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return s;
  // Whatever goes wrong, the store starts empty and the next change writes a good file over it.
  try {
    std::string error;
    auto text = Files::ReadAllText(file, &error, {Preferences::kMaxFileBytes, folder});
    if (!text) {
      Log::Warning("[Preferences] Ignoring " + file.string() + ": " + error);
      return s;
    }
    Json parsed;
    std::string why;
    try {
      parsed = StrictJson::Parse(*text);
    } catch (const StrictJsonError& e) {
      why = e.Malformed() ? "not well-formed JSON (" + e.Message() + ")" : e.what();
    }
    if (!why.empty() || !IsFlatStore(parsed, why)) {
      Log::Warning("[Preferences] Ignoring malformed " + file.string() + ": " + why);
      return s;
    }
    s.values = std::move(parsed);
  } catch (const std::exception& e) {
    s.values = Json::object();
    Log::Warning("[Preferences] Ignoring " + file.string() + ": " + e.what());
  }
  return s;
}

bool Write(Store& s) {
  std::string error;
  // Text that is not UTF-8 is written with replacement characters: a strict dump would throw and
  // block every later write of the whole store.
  const std::string text = s.values.dump(2, ' ', false, Json::error_handler_t::replace);
  if (Files::WriteAllTextAtomic(*s.file, text, &error)) return true;
  Log::Error("[Preferences] Cannot write preferences: " + error);
  return false;
}

const Json* Find(std::string_view key, const char* kind) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end() || !it->is_object()) return nullptr;
  auto v = it->find(kind);
  return v == it->end() ? nullptr : &*v;
}

void Set(std::string_view key, const char* kind, Json value) {
  Store& s = Loaded();
  Json entry = Json::object();
  entry[kind] = std::move(value);
  s.values[std::string(key)] = std::move(entry);
  Write(s);
}
}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
  const Json* v = Find(key, "int");
  // A hand-edited value that does not fit the type reads as absent rather than wrapping.
  if (v == nullptr || !v->is_number_integer()) return defaultValue;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
  }
  const auto i = v->get<std::int64_t>();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                      : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  const Json* v = Find(key, "float");
  if (v == nullptr || !v->is_number()) return defaultValue;
  const double d = v->get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  const Json* v = Find(key, "string");
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
  Set(key, "int", value);
}
void Preferences::SetFloat(std::string_view key, float value) {
  Set(key, "float", value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  Set(key, "string", std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
  return Loaded().values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  Write(s);
}

void Preferences::DeleteAll() {
  Store& s = Loaded();
  s.values = Json::object();
  Write(s);
}

bool Preferences::Save() {
  return Write(Loaded());
}

void Preferences::Reload() {
  TheStore().file.reset();
}

std::filesystem::path Preferences::FilePath() {
  return Files::PersistentDataPath() / kFileName;
}

}  // namespace dreeve
