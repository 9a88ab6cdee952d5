/*
 * Keeps free space around its children, with the four margins stored as theme constant overrides.
 * get_minimum_size() adds them to the largest child minimum, and _sort() takes them off the given
 * size. All sortable children are fitted into the same rectangle.
 */
#include "engine/ui/margin_container.h"

namespace zk::engine {

void MarginContainer::set_margins(float l, float t, float r, float b) {
    add_constant_override("margin_left", l);
    add_constant_override("margin_top", t);
    add_constant_override("margin_right", r);
    add_constant_override("margin_bottom", b);
}

glm::vec4 MarginContainer::margins() const {
    return {get_constant("margin_left"), get_constant("margin_top"), get_constant("margin_right"), get_constant("margin_bottom")};
}

glm::vec2 MarginContainer::get_minimum_size() const {
    const glm::vec4 m = margins();
    glm::vec2 best(0.0f);
    for (Control* c : sortable_children()) best = glm::max(best, c->get_combined_minimum_size());
    return best + glm::vec2(m.x + m.z, m.y + m.w);
}

void MarginContainer::_sort() {
    const glm::vec4 m = margins();
    // Clamped at zero: width 30 with side margins of 20 each gives 0 and not -10.
    const Rect2 r(glm::vec2(m.x, m.y), glm::max(size() - glm::vec2(m.x + m.z, m.y + m.w), glm::vec2(0.0f)));
    for (Control* c : sortable_children()) fit_child_in_rect(c, r);
}

}  // namespace zk::engine
