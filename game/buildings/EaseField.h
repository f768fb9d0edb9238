#pragma once

#include <string_view>

#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/tween/Ease.h"

namespace Buildings {

/// Reads the ease named under `key` of `json` ("InBack", "OutQuad") into `ease`, which keeps its
/// value when the key is absent; anything but a known ease name fails the load naming the field.
void ReadEaseField(const dreeve::Json& json, dreeve::ReadContext& ctx, std::string_view key, dreeve::Ease& ease);

}  // namespace Buildings
