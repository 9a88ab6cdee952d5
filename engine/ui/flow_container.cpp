/*
 * Lays children out in wrapping lines and feeds the resulting height back as the container's own
 * minimum. get_minimum_size reports the height left by the last _sort, so it follows a width
 * change only after a sort.
 */
#include "engine/ui/flow_container.h"

#include <algorithm>

namespace zk::engine {

glm::vec2 FlowContainer::get_minimum_size() const {
    glm::vec2 m(0.0f);
    for (Control* c : sortable_children()) m.x = std::max(m.x, c->get_combined_minimum_size().x);
    m.y = _height;
    return m;
}

void FlowContainer::_sort() {
    const auto kids = sortable_children();
    const float hs = get_constant("h_separation", 4.0f), vs = get_constant("v_separation", 4.0f);
    const bool rtl = is_rtl();
    const float w = size().x;
    float x = 0.0f, y = 0.0f, line_h = 0.0f;
    bool first_in_line = true;
    for (Control* c : kids) {
        const glm::vec2 m = c->get_combined_minimum_size();
        // At width 100 with gaps of 4, three children 40 wide start at 0 and 44, and the third
        // wraps since 88 + 40 exceeds 100. The flag keeps an oversized first child from leaving an
        // empty line above it.
        if (!first_in_line && x + m.x > w) {
            x = 0.0f;
            y += line_h + vs;
            line_h = 0.0f;
            first_in_line = true;
        }
        const float px = rtl ? w - x - m.x : x;
        c->set_rect(Rect2(px, y, m.x, m.y));
        x += m.x + hs;
        line_h = std::max(line_h, m.y);
        first_in_line = false;
    }
    const float h = kids.empty() ? 0.0f : y + line_h;
    // Reporting only a changed height lets the cycle of sort and minimum update settle.
    if (h != _height) {
        _height = h;
        update_minimum_size();
    }
}

}  // namespace zk::engine
