/*
 * Lets one style box set both the background and the room around the children. Its minimum size is
 * added to the largest child minimum, and its content rectangle is what the children share.
 */
#include "engine/ui/panel_container.h"

namespace zk::engine {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) { mouse_filter = MouseFilter::Stop; }

glm::vec2 PanelContainer::get_minimum_size() const {
    glm::vec2 best(0.0f);
    for (Control* c : sortable_children()) best = glm::max(best, c->get_combined_minimum_size());
    const auto sb = get_stylebox("panel");
    return best + (sb ? sb->minimum_size() : glm::vec2(0.0f));
}

void PanelContainer::_sort() {
    const auto sb = get_stylebox("panel");
    const Rect2 full(glm::vec2(0.0f), size());
    // Without a style box the children get the full area, matching the zero added in
    // get_minimum_size().
    const Rect2 r = sb ? sb->content_rect(full) : full;
    for (Control* c : sortable_children()) fit_child_in_rect(c, r);
}

void PanelContainer::_draw(Canvas& c) {
    if (const auto sb = get_stylebox("panel")) sb->draw(c, Rect2(glm::vec2(0.0f), size()));
}

}  // namespace zk::engine
