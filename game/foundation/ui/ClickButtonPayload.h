#pragma once

#include <functional>

namespace Foundation {

/// Payload of `ClickButtonCommandWithPayload`: what the click does (may be empty).
struct ClickButtonPayload {
  std::function<void()> OnClick;
};

}  // namespace Foundation
