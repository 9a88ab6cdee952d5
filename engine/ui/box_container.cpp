/*
 * Lays children out along one axis, chosen by _vertical, and reports the smallest size that holds
 * them. Both methods index vectors by axis, a along the row and b across it, so the same code
 * serves rows and columns. They use the same child list and separation, so the minimum reported
 * matches what the sort hands out. The sort settles lengths first, then the starting offset, then
 * places each child through fit_child_in_rect.
 */
#include "engine/ui/box_container.h"

#include <cmath>

namespace zk::engine {

BoxContainer::BoxContainer(bool vertical, std::string name) : Container(std::move(name)), _vertical(vertical) {}

glm::vec2 BoxContainer::get_minimum_size() const {
    glm::vec2 m(0.0f);
    const auto kids = sortable_children();
    const int a = _vertical ? 1 : 0, b = 1 - a;
    for (Control* c : kids) {
        const glm::vec2 cm = c->get_combined_minimum_size();
        m[a] += cm[a];
        m[b] = std::max(m[b], cm[b]);
    }
    // The empty check matters because size() - 1 is unsigned and would wrap to a huge count. Three
    // children with separation 4 add 8.
    if (!kids.empty()) m[a] += separation() * static_cast<float>(kids.size() - 1);
    return m;
}

void BoxContainer::_sort() {
    const auto kids = sortable_children();
    if (kids.empty()) return;
    const int a = _vertical ? 1 : 0, b = 1 - a;
    const float sep = separation();
    const glm::vec2 sz = size();
    const size_t n = kids.size();

    // Main-axis lengths: minimums first, then the free space shared among expanding children.
    std::vector<float> len(n), mins(n);
    std::vector<bool> pool(n);
    float total_min = sep * static_cast<float>(n - 1);
    bool any_expand = false;
    for (size_t i = 0; i < n; ++i) {
        mins[i] = kids[i]->get_combined_minimum_size()[a];
        len[i] = mins[i];
        total_min += mins[i];
        const int flags = _vertical ? kids[i]->size_flags_v : kids[i]->size_flags_h;
        pool[i] = (flags & SIZE_EXPAND) != 0;
        any_expand |= pool[i];
    }
    // A child pinned at its minimum leaves less for the others, so sharing restarts after each
    // pin. With length 100, no separation, equal ratios and minimums 70 and 10, the first share is
    // 50: the first child is pinned at 70 and the second then gets 30. Each restart takes one
    // child out of pool, so the loop ends.
    if (any_expand) {
        // Stretch space is the whole length less separations and the non-expanding minimums.
        for (bool again = true; again;) {
            again = false;
            float avail = sz[a] - sep * static_cast<float>(n - 1), ratio = 0.0f;
            for (size_t i = 0; i < n; ++i) {
                if (pool[i]) ratio += kids[i]->stretch_ratio;
                else avail -= len[i];
            }
            // Guards the division below: the sum is zero once every expanding child has been
            // pinned, or when the remaining ratios are all zero.
            if (ratio <= 0.0f) break;
            for (size_t i = 0; i < n; ++i) {
                if (!pool[i]) continue;
                const float share = std::max(0.0f, avail) * kids[i]->stretch_ratio / ratio;
                if (share < mins[i]) {
                    len[i] = mins[i];
                    pool[i] = false;
                    again = true;
                    break;
                }
                len[i] = share;
            }
        }
        // Whole pixels; the rounding left-over goes to the last expanding child.
        for (size_t i = 0; i < n; ++i)
            if (pool[i]) len[i] = std::floor(len[i]);
    }

    float used = sep * static_cast<float>(n - 1);
    for (float l : len) used += l;
    float start = 0.0f;
    if (!any_expand) {
        // When the children overflow, free is zero, so every alignment starts at the same edge and
        // the excess runs past the far one.
        const float free = std::max(0.0f, sz[a] - used);
        if (alignment == BoxAlign::Center) start = std::floor(free * 0.5f);
        else if (alignment == BoxAlign::End) start = free;
    } else {
        // The floored lengths are already in used: two equal children sharing 101 pixels get 50
        // each, and the last one grows to 51. Minimums larger than the box make this negative,
        // hence the clamp below.
        const float left = sz[a] - used;
        for (size_t i = n; i > 0; --i)
            if (pool[i - 1]) {
                len[i - 1] += std::max(0.0f, left);
                break;
            }
    }
    // Mirroring flips positions, not the child order: pos still counts from the reading start. In
    // a width of 100, a first child 30 wide lands at 70.
    const bool mirror = !_vertical && is_rtl();
    float pos = start;
    for (size_t i = 0; i < n; ++i) {
        Rect2 r;
        r.pos[a] = mirror ? sz[a] - pos - len[i] : pos;
        r.size[a] = len[i];
        r.pos[b] = 0.0f;
        r.size[b] = sz[b];
        fit_child_in_rect(kids[i], r);
        pos += len[i] + sep;
    }
}

}  // namespace zk::engine
