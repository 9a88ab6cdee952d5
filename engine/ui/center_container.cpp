/*
 * Centres each child independently, so several children overlap, and reports the largest width and
 * largest height among them as its minimum; size flags play no part.
 */
#include "engine/ui/center_container.h"

#include <cmath>

namespace zk::engine {

glm::vec2 CenterContainer::get_minimum_size() const {
    glm::vec2 best(0.0f);
    for (Control* c : sortable_children()) best = glm::max(best, c->get_combined_minimum_size());
    return best;
}

void CenterContainer::_sort() {
    for (Control* c : sortable_children()) {
        const glm::vec2 m = c->get_combined_minimum_size();
        c->set_rect(Rect2(glm::floor((size() - m) * 0.5f), m));
    }
}

}  // namespace zk::engine
