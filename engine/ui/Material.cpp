/*
 * Maps property names to integer ids and reads material values by id. The name table is shared by
 * all materials and only grows, so an id stays valid once given out.
 */
#include "engine/ui/Material.h"

#include <unordered_map>
#include <vector>

namespace dreeve {
namespace {

struct PropertyNames {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

// Built on the first call, so it is ready even for callers running during static initialisation.
PropertyNames& Names() {
  static PropertyNames table;
  return table;
}

}  // namespace

int Material::PropertyToID(std::string_view name) {
  auto& t = Names();
  const std::string key(name);
  if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
  // The id is the name's index in the vector, so it must be read before the push: the third new
  // name gets 2.
  const int id = static_cast<int>(t.names.size());
  t.names.push_back(key);
  t.ids.emplace(key, id);
  return id;
}

std::string Material::PropertyName(int id) {
  const auto& t = Names();
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(id)] : std::string();
}

std::unique_ptr<Material> Material::Instantiate(const Material& source) {
  auto copy = std::make_unique<Material>(source.shaderName_);
  // Textures are copied as handles, so both materials refer to the same ones.
  copy->colors_ = source.colors_;
  copy->floats_ = source.floats_;
  copy->textures_ = source.textures_;
  return copy;
}

Color Material::GetColor(int id) const {
  // A lookup with operator[] would create the property and make HasProperty true.
  auto it = colors_.find(id);
  return it != colors_.end() ? it->second : Color::Clear();
}

float Material::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it != floats_.end() ? it->second : 0.f;
}

Texture* Material::GetTexture(int id) const {
  auto it = textures_.find(id);
  return it != textures_.end() ? it->second.Get() : nullptr;
}

bool Material::HasProperty(int id) const {
  return colors_.contains(id) || floats_.contains(id) || textures_.contains(id);
}

}  // namespace dreeve
