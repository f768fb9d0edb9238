#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dreeve {

/// Text keys to text values in insertion order, as the SDKs take and give them.
using SdkTextMap = std::vector<std::pair<std::string, std::string>>;

}  // namespace dreeve
