#pragma once

namespace dreeve {

/// The size of the (virtual) screen of the current engine, in pixels. Headless, it is a setting:
/// 1080x1920 portrait unless the program or a test sets another.
class Screen {
 public:
  static int width();
  static int height();
  /// Throws `std::invalid_argument` for a side below 1 pixel.
  static void SetResolution(int width, int height);
};

}  // namespace dreeve
