#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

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

Store& Loaded() {
  Store& s = TheStore();
  const std::filesystem::path file = Files::PersistentDataPath() / Preferences::kFileName;
  if (s.file && *s.file == file) return s;
  s.file = file;
  s.values = Json::object();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return s;
  std::string error;
  auto text = Files::ReadAllText(file, &error);
  if (!text) {
    Log::Warning("[Preferences] Cannot read " + file.string() + ": " + error);
    return s;
  }
  try {
    Json parsed = Json::parse(*text);
    if (!parsed.is_object()) throw std::runtime_error("not an object");
    s.values = std::move(parsed);
  } catch (const std::exception& e) {
    Log::Warning("[Preferences] Ignoring malformed " + file.string() + ": " + e.what());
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
