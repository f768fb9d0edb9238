#pragma once

#include <string>

#include "engine/ui/LocalizedText.h"

namespace Foundation {

/// Helpers over localized texts. Nothing in the game calls them yet.
class LocalizationExtensions {
 public:
  LocalizationExtensions() = delete;

  /// The integer variable `key` of the component's string: the one it holds, or a new one added
  /// under `key` (value 0) when it holds none. Null, adding nothing, when the string holds a
  /// variable of another kind under `key`. The variable belongs to the component's string and is
  /// valid while the component lives.
  static dreeve::IntVariable* GetOrAddIntVariable(dreeve::LocalizedText& component, const std::string& key);
};

}  // namespace Foundation
