#pragma once
// Images the interface makes at run time: blank RGBA images, linear and radial gradients,
// SVG documents rasterised by librsvg at a scale (optionally mirrored left to right), and a
// horizontal flip. Bad input gives an empty image and one log line, never a crash.
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/image.h"

namespace zk::engine::ui_images {

using Stops = std::vector<std::pair<float, glm::vec4>>;  ///< (offset 0..1, colour), in order

// The colour of a gradient at t (clamped; before the first and after the last stop they hold).
glm::vec4 sample(const Stops& stops, float t);
// w x h, running left to right when horizontal, else top to bottom.
Image linear_gradient(int w, int h, const Stops& stops, bool horizontal = false);
// w x h; t is the distance from centre (fractions of the size) divided by radius (same units).
Image radial_gradient(int w, int h, glm::vec2 centre, glm::vec2 radius, const Stops& stops);
// The document's own size times scale, at least 1 x 1; empty on a parse or render error.
Image rasterize_svg(std::string_view svg, float scale = 1.0f, bool mirror = false);
void flip_h(Image& img);

}  // namespace zk::engine::ui_images
