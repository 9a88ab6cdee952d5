#pragma once
// Small drawing helpers the HUD widgets share: flat boxes without allocating a style box per
// draw, gradient rectangles, thick arcs as quad strips (for triangle batches) and polygons.
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas.h"

namespace zk::hud_draw {

constexpr float TAU = 6.2831853f;
constexpr float TOP = -1.5707963f;  // angle of the top of a circle (y down)

// A rounded, anti-aliased box with an optional border (width 0: none) and soft shadow.
void box(engine::Canvas& c, const engine::Rect2& r, glm::vec4 bg, glm::vec4 border = glm::vec4(0.0f),
         float border_w = 0.0f, float radius = 10.0f, glm::vec4 shadow = glm::vec4(0.0f), float shadow_size = 0.0f,
         glm::vec2 shadow_offset = glm::vec2(0.0f));
// A rectangle whose colour runs from c0 to c1, left to right (or top to bottom).
void grad_rect(engine::Canvas& c, const engine::Rect2& r, glm::vec4 c0, glm::vec4 c1, bool horizontal = true);
// Appends an arc band (n quads between r - w/2 and r + w/2) to a triangle list.
void arc_band(std::vector<glm::vec2>& pts, std::vector<glm::vec4>& cols, glm::vec2 centre, float r, float a0,
              float a1, int n, float w, glm::vec4 col);
// Draws an arc band at once.
void arc(engine::Canvas& c, glm::vec2 centre, float r, float a0, float a1, int n, float w, glm::vec4 col);
// A filled convex polygon in one colour.
void fill(engine::Canvas& c, std::span<const glm::vec2> pts, glm::vec4 col);
// col with its alpha multiplied by a.
inline glm::vec4 fade(glm::vec4 col, float a) { return {col.r, col.g, col.b, col.a * a}; }
// col's colour times b, alpha forced to 1.
inline glm::vec4 bright(glm::vec4 col, float b) { return {col.r * b, col.g * b, col.b * b, 1.0f}; }
glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t);

}  // namespace zk::hud_draw
