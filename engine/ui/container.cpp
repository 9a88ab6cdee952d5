/*
 * Runs the layout cycle that containers share. A resize, a reordering or a change in a child leads
 * to queue_sort, which calls the virtual _sort at once. Layouts place children through
 * fit_child_in_rect, which applies each child's size flags to the rect it was given.
 */
#include "engine/ui/container.h"

#include <cmath>

namespace zk::engine {

Container::Container(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }

std::vector<Control*> Container::sortable_children() const {
    std::vector<Control*> out;
    for (size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c->is_visible() && !c->is_queued_for_deletion()) out.push_back(c);
    return out;
}

void Container::queue_sort() {
    if (_sorting) {
        _again = true;
        return;
    }
    _sorting = true;
    // The cap stops a layout that keeps asking for another sort from looping forever.
    // sort_children goes out once, after the last pass and with _sorting cleared, so a listener
    // can start a new sort.
    for (int pass = 0; pass < 4; ++pass) {
        _again = false;
        _sort();
        ++_sorts;
        if (!_again) break;
    }
    _sorting = false;
    sort_children.emit();
    queue_redraw();
}

void Container::child_layout_changed() {
    update_minimum_size();
    queue_sort();
}

void Container::fit_child_in_rect(Control* c, const Rect2& r) const {
    const glm::vec2 min = c->get_combined_minimum_size();
    Rect2 out = r;
    // Fill wins over the shrink flags, and mirroring leaves centring alone. A child 30 wide with
    // SIZE_SHRINK_END in a rect 100 wide sits at 70, or at 0 in RTL.
    auto place = [](int flags, float start, float avail, float want, bool mirror, float& pos, float& len) {
        if (flags & SIZE_FILL) {
            pos = start;
            len = avail;
            return;
        }
        len = want;
        int f = flags;
        if (mirror && !(f & SIZE_SHRINK_CENTER)) f = (f & SIZE_SHRINK_END) ? SIZE_SHRINK_BEGIN : SIZE_SHRINK_END;
        if (f & SIZE_SHRINK_CENTER) pos = start + std::floor((avail - want) * 0.5f);
        else if (f & SIZE_SHRINK_END) pos = start + avail - want;
        else pos = start;
    };
    place(c->size_flags_h, r.pos.x, r.size.x, min.x, c->is_rtl(), out.pos.x, out.size.x);
    place(c->size_flags_v, r.pos.y, r.size.y, min.y, false, out.pos.y, out.size.y);
    c->set_rect(out);
}

void Container::_sort() {
    for (Control* c : sortable_children()) fit_child_in_rect(c, Rect2(glm::vec2(0.0f), size()));
}

}  // namespace zk::engine
