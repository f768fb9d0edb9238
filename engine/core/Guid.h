#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dreeve {

/// A random (version 4) globally unique identifier.
class Guid {
 public:
  /// The all-zero identifier.
  Guid() = default;
  explicit Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  /// A new random identifier from the operating system's random source (not the game's seeded
  /// random numbers: two runs with the same seed must still get different user ids).
  static Guid NewGuid();
  /// Parses the 8-4-4-4-12 hexadecimal form (either case); nullopt when malformed.
  static std::optional<Guid> Parse(std::string_view text);

  /// Lower-case hexadecimal in groups 8-4-4-4-12, e.g. "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
  std::string ToString() const;
  const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }
  bool operator==(const Guid&) const = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace dreeve
