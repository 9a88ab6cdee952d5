/*
 * Finds cheapest paths on a weighted grid with eight-way steps, using A* with integer costs. Cells
 * are addressed as row * width + column. setup sizes the arrays and must come before anything
 * else; label_regions then has to run again whenever solid cells change, because connected only
 * compares its stored labels. search reads the solid flags and costs directly and does not depend
 * on the labels. The search arrays and the heap are members reused between calls, so one object
 * cannot run two searches at the same time.
 */
#include "sim/grid_astar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zk {

namespace {
// Neighbour offsets: the four orthogonal steps first, then the diagonals; diagonal d needs the
// orthogonal steps ORTHO_A[d] and ORTHO_B[d] free.
constexpr int DK[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int DJ[8] = {0, 0, 1, -1, 1, 1, -1, -1};
// Entries 0 to 3 are never read. Diagonal 5 steps (-1, +1), so it needs direction 1 (-1, 0) and
// direction 2 (0, +1).
constexpr int ORTHO_A[8] = {0, 0, 0, 0, 0, 1, 0, 1};  // the x step of each diagonal
constexpr int ORTHO_B[8] = {0, 0, 0, 0, 2, 2, 3, 3};  // the z step of each diagonal

// Heap order: smaller f first; on equal f the larger g (nearer the goal) first, which keeps
// open ground from flooding; then the lower cell index, so searches are repeatable.
struct HeapOrder {
    // The standard heap keeps its largest element on top, so this returns true when a should come
    // out after b.
    bool operator()(const GridAStar::HeapItem& a, const GridAStar::HeapItem& b) const {
        if (a.f != b.f) return a.f > b.f;
        if (a.g != b.g) return a.g < b.g;
        return a.cell > b.cell;
    }
};
}  // namespace

void GridAStar::setup(int w, int h) {
    _w = std::max(w, 1);
    _h = std::max(h, 1);
    const size_t n = static_cast<size_t>(_w) * static_cast<size_t>(_h);
    _solid.assign(n, 0);
    _weight.assign(n, 1.0f);
    _cost_s.assign(n, STEP);
    _cost_d.assign(n, DIAG);
    _region.assign(n, 0);
    // Zero means never visited: search raises _search_id before its first use, so fresh stamps
    // cannot match it.
    _stamp.assign(n, 0);
    _closed.assign(n, 0);
    _g.assign(n, 0);
    _parent.assign(n, -1);
    _heap.clear();
    _heap.reserve(n / 4 + 64);
    _queue.clear();
    _queue.reserve(n / 4 + 64);
    _search_id = 0;
}

// Resets solids and costs only. The region labels keep their old values until label_regions runs.
void GridAStar::clear() {
    std::fill(_solid.begin(), _solid.end(), uint8_t{0});
    std::fill(_weight.begin(), _weight.end(), 1.0f);
    std::fill(_cost_s.begin(), _cost_s.end(), STEP);
    std::fill(_cost_d.begin(), _cost_d.end(), DIAG);
}

void GridAStar::set_weight(int i, float w) {
    const size_t u = static_cast<size_t>(i);
    // Weights below 1 would make the estimate overshoot; the grids use 1 and more.
    w = std::clamp(w, 1.0f, 1000.0f);
    _weight[u] = w;
    // Rounded once here so that search only adds integers and equal paths compare exactly equal.
    // The index is not checked and must lie in the grid.
    _cost_s[u] = static_cast<int32_t>(std::lround(w * STEP));
    _cost_d[u] = static_cast<int32_t>(std::lround(w * DIAG));
}

int32_t GridAStar::estimate(int a, int b) const {
    const int dx = std::abs(a % _w - b % _w), dz = std::abs(a / _w - b / _w);
    // Goes diagonally as far as possible, then straight. A gap of 5 by 2 cells costs 3 STEP + 2
    // DIAG, which no real path undercuts while weights are at least 1.
    const int lo = std::min(dx, dz), hi = std::max(dx, dz);
    return (hi - lo) * STEP + lo * DIAG;
}

void GridAStar::heap_push(HeapItem it) {
    _heap.push_back(it);
    std::push_heap(_heap.begin(), _heap.end(), HeapOrder{});
}

GridAStar::HeapItem GridAStar::heap_pop() {
    std::pop_heap(_heap.begin(), _heap.end(), HeapOrder{});
    const HeapItem it = _heap.back();
    _heap.pop_back();
    return it;
}

void GridAStar::label_regions() {
    std::fill(_region.begin(), _region.end(), -1);
    int next = 0;
    const int n = _w * _h;
    for (int s = 0; s < n; ++s) {
        if (_solid[static_cast<size_t>(s)] || _region[static_cast<size_t>(s)] >= 0) continue;
        _queue.clear();
        _queue.push_back(s);
        _region[static_cast<size_t>(s)] = next;
        // Walks by index because push_back may move the queue's storage while it is being read.
        for (size_t q = 0; q < _queue.size(); ++q) {
            const int c = _queue[q];
            const int k = c % _w, j = c / _w;
            // Filled by the first four directions and read by the diagonals, so the orthogonal
            // steps must stay first in DK and DJ. search applies the same corner rule, which keeps
            // the labels in line with the paths it can find.
            bool free_dir[4] = {false, false, false, false};
            for (int d = 0; d < 8; ++d) {
                const int nk = k + DK[d], nj = j + DJ[d];
                if (nk < 0 || nj < 0 || nk >= _w || nj >= _h) continue;
                const int ni = nj * _w + nk;
                if (_solid[static_cast<size_t>(ni)]) continue;
                if (d < 4) {
                    free_dir[d] = true;
                } else if (!free_dir[ORTHO_A[d]] || !free_dir[ORTHO_B[d]]) {
                    continue;
                }
                if (_region[static_cast<size_t>(ni)] >= 0) continue;
                _region[static_cast<size_t>(ni)] = next;
                _queue.push_back(ni);
            }
        }
        ++next;
    }
}

bool GridAStar::connected(int a, int b) const {
    const int n = _w * _h;
    if (a < 0 || b < 0 || a >= n || b >= n) return false;
    const int ra = _region[static_cast<size_t>(a)];
    // Solid cells carry -1 after labelling, so a solid cell is not connected even to itself.
    return ra >= 0 && ra == _region[static_cast<size_t>(b)];
}

bool GridAStar::search(int start, int goal, std::vector<int>& out, bool allow_partial, bool* partial) {
    out.clear();
    if (partial) *partial = false;
    const int n = _w * _h;
    if (start < 0 || start >= n || goal < 0 || goal >= n) return false;
    // A solid goal is not refused here. It can never be entered, so the search uses up everything
    // reachable and then fails or returns a partial path.
    if (_solid[static_cast<size_t>(start)]) return false;

    if (++_search_id == 0) {  // stamps wrapped: forget every old mark
        std::fill(_stamp.begin(), _stamp.end(), 0u);
        _search_id = 1;
    }
    _heap.clear();
    auto open = [&](int c, int32_t g, int parent) {
        // The stamp tells whether a cell's _g, _closed and _parent belong to this search, which
        // saves clearing the arrays each time.
        _stamp[static_cast<size_t>(c)] = _search_id;
        _closed[static_cast<size_t>(c)] = 0;
        _g[static_cast<size_t>(c)] = g;
        _parent[static_cast<size_t>(c)] = parent;
        heap_push({g + estimate(c, goal), g, c});
    };
    open(start, 0.0f, -1);

    int best = start;
    int32_t best_h = estimate(start, goal);
    bool reached = false;
    while (!_heap.empty()) {
        const HeapItem it = heap_pop();
        const size_t ci = static_cast<size_t>(it.cell);
        // A cell reached again more cheaply is pushed a second time and its old entry stays in the
        // heap. The cheaper one comes out first and closes the cell; the leftover is dropped here.
        if (_closed[ci]) continue;
        _closed[ci] = 1;
        const int c = it.cell;
        // Tested when popped, not when first seen, since a cheaper way to the goal may still turn
        // up until then.
        if (c == goal) {
            reached = true;
            break;
        }
        const int32_t hc = estimate(c, goal);
        // Remembers the closed cell nearest the goal by estimate, as the end of a partial path.
        // Ties go to the lower index, so the result is repeatable.
        if (hc < best_h || (hc == best_h && c < best)) {
            best_h = hc;
            best = c;
        }
        const int k = c % _w, j = c / _w;
        bool free_dir[4] = {false, false, false, false};
        for (int d = 0; d < 8; ++d) {
            const int nk = k + DK[d], nj = j + DJ[d];
            if (nk < 0 || nj < 0 || nk >= _w || nj >= _h) continue;
            const int ni = nj * _w + nk;
            const size_t nu = static_cast<size_t>(ni);
            if (_solid[nu]) continue;
            if (d < 4) {
                free_dir[d] = true;
            } else if (!free_dir[ORTHO_A[d]] || !free_dir[ORTHO_B[d]]) {
                continue;  // no corner cutting
            }
            // The weight of the cell being entered sets the price; the cell being left adds
            // nothing.
            const int32_t g = _g[ci] + (d < 4 ? _cost_s[nu] : _cost_d[nu]);
            if (_stamp[nu] == _search_id) {
                if (_closed[nu] || g >= _g[nu]) continue;
            }
            open(ni, g, c);
        }
    }

    int end = goal;
    if (!reached) {
        if (!allow_partial) return false;
        end = best;
        if (partial) *partial = true;
    }
    // The start has parent -1, which ends the walk. The path includes both ends, so equal start
    // and goal give a single cell.
    for (int c = end; c >= 0; c = _parent[static_cast<size_t>(c)]) out.push_back(c);
    std::reverse(out.begin(), out.end());
    return true;
}

}  // namespace zk
