#pragma once

#include "platform/core/Color.h"

namespace Util::ColorExt {

// Coarse colour equality: red, green and blue truncated to integers must agree in their low 29 bits;
// alpha is ignored. Every colour whose channels all lie in [0, 1) is equal to black by this test.
bool Compare(Platform::Color a, Platform::Color b);

// The float-to-int truncation the test uses; NaN and values outside the int range give the smallest
// int, as the processor's own conversion does, instead of undefined behaviour.
int Truncate(float value);

} // namespace Util::ColorExt
