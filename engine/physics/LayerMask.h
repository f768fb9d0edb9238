#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace dreeve {

/// A set of layers as bits (bit n = layer n), with name look-ups in the current engine's physics
/// settings. `value` -1 selects every layer.
struct LayerMask {
  static constexpr int kEverything = -1;

  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
  }

  /// Layer number of a name in the project's settings, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Name of a layer, empty when it has none.
  static std::string LayerToName(int layer);
  /// Mask of the named layers; names that name no layer add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace dreeve
