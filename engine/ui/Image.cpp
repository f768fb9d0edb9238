/*
 * Guards the fill amount, testing for NaN before clamping because NaN defeats ordinary
 * comparisons.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Math.h"

namespace dreeve {

void Image::SetFillAmount(float value) {
  if (std::isnan(value)) return;
  fillAmount_ = Math::Clamp01(value);
}

}  // namespace dreeve
