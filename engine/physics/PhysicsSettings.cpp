/*
 * Holds layer names and the layer collision matrix, and loads them with gravity and the trigger
 * flag from JSON. `LoadFile` reads the text and passes it to `LoadText`, which fills a separate
 * settings object and copies it over this one only after the last check has passed. A bad field
 * throws a `Fault`, caught in `LoadText` and turned into the error line. Layers are read before
 * the physics section, whose collision pairs refer to them by name.
 */
#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace dreeve {
namespace {

using nlohmann::json;

// Reading stops at the first fault; `where` names the field path.
struct Fault {
  std::string where, what;
};

// The range is checked as `long long` before narrowing; 4294967296 read directly as an int could
// pass for layer 0.
int LayerIndex(const json& v, const std::string& where) {
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() >= PhysicsSettings::kLayerCount)
    throw Fault{where, "expected an integer from 0 to 31"};
  return v.get<int>();
}

// The reference points into `v`, so it lasts only as long as that JSON value.
const std::string& Text(const json& v, const std::string& where) {
  if (!v.is_string()) throw Fault{where, "expected a string"};
  return v.get_ref<const std::string&>();
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
  names_[0] = "Default";
  // All 32 bits set in a row: the layer collides with each layer, itself included.
  collides_.fill(0xFFFFFFFFu);
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
  // Unnamed layers store an empty string, so an empty name would otherwise match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& PhysicsSettings::LayerToName(int layer) const {
  // Static, so that the reference returned for a bad index stays valid after the call.
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? names_[layer] : none;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < kLayerCount) names_[layer] = std::move(name);
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return ((collides_[a] >> b) & 1u) != 0;
}

void PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (ignore) {
    // Both rows change together to keep the matrix symmetric, as `LayersCollide` reads only row
    // `a`. Ignoring 2 and 5 clears bit 5 in row 2 and bit 2 in row 5; with `a == b` the same bit
    // is cleared twice.
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
}

bool PhysicsSettings::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string(), error);
}

bool PhysicsSettings::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
  // With exceptions turned off by the last argument, malformed text gives a discarded value,
  // tested below.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = fileName + ": not a JSON object";
    return false;
  }
  // Starts from the defaults, so a setting absent from the text returns to its default instead of
  // keeping its current value.
  PhysicsSettings next;
  // Frees layer 0 for the list; with "Default" still there, an entry with index 0 would fail as
  // named twice. A list that leaves out index 0 leaves that layer unnamed.
  next.names_[0].clear();
  try {
    if (root.contains("layers")) {
      const json& layers = root["layers"];
      if (!layers.is_array()) throw Fault{"layers", "expected an array"};
      for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string at = "layers[" + std::to_string(i) + "]";
        const json& entry = layers[i];
        if (!entry.is_object()) throw Fault{at, "expected an object with \"index\" and \"name\""};
        for (const auto& [key, value] : entry.items())
          if (key != "index" && key != "name") throw Fault{at + "." + key, "unknown field"};
        if (!entry.contains("index")) throw Fault{at + ".index", "missing"};
        if (!entry.contains("name")) throw Fault{at + ".name", "missing"};
        const int index = LayerIndex(entry["index"], at + ".index");
        const std::string& name = Text(entry["name"], at + ".name");
        if (name.empty()) throw Fault{at + ".name", "must not be empty"};
        // Empty names were refused above, so a filled slot means an earlier entry used this index.
        if (!next.names_[index].empty()) throw Fault{at + ".index", "layer " + std::to_string(index) + " named twice"};
        if (next.NameToLayer(name) >= 0) throw Fault{at + ".name", "\"" + name + "\" names two layers"};
        next.names_[index] = name;
      }
    } else {
      next.names_[0] = "Default";
    }
    if (root.contains("physics")) {
      const json& physics = root["physics"];
      if (!physics.is_object()) throw Fault{"physics", "expected an object"};
      for (const auto& [key, value] : physics.items()) {
        const std::string at = "physics." + key;
        if (key == "gravity") {
          if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
              !value[2].is_number())
            throw Fault{at, "expected three numbers"};
          next.gravity = Vector3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
        } else if (key == "queriesHitTriggers") {
          if (!value.is_boolean()) throw Fault{at, "expected true or false"};
          next.queriesHitTriggers = value.get<bool>();
        } else if (key == "ignoreCollisions") {
          if (!value.is_array()) throw Fault{at, "expected an array of layer-name pairs"};
          for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string pairAt = at + "[" + std::to_string(i) + "]";
            const json& pair = value[i];
            if (!pair.is_array() || pair.size() != 2) throw Fault{pairAt, "expected two layer names"};
            int layers[2];
            for (int k = 0; k < 2; ++k) {
              const std::string nameAt = pairAt + "[" + std::to_string(k) + "]";
              const std::string& name = Text(pair[k], nameAt);
              layers[k] = next.NameToLayer(name);
              if (layers[k] < 0) throw Fault{nameAt, "no layer is named \"" + name + "\""};
            }
            // Naming the same layer twice stops it from colliding with itself.
            next.IgnoreLayerCollision(layers[0], layers[1]);
          }
        } else {
          // Unknown keys fail here and in layer entries, while unknown top-level sections are
          // passed over.
          throw Fault{at, "unknown field"};
        }
      }
    }
  } catch (const Fault& f) {
    error = fileName + ": " + f.where + ": " + f.what;
    return false;
  }
  *this = next;
  return true;
}

}  // namespace dreeve
