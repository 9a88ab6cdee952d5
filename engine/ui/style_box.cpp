/*
 * Works out content margins and paints a flat box as triangles. StyleBoxFlat::draw() turns
 * rectangles into closed outlines, fills them as fans, and joins pairs of them into rings for the
 * border, the shadow's fade and the smoothed edge. Pairing relies on both outlines having the same
 * detail. The shadow is painted first, then fill, border and edge, so later parts cover earlier
 * ones.
 */
#include "engine/ui/style_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zk::engine {

Rect2 StyleBox::content_rect(const Rect2& r) const {
    const glm::vec2 p = r.pos + glm::vec2(margin(SIDE_LEFT), margin(SIDE_TOP));
    // Margins wider than the box leave a size of zero, never a negative one.
    return {p, glm::max(r.size - minimum_size(), glm::vec2(0.0f))};
}

namespace {

constexpr float HALF_PI = 1.5707963f;

// Corner sizes shrunk together so two corners never overlap along a side.
std::array<float, 4> fitted(std::array<float, 4> rad, glm::vec2 size) {
    for (float& v : rad) v = std::max(0.0f, v);
    // One factor scales all four corners and keeps their proportions: width 100 with top corners
    // 80 and 40 gives k = 100 / 120, so about 66.7 and 33.3. A sum is used as divisor only when it
    // exceeds the side, so it is not zero.
    float k = 1.0f;
    const float top = rad[0] + rad[1], right = rad[1] + rad[2], bottom = rad[2] + rad[3], left = rad[3] + rad[0];
    if (top > size.x) k = std::min(k, size.x / top);
    if (bottom > size.x) k = std::min(k, size.x / bottom);
    if (left > size.y) k = std::min(k, size.y / left);
    if (right > size.y) k = std::min(k, size.y / right);
    for (float& v : rad) v *= k;
    return rad;
}

// The outline clockwise (y down) from the top-left corner; every corner gives detail + 1 points,
// so outlines of one detail pair up point by point into rings.
std::vector<glm::vec2> outline(const Rect2& r, const std::array<float, 4>& rad, int detail) {
    std::vector<glm::vec2> pts;
    pts.reserve(static_cast<size_t>(4 * (detail + 1)));
    const glm::vec2 p = r.pos, e = r.end();
    const glm::vec2 centres[4] = {{p.x + rad[0], p.y + rad[0]}, {e.x - rad[1], p.y + rad[1]}, {e.x - rad[2], e.y - rad[2]},
                                  {p.x + rad[3], e.y - rad[3]}};
    for (int c = 0; c < 4; ++c) {
        // The top-left corner starts at angle pi, pointing left, and ends a quarter turn later
        // pointing up, since y grows downwards. Each next corner starts a quarter turn on.
        const float a0 = HALF_PI * static_cast<float>(c + 2);
        for (int i = 0; i <= detail; ++i) {
            const float a = a0 + HALF_PI * static_cast<float>(i) / static_cast<float>(detail);
            // A zero radius repeats the same point detail + 1 times, which keeps the point count
            // equal for sharp and round corners.
            pts.push_back(centres[c] + rad[static_cast<size_t>(c)] * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return pts;
}

// A fan can cover these outlines because a rectangle with rounded or cut corners is convex.
void fill(Canvas& c, const std::vector<glm::vec2>& pts, const glm::vec4& col) {
    const glm::vec4 one[1] = {col};
    c.draw_fan(pts, one);
}

// A band between two paired outlines, each side with its own colour.
void ring(Canvas& c, const std::vector<glm::vec2>& outer, const std::vector<glm::vec2>& inner, const glm::vec4& co,
          const glm::vec4& ci) {
    const size_t n = std::min(outer.size(), inner.size());
    std::vector<glm::vec2> pts;
    std::vector<glm::vec4> cols;
    pts.reserve(n * 6);
    cols.reserve(n * 6);
    for (size_t i = 0; i < n; ++i) {
        // Wraps from the last point to the first to close the band.
        const size_t j = (i + 1) % n;
        // Two triangles per step, with colours listed in the same order as points. At detail 8 an
        // outline has 36 points, so a ring takes 216 vertices.
        pts.insert(pts.end(), {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]});
        cols.insert(cols.end(), {co, co, ci, co, ci, ci});
    }
    c.draw_triangles(pts, cols);
}

// An outline grown by d needs corners larger by d to keep the band evenly wide, so a square corner
// gets a rounded outer band. With d = 0 this just raises negative values to zero.
std::array<float, 4> plus(std::array<float, 4> r, float d) {
    for (float& v : r) v = std::max(0.0f, v + d);
    return r;
}

}  // namespace

void StyleBoxFlat::draw(Canvas& c, const Rect2& r) const {
    // A box not laid out yet (or squeezed to nothing) draws nothing rather than degenerate shapes.
    if (!(r.size.x > 0.0f) || !(r.size.y > 0.0f)) return;
    // At least one segment, because outline() divides by the detail.
    const int detail = std::max(1, corner_detail);
    const auto rad = fitted(corner_radius, r.size);
    const float aa = anti_aliasing ? std::max(0.0f, aa_size) : 0.0f;
    // Same colour with zero alpha, so the shadow fades in opacity without shifting in hue.
    const glm::vec4 clear_of = [](glm::vec4 v) { return glm::vec4(v.r, v.g, v.b, 0.0f); }(shadow_color);

    if (shadow_size > 0.0f && shadow_color.a > 0.0f) {
        const Rect2 sr(r.pos + shadow_offset, r.size);
        const auto so = outline(sr, rad, detail);
        fill(c, so, shadow_color);
        ring(c, outline(sr.grown(shadow_size), plus(rad, shadow_size), detail), so, clear_of, shadow_color);
    }

    const auto outer = outline(r, rad, detail);
    const bool border = border_color.a > 0.0f &&
                        (border_width[0] > 0 || border_width[1] > 0 || border_width[2] > 0 || border_width[3] > 0);
    // The smoothed edge fades out from whatever colour touches the outside of the box.
    const glm::vec4 edge = border ? border_color : bg_color;
    if (border) {
        const Rect2 in(r.pos + glm::vec2(border_width[SIDE_LEFT], border_width[SIDE_TOP]),
                       glm::max(r.size - glm::vec2(border_width[SIDE_LEFT] + border_width[SIDE_RIGHT],
                                                   border_width[SIDE_TOP] + border_width[SIDE_BOTTOM]),
                                glm::vec2(0.0f)));
        // Each inner corner shrinks by the wider of its two borders: radius 10 with left 4 and top
        // 2 leaves 6.
        std::array<float, 4> irad = {rad[0] - std::max(border_width[SIDE_LEFT], border_width[SIDE_TOP]),
                                     rad[1] - std::max(border_width[SIDE_RIGHT], border_width[SIDE_TOP]),
                                     rad[2] - std::max(border_width[SIDE_RIGHT], border_width[SIDE_BOTTOM]),
                                     rad[3] - std::max(border_width[SIDE_LEFT], border_width[SIDE_BOTTOM])};
        // Fitted again because the inner rectangle is smaller and may have lost its area entirely.
        // In that case the fill is skipped and the border ring closes over the whole box.
        const auto inner = outline(in, fitted(plus(irad, 0.0f), in.size), detail);
        if (draw_center && bg_color.a > 0.0f && in.has_area()) fill(c, inner, bg_color);
        ring(c, outer, inner, border_color, border_color);
    } else if (draw_center && bg_color.a > 0.0f) {
        fill(c, outer, bg_color);
    }
    // The fade reaches half of aa_size past the rectangle, 0.5 pixels by default. With neither
    // border nor fill it is skipped, as there is no shape to soften.
    if (aa > 0.0f && (border || (draw_center && bg_color.a > 0.0f)))
        ring(c, outline(r.grown(aa * 0.5f), plus(rad, aa * 0.5f), detail), outer, glm::vec4(glm::vec3(edge), 0.0f), edge);
}

}  // namespace zk::engine
