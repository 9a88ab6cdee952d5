#pragma once
// The sRGB curve, for the content generators' colours.
#include <cmath>

namespace zk::art {

// An sRGB-encoded channel (0..1) as linear light.
inline float srgb_to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace zk::art
