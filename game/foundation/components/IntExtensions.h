#pragma once

#include <string>

namespace Foundation {

/// Number texts shown by price panels and hints.
class IntExtensions {
 public:
  IntExtensions() = delete;

  /// Short amount text: below 1000 (negatives included) the plain integer; from 1000 the value
  /// divided by 1000, 1,000,000 or 1,000,000,000 in single precision, rounded to 3 decimals (ties
  /// to even), written with "." and no trailing zeros, followed by "K", "M" or "B"
  /// (1500 -> "1.5K", 1062500 -> "1.062M", 999999999 -> "1000M").
  static std::string FormatAmount(int val);
};

}  // namespace Foundation
