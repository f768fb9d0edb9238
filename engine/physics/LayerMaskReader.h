#pragma once

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/physics/LayerMask.h"

namespace dreeve {

/// Content form of a `LayerMask` field: a whole number of layer bits (-1 for every layer) or a list
/// of layer names from the project's settings (["Player", "Enemy"]). A name that names no layer
/// stops the load. Include this header where a `LayerMask` field is registered.
template <>
struct ValueReader<LayerMask> {
  static void Read(const Json& value, LayerMask& out, ReadContext& ctx) {
    if (value.is_number_integer()) {
      const long long bits = value.get<long long>();
      if (bits < -2147483648LL || bits > 4294967295LL) ctx.Fail("layer mask out of range");
      out.value = static_cast<int>(static_cast<unsigned>(bits));
      return;
    }
    if (!value.is_array()) ctx.Fail("expected layer bits or a list of layer names, got " + ReadContext::KindOf(value));
    unsigned bits = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto scope = ctx.Enter(i);
      if (!value[i].is_string()) ctx.Fail("expected a layer name, got " + ReadContext::KindOf(value[i]));
      const std::string& name = value[i].get_ref<const std::string&>();
      const int layer = LayerMask::NameToLayer(name);
      if (layer < 0) ctx.Fail("no layer is named \"" + name + "\"");
      bits |= 1u << layer;
    }
    out.value = static_cast<int>(bits);
  }
};

}  // namespace dreeve
