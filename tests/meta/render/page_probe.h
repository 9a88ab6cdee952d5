#pragma once
// Probes of a rendered front-end page: where a control lies in page pixels and which columns of
// a rectangle hold bright ink.
#include <algorithm>
#include <utility>

#include <glm/mat3x3.hpp>

#include "engine/gfx/image.h"
#include "engine/ui/control.h"
#include "tests/engine/render/gl_fixture.h"

namespace zk::test {

// The rectangle of c in page pixels.
inline engine::Rect2 on_page(const engine::Control* c) {
    const glm::mat3 m = c->global_transform();
    const glm::vec2 a = glm::vec2(m * glm::vec3(0, 0, 1)), b = glm::vec2(m * glm::vec3(c->size(), 1));
    return {a, b - a};
}

// The first and last columns of r whose pixels are brighter than above (lo > hi when none).
inline std::pair<int, int> ink_span(const engine::Image& img, const engine::Rect2& r, float above) {
    int lo = 1 << 30, hi = -1;
    for (int y = static_cast<int>(r.pos.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.pos.x); x < static_cast<int>(r.end().x); ++x)
            if (engine::test::luma(img.get_pixel(x, y)) > above) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

}  // namespace zk::test
