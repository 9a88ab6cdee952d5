/*
 * Turns simple shapes into calls on the canvas. Box and arc keep static scratch objects between
 * calls to avoid building them anew, so these helpers must not run on two threads at once. An arc
 * is built as a triangle list by arc_band, which callers can also use to gather many arcs into one
 * batch.
 */
#include "hud/hud_draw.h"

#include <cmath>

#include "engine/ui/style_box.h"

namespace zk::hud_draw {

void box(engine::Canvas& c, const engine::Rect2& r, glm::vec4 bg, glm::vec4 border, float border_w, float radius,
         glm::vec4 shadow, float shadow_size, glm::vec2 shadow_offset) {
    // One box reused for every draw: the HUD draws on the main thread only.
    static engine::StyleBoxFlat sb;
    // Each field this function varies is set again, or the previous box would show through.
    sb.bg_color = bg;
    sb.draw_center = true;
    sb.border_color = border;
    sb.set_border_width_all(border_w);
    sb.set_corner_radius_all(radius);
    sb.anti_aliasing = true;
    sb.shadow_color = shadow;
    sb.shadow_size = shadow_size;
    sb.shadow_offset = shadow_offset;
    sb.draw(c, r);
}

void grad_rect(engine::Canvas& c, const engine::Rect2& r, glm::vec4 c0, glm::vec4 c1, bool horizontal) {
    // Corners run clockwise on screen from the top left, and the colours below follow the same
    // order.
    const glm::vec2 p[4] = {r.pos, {r.end().x, r.pos.y}, r.end(), {r.pos.x, r.end().y}};
    const glm::vec4 k[4] = {c0, horizontal ? c1 : c0, c1, horizontal ? c0 : c1};
    c.draw_fan(p, k);
}

void arc_band(std::vector<glm::vec2>& pts, std::vector<glm::vec4>& cols, glm::vec2 centre, float r, float a0,
              float a1, int n, float w, glm::vec4 col) {
    // r is the middle of the band: radius 20 and width 4 cover 18 to 22.
    const float ri = r - w * 0.5f, ro = r + w * 0.5f;
    for (int i = 0; i < n; ++i) {
        const float t0 = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        const float t1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(n);
        const glm::vec2 d0(std::cos(t0), std::sin(t0)), d1(std::cos(t1), std::sin(t1));
        const glm::vec2 a = centre + d0 * ri, b = centre + d0 * ro, cc = centre + d1 * ro, d = centre + d1 * ri;
        // Two triangles sharing the diagonal from a to cc, so n steps append 6n points.
        pts.insert(pts.end(), {a, b, cc, a, cc, d});
        cols.insert(cols.end(), 6, col);
    }
}

void arc(engine::Canvas& c, glm::vec2 centre, float r, float a0, float a1, int n, float w, glm::vec4 col) {
    static std::vector<glm::vec2> pts;
    static std::vector<glm::vec4> cols;
    // Clearing keeps the capacity for the next arc.
    pts.clear();
    cols.clear();
    arc_band(pts, cols, centre, r, a0, a1, n, w, col);
    c.draw_triangles(pts, cols);
}

void fill(engine::Canvas& c, std::span<const glm::vec2> pts, glm::vec4 col) {
    const glm::vec4 k[1] = {col};
    c.draw_polygon(pts, k);
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

}  // namespace zk::hud_draw
