/*
 * Sizes columns and rows from the children's minimum sizes, then gives each child its cell. Both
 * get_minimum_size and _sort rely on measure, so the reported minimum and the layout agree; _sort
 * then adds free space to the expanding tracks.
 */
#include "engine/ui/grid_container.h"

#include <cmath>

namespace zk::engine {

void GridContainer::set_columns(int n) {
    // At least 1, because measure divides by the column count.
    _columns = std::max(1, n);
    update_minimum_size();
    queue_sort();
}

void GridContainer::measure(std::vector<float>& cols, std::vector<float>& rows, std::vector<bool>& xcol,
                            std::vector<bool>& xrow) const {
    const auto kids = sortable_children();
    const size_t nc = static_cast<size_t>(_columns);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0.
    const size_t nr = (kids.size() + nc - 1) / nc;
    // Unused columns get no track and so no gap: 2 children in 5 columns make 2 tracks and one
    // separation.
    cols.assign(std::min(nc, kids.size()), 0.0f);
    rows.assign(nr, 0.0f);
    xcol.assign(cols.size(), false);
    xrow.assign(nr, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        const glm::vec2 m = kids[i]->get_combined_minimum_size();
        const size_t c = i % nc, r = i / nc;
        cols[c] = std::max(cols[c], m.x);
        rows[r] = std::max(rows[r], m.y);
        if (kids[i]->size_flags_h & SIZE_EXPAND) xcol[c] = true;
        if (kids[i]->size_flags_v & SIZE_EXPAND) xrow[r] = true;
    }
}

glm::vec2 GridContainer::get_minimum_size() const {
    std::vector<float> cols, rows;
    std::vector<bool> xc, xr;
    measure(cols, rows, xc, xr);
    glm::vec2 m(0.0f);
    for (float c : cols) m.x += c;
    for (float r : rows) m.y += r;
    // The test also keeps the unsigned size() - 1 from wrapping round when there are no tracks.
    if (!cols.empty()) m.x += get_constant("h_separation", 4.0f) * static_cast<float>(cols.size() - 1);
    if (!rows.empty()) m.y += get_constant("v_separation", 4.0f) * static_cast<float>(rows.size() - 1);
    return m;
}

namespace {
// Grows the flagged tracks evenly into the free space.
void stretch(std::vector<float>& tracks, const std::vector<bool>& flagged, float free) {
    int n = 0;
    for (bool f : flagged) n += f ? 1 : 0;
    if (n == 0 || free <= 0.0f) return;
    // Rounded down to whole units: 100 free over 3 tracks adds 33 to each and leaves 1 unused.
    for (size_t i = 0; i < tracks.size(); ++i)
        if (flagged[i]) tracks[i] += std::floor(free / static_cast<float>(n));
}
}  // namespace

void GridContainer::_sort() {
    const auto kids = sortable_children();
    if (kids.empty()) return;
    std::vector<float> cols, rows;
    std::vector<bool> xc, xr;
    measure(cols, rows, xc, xr);
    const float hs = get_constant("h_separation", 4.0f), vs = get_constant("v_separation", 4.0f);
    // Includes the gaps, so the size minus this is exactly the space left to share.
    const glm::vec2 m = get_minimum_size();
    stretch(cols, xc, size().x - m.x);
    stretch(rows, xr, size().y - m.y);
    const bool rtl = is_rtl();
    const size_t nc = static_cast<size_t>(_columns);
    float y = 0.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        float x = 0.0f;
        for (size_t c = 0; c < cols.size(); ++c) {
            const size_t i = r * nc + c;
            // The last row may be short.
            if (i >= kids.size()) break;
            // Mirrors the cell: at width 100, a first column 30 wide starts at 70.
            const float px = rtl ? size().x - x - cols[c] : x;
            fit_child_in_rect(kids[i], Rect2(px, y, cols[c], rows[r]));
            x += cols[c] + hs;
        }
        y += rows[r] + vs;
    }
}

}  // namespace zk::engine
