#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace dreeve {

/// The project's physics settings: the 32 named layers, which layer pairs collide (contacts and
/// trigger events; queries use their own masks), gravity and whether queries see triggers.
/// A value type; the physics world holds the current one.
class PhysicsSettings {
 public:
  static constexpr int kLayerCount = 32;

  /// Defaults: layer 0 "Default" only, every pair collides, gravity (0, -9.81, 0), queries hit triggers.
  PhysicsSettings();

  /// Reads the "layers" and "physics" sections of a project file (content/project.json). On failure
  /// returns false, leaves this object unchanged and sets `error` to one line naming the file and the
  /// field path ("content/project.json: layers[3].index: expected an integer from 0 to 31").
  bool LoadFile(const std::filesystem::path& file, std::string& error);
  /// The same from text; `fileName` only names the source in errors.
  bool LoadText(std::string_view text, const std::string& fileName, std::string& error);

  /// Layer number of a name, or -1 when no layer has it.
  int NameToLayer(std::string_view name) const;
  /// Name of a layer, empty when unnamed or out of range.
  const std::string& LayerToName(int layer) const;
  void SetLayerName(int layer, std::string name);

  bool LayersCollide(int a, int b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore = true);

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;

 private:
  std::array<std::string, kLayerCount> names_;
  std::array<std::uint32_t, kLayerCount> collides_{};  // bit b of collides_[a]: a and b collide
};

}  // namespace dreeve
