#include "engine/core/grid_astar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zk::engine {

namespace {
// Neighbour offsets: the four orthogonal steps first, then the diagonals; diagonal d needs the
// orthogonal steps ORTHO_A[d] and ORTHO_B[d] free.
constexpr int DK[8] = {1, -1, 0, 0, 1, -1, 1, -1};
constexpr int DJ[8] = {0, 0, 1, -1, 1, 1, -1, -1};
constexpr int ORTHO_A[8] = {0, 0, 0, 0, 0, 1, 0, 1};  // the x step of each diagonal
constexpr int ORTHO_B[8] = {0, 0, 0, 0, 2, 2, 3, 3};  // the z step of each diagonal

// Octile distance in cost units over offsets of dx and dz cells (both >= 0).
int32_t octile(int dx, int dz) {
    const int lo = std::min(dx, dz), hi = std::max(dx, dz);
    return (hi - lo) * GridAStar::STEP + lo * GridAStar::DIAG;
}

// Heap order: smaller f first; on equal f the larger g (nearer the goal) first, which keeps
// open ground from flooding; then the lower cell index, so searches are repeatable.
struct HeapOrder {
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
    _run_of.assign(n, 0);
    _run_label.assign(1, 0);  // every cell in region 0 until the first labelling
    _heavy = 0;
    _regions_valid = false;
    _jump_valid = false;
    _stamp.assign(n, 0);
    _closed.assign(n, 0);
    _g.assign(n, 0);
    _parent.assign(n, -1);
    _heap.clear();
    _heap.reserve(n / 4 + 64);
    _row_changed.assign(static_cast<size_t>(_h), 0);
    _col_changed.assign(static_cast<size_t>(_w), 0);
    _changed = false;
    _run_parent.clear();
    _run_parent.reserve(n / 4 + 64);
    _run_label.reserve(n / 4 + 64);
    _run_k0.reserve(n / 4 + 64);
    _run_k1.reserve(n / 4 + 64);
    _region_size.clear();
    _search_id = 0;
}

void GridAStar::clear() {
    std::fill(_solid.begin(), _solid.end(), uint8_t{0});
    std::fill(_weight.begin(), _weight.end(), 1.0f);
    std::fill(_cost_s.begin(), _cost_s.end(), STEP);
    std::fill(_cost_d.begin(), _cost_d.end(), DIAG);
    _heavy = 0;
    _regions_valid = false;
    _jump_valid = false;
}

void GridAStar::set_weight(int i, float w) {
    const size_t u = static_cast<size_t>(i);
    // Weights below 1 would make the estimate overshoot; the grids use 1 and more.
    w = std::clamp(w, 1.0f, 1000.0f);
    _heavy += (w != 1.0f) - (_weight[u] != 1.0f);
    _weight[u] = w;
    _cost_s[u] = static_cast<int32_t>(std::lround(w * STEP));
    _cost_d[u] = static_cast<int32_t>(std::lround(w * DIAG));
}

int32_t GridAStar::estimate(int a, int b) const {
    return octile(std::abs(a % _w - b % _w), std::abs(a / _w - b / _w));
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

// A diagonal step needs both of its side cells free, so a diagonal neighbour is always reached
// through a side cell too: the regions are those of the four-connected cells. Each row's runs
// of free cells are joined to the runs they overlap in the row above; a region's label is given
// in the order of its lowest cell, as a flood fill from cell 0 upward would number it. Cells
// keep the number of their run, runs the label of their region.
void GridAStar::label_regions() {
    _run_parent.clear();
    _run_k0.clear();
    _run_k1.clear();
    const auto find = [this](int r) {
        while (_run_parent[static_cast<size_t>(r)] != r) {
            const int up = _run_parent[static_cast<size_t>(_run_parent[static_cast<size_t>(r)])];
            _run_parent[static_cast<size_t>(r)] = up;
            r = up;
        }
        return r;
    };
    const auto join = [&](int a, int b) {
        a = find(a);
        b = find(b);
        if (a < b)
            _run_parent[static_cast<size_t>(b)] = a;
        else if (b < a)
            _run_parent[static_cast<size_t>(a)] = b;
    };
    const int w = _w, h = _h;  // locals: the stores below could otherwise alias the members
    const uint8_t* solid = _solid.data();
    int* run_of = _run_of.data();
    int above0 = 0, above1 = 0;  // the runs of the row above
    for (int j = 0; j < h; ++j) {
        const uint8_t* srow = solid + j * w;
        int* row = run_of + j * w;
        const int first = static_cast<int>(_run_parent.size());
        int k = 0;
        while (k < w) {
            const int wall = k;
            while (k < w && srow[k]) ++k;
            std::fill(row + wall, row + k, -1);
            if (k == w) break;
            const int start = k;
            while (k < w && !srow[k]) ++k;
            const int r = static_cast<int>(_run_parent.size());
            _run_parent.push_back(r);
            _run_k0.push_back(start);
            _run_k1.push_back(k - 1);
            std::fill(row + start, row + k, r);
        }
        // Overlapping runs of the two rows, in one pass over both
        const int last = static_cast<int>(_run_parent.size());
        for (int a = above0, b = first; a < above1 && b < last;) {
            const int a1 = _run_k1[static_cast<size_t>(a)], b1 = _run_k1[static_cast<size_t>(b)];
            if (_run_k0[static_cast<size_t>(a)] <= b1 && _run_k0[static_cast<size_t>(b)] <= a1) join(a, b);
            if (a1 < b1)
                ++a;
            else
                ++b;
        }
        above0 = first;
        above1 = last;
    }
    // Runs were made in cell order, so the first run of each region holds its lowest cell.
    const int runs = static_cast<int>(_run_parent.size());
    _run_label.assign(static_cast<size_t>(runs), -1);
    _region_size.clear();
    for (int r = 0; r < runs; ++r) {
        const int root = find(r);
        if (_run_label[static_cast<size_t>(root)] < 0) {
            _run_label[static_cast<size_t>(root)] = static_cast<int>(_region_size.size());
            _region_size.push_back(0);
        }
        const int label = _run_label[static_cast<size_t>(root)];
        _run_label[static_cast<size_t>(r)] = label;
        const size_t u = static_cast<size_t>(r);
        _region_size[static_cast<size_t>(label)] += _run_k1[u] - _run_k0[u] + 1;
    }
    _regions_valid = true;
}

int GridAStar::largest_region() const {
    int best = -1, best_n = 0;
    for (int r = 0; r < static_cast<int>(_region_size.size()); ++r)
        if (_region_size[static_cast<size_t>(r)] > best_n) {
            best = r;
            best_n = _region_size[static_cast<size_t>(r)];
        }
    return best;
}

void GridAStar::prepare() {
    if (!_regions_valid) label_regions();
    refresh_jump_table();
}

bool GridAStar::connected(int a, int b) const {
    const int n = _w * _h;
    if (a < 0 || b < 0 || a >= n || b >= n) return false;
    const int ra = region(a);
    return ra >= 0 && ra == region(b);
}

bool GridAStar::search(int start, int goal, std::vector<int>& out, bool allow_partial, bool* partial) {
    out.clear();
    if (partial) *partial = false;
    const int n = _w * _h;
    if (start < 0 || start >= n || goal < 0 || goal >= n) return false;
    if (_solid[static_cast<size_t>(start)]) return false;

    if (++_search_id == 0) {  // stamps wrapped: forget every old mark
        std::fill(_stamp.begin(), _stamp.end(), 0u);
        _search_id = 1;
    }
    _heap.clear();
    if (_regions_valid && !connected(start, goal)) {
        // Unreachable: the search would close every cell of the start's region and end at the
        // one closest to the goal. That cell is known from the labels, and its path is final as
        // soon as it is closed, so the search stops there.
        if (!allow_partial) return false;
        return plain_search(start, goal, out, true, partial, closest_in_region(start, goal));
    }
    if (use_jump_points && _heavy == 0 && _regions_valid) return jump_search(start, goal, out);
    return plain_search(start, goal, out, allow_partial, partial);
}

int GridAStar::closest_in_region(int start, int goal) const {
    const int r = region(start);
    const int gk = goal % _w, gj = goal / _w;
    int best = start;
    int32_t best_h = estimate(start, goal);
    for (int j = 0; j < _h; ++j) {
        const int* row = &_run_of[static_cast<size_t>(j * _w)];
        const int dz = std::abs(j - gj);
        for (int k = 0; k < _w; ++k) {
            if (row[k] < 0 || _run_label[static_cast<size_t>(row[k])] != r) continue;
            const int32_t h = octile(std::abs(k - gk), dz);
            const int c = j * _w + k;
            if (h < best_h || (h == best_h && c < best)) {
                best_h = h;
                best = c;
            }
        }
    }
    return best;
}

void GridAStar::open_node(int c, int32_t g, int parent, int goal) {
    const size_t u = static_cast<size_t>(c);
    _stamp[u] = _search_id;
    _closed[u] = 0;
    _g[u] = g;
    _parent[u] = parent;
    heap_push({g + estimate(c, goal), g, c});
}

int GridAStar::pop_open() {
    while (!_heap.empty()) {
        const int c = heap_pop().cell;
        const size_t u = static_cast<size_t>(c);
        if (_closed[u]) continue;  // a stale entry of a cell reached more cheaply since
        _closed[u] = 1;
        return c;
    }
    return -1;
}

void GridAStar::relax(int c, int32_t g, int parent, int goal) {
    const size_t u = static_cast<size_t>(c);
    if (_stamp[u] == _search_id && (_closed[u] || g >= _g[u])) return;
    open_node(c, g, parent, goal);
}

bool GridAStar::plain_search(int start, int goal, std::vector<int>& out, bool allow_partial, bool* partial,
                             int stop) {
    open_node(start, 0, -1, goal);
    // Locals: the byte stores below could otherwise alias every member
    const int w = _w, h = _h, gk = goal % w, gj = goal / w;
    const uint32_t sid = _search_id;
    const uint8_t* solid = _solid.data();
    const int32_t* cost_s = _cost_s.data();
    const int32_t* cost_d = _cost_d.data();
    uint32_t* stamp = _stamp.data();
    uint8_t* closed = _closed.data();
    int32_t* g = _g.data();
    int* parent = _parent.data();

    int best = start;
    int32_t best_h = estimate(start, goal);
    bool reached = false;
    for (int c = pop_open(); c >= 0; c = pop_open()) {
        const size_t ci = static_cast<size_t>(c);
        if (c == goal) {
            reached = true;
            break;
        }
        if (c == stop) {
            best = c;
            break;
        }
        const int k = c % w, j = c / w;
        const int32_t hc = octile(std::abs(k - gk), std::abs(j - gj));
        if (hc < best_h || (hc == best_h && c < best)) {
            best_h = hc;
            best = c;
        }
        const int32_t gc = g[ci];
        bool free_dir[4] = {false, false, false, false};
        for (int d = 0; d < 8; ++d) {
            const int nk = k + DK[d], nj = j + DJ[d];
            if (nk < 0 || nj < 0 || nk >= w || nj >= h) continue;
            const int ni = nj * w + nk;
            const size_t nu = static_cast<size_t>(ni);
            if (solid[nu]) continue;
            if (d < 4) {
                free_dir[d] = true;
            } else if (!free_dir[ORTHO_A[d]] || !free_dir[ORTHO_B[d]]) {
                continue;  // no corner cutting
            }
            // relax(), with the estimate from the cell's own coordinates
            const int32_t ng = gc + (d < 4 ? cost_s[nu] : cost_d[nu]);
            if (stamp[nu] == sid && (closed[nu] || ng >= g[nu])) continue;
            stamp[nu] = sid;
            closed[nu] = 0;
            g[nu] = ng;
            parent[nu] = c;
            heap_push({ng + octile(std::abs(nk - gk), std::abs(nj - gj)), ng, ni});
        }
    }

    int end = goal;
    if (!reached) {
        if (!allow_partial) return false;
        end = best;
        if (partial) *partial = true;
    }
    for (int c = end; c >= 0; c = _parent[static_cast<size_t>(c)]) out.push_back(c);
    std::reverse(out.begin(), out.end());
    return true;
}

// ------------------------------------------------------------------------- jump points
// On unit weights only the cells where an optimal path may turn need to be opened: straight
// scans stop beside a wall corner that opens a new way (a forced neighbour), diagonal scans stop
// where one of their two straight sub-scans finds such a cell. With no corner cutting a diagonal
// step needs both of its side cells free, which also decides where the scans may go.

void GridAStar::mark_changed(int i) {
    _row_changed[static_cast<size_t>(i / _w)] = 1;
    _col_changed[static_cast<size_t>(i % _w)] = 1;
    _changed = true;
}

void GridAStar::build_jump_table() {
    const size_t n = static_cast<size_t>(_w) * static_cast<size_t>(_h);
    for (auto& t : _jump) t.resize(n);
    // Free flags with a solid border, so that the neighbours of every cell can be read directly.
    _pad.assign(static_cast<size_t>(_w + 2) * static_cast<size_t>(_h + 2), 0);
    std::fill(_row_changed.begin(), _row_changed.end(), uint8_t{1});
    std::fill(_col_changed.begin(), _col_changed.end(), uint8_t{1});
    _changed = true;
    _jump_valid = true;
    update_jump_table();
}

void GridAStar::refresh_jump_table() {
    if (!_jump_valid)
        build_jump_table();
    else
        update_jump_table();
}

// A scan along a row depends on that row and the rows either side of it, a scan along a column
// on that column and its two neighbours: a changed cell is felt one row and one column around.
void GridAStar::update_jump_table() {
    if (!_changed) return;
    const int w = _w, h = _h, pw = w + 2;  // locals: byte stores may alias any member
    for (int j = 0; j < h; ++j) {
        if (!_row_changed[static_cast<size_t>(j)]) continue;
        const uint8_t* src = &_solid[static_cast<size_t>(j * w)];
        uint8_t* dst = &_pad[static_cast<size_t>((j + 1) * pw + 1)];
        for (int k = 0; k < w; ++k) dst[k] = src[k] ^ 1;
    }
    // Runs of rows (columns) next to a changed one are swept together
    const auto runs = [](const std::vector<uint8_t>& changed, int n, auto&& sweep) {
        const auto near = [&](int i) {
            return changed[static_cast<size_t>(i)] || (i > 0 && changed[static_cast<size_t>(i - 1)]) ||
                   (i + 1 < n && changed[static_cast<size_t>(i + 1)]);
        };
        for (int i = 0; i < n;) {
            if (!near(i)) {
                ++i;
                continue;
            }
            const int first = i;
            while (i < n && near(i)) ++i;
            sweep(first, i - 1);
        }
    };
    runs(_row_changed, h, [this](int a, int b) { sweep_rows(a, b); });
    runs(_col_changed, w, [this](int a, int b) { sweep_columns(a, b); });
    std::fill(_row_changed.begin(), _row_changed.end(), uint8_t{0});
    std::fill(_col_changed.begin(), _col_changed.end(), uint8_t{0});
    _changed = false;
}

namespace {
// A scan moving (dk, dj) stops at a cell beside a wall corner that opens a side way. Each
// direction is swept against its travel, so every cell reads the answer of the next: 0 on a
// wall, 1 at a turning cell, else one step (2) more than the next cell.
int32_t jump_entry(uint8_t free, int32_t turns, int32_t next) {
    return -static_cast<int32_t>(free) & (turns ? 1 : next + 2);
}
}  // namespace

void GridAStar::sweep_rows(int j0, int j1) {
    const int w = _w, pw = w + 2;
    for (int j = j0; j <= j1; ++j) {
        const uint8_t* up = &_pad[static_cast<size_t>(j * pw + 1)];  // row j - 1, up[k] is column k
        const uint8_t* mid = up + pw;
        const uint8_t* dn = mid + pw;
        int32_t* px = &_jump[0][static_cast<size_t>(j * w)];
        int32_t* mx = &_jump[1][static_cast<size_t>(j * w)];
        int32_t next = 0;  // beyond the edge: a wall
        for (int k = w - 1; k >= 0; --k)
            px[k] = next = jump_entry(mid[k], (up[k] & ~up[k - 1]) | (dn[k] & ~dn[k - 1]), next);
        next = 0;
        for (int k = 0; k < w; ++k)
            mx[k] = next = jump_entry(mid[k], (up[k] & ~up[k + 1]) | (dn[k] & ~dn[k + 1]), next);
    }
}

// Along z, row by row: the next cell of a scan is the same column in the row before.
void GridAStar::sweep_columns(int k0, int k1) {
    const int w = _w, h = _h, pw = w + 2;
    for (int j = h - 1; j >= 0; --j) {
        const uint8_t* up = &_pad[static_cast<size_t>(j * pw + 1)];
        const uint8_t* mid = up + pw;
        int32_t* pz = &_jump[2][static_cast<size_t>(j * w)];
        const int32_t* after = j + 1 < h ? pz + w : nullptr;
        for (int k = k0; k <= k1; ++k)
            pz[k] = jump_entry(mid[k], (mid[k - 1] & ~up[k - 1]) | (mid[k + 1] & ~up[k + 1]), after ? after[k] : 0);
    }
    for (int j = 0; j < h; ++j) {
        const uint8_t* mid = &_pad[static_cast<size_t>((j + 1) * pw + 1)];
        const uint8_t* dn = mid + pw;
        int32_t* mz = &_jump[3][static_cast<size_t>(j * w)];
        const int32_t* before = j > 0 ? mz - w : nullptr;
        for (int k = k0; k <= k1; ++k)
            mz[k] = jump_entry(mid[k], (mid[k - 1] & ~dn[k - 1]) | (mid[k + 1] & ~dn[k + 1]), before ? before[k] : 0);
    }
}

int GridAStar::jump_straight(int k, int j, int dk, int dj, int goal) const {
    if (!free_at(k, j)) return -1;
    const int dir = dk > 0 ? 0 : dk < 0 ? 1 : dj > 0 ? 2 : 3;
    const int c = j * _w + k;
    const int32_t e = _jump[dir][static_cast<size_t>(c)];
    const int t = e >> 1;  // steps to the stop
    const bool turns = (e & 1) != 0;
    // The goal on the way, up to the stop, is found first.
    const int gk = goal % _w, gj = goal / _w;
    const int along = dk != 0 ? (gj == j ? (gk - k) * dk : -1) : (gk == k ? (gj - j) * dj : -1);
    if (along >= 0 && (along < t || (along == t && turns))) return goal;
    if (!turns) return -1;
    return c + t * (dj * _w + dk);
}

int GridAStar::jump_diagonal(int k, int j, int dk, int dj, int goal) const {
    for (;; k += dk, j += dj) {
        if (!free_at(k, j)) return -1;
        const int c = j * _w + k;
        if (c == goal) return c;
        if (jump_straight(k + dk, j, dk, 0, goal) >= 0 || jump_straight(k, j + dj, 0, dj, goal) >= 0) return c;
        if (!free_at(k + dk, j) || !free_at(k, j + dj)) return -1;
    }
}

bool GridAStar::jump_search(int start, int goal, std::vector<int>& out) {
    refresh_jump_table();
    open_node(start, 0, -1, goal);
    bool reached = false;
    for (int c = pop_open(); c >= 0; c = pop_open()) {
        const size_t ci = static_cast<size_t>(c);
        if (c == goal) {
            reached = true;
            break;
        }
        const int k = c % _w, j = c / _w;
        // Directions worth scanning from here: all eight at the start, else the pruned set.
        int dirs[8][2];
        int nd = 0;
        auto add = [&](int dk, int dj) {
            if (!free_at(k + dk, j + dj)) return;
            if (dk != 0 && dj != 0 && (!free_at(k + dk, j) || !free_at(k, j + dj))) return;
            dirs[nd][0] = dk;
            dirs[nd][1] = dj;
            ++nd;
        };
        const int p = _parent[ci];
        if (p < 0) {
            for (int d = 0; d < 8; ++d) add(DK[d], DJ[d]);
        } else {
            const int pk = p % _w, pj = p / _w;
            const int dk = (k > pk) - (k < pk), dj = (j > pj) - (j < pj);
            if (dk != 0 && dj != 0) {
                add(0, dj);
                add(dk, 0);
                add(dk, dj);
            } else if (dk != 0) {
                const bool next = free_at(k + dk, j);
                if (next) {
                    add(dk, 0);
                    add(dk, 1);
                    add(dk, -1);
                }
                add(0, 1);
                add(0, -1);
            } else {
                const bool next = free_at(k, j + dj);
                if (next) {
                    add(0, dj);
                    add(1, dj);
                    add(-1, dj);
                }
                add(1, 0);
                add(-1, 0);
            }
        }
        for (int d = 0; d < nd; ++d) {
            const int dk = dirs[d][0], dj = dirs[d][1];
            const int jp = (dk != 0 && dj != 0) ? jump_diagonal(k + dk, j + dj, dk, dj, goal)
                                                : jump_straight(k + dk, j + dj, dk, dj, goal);
            if (jp < 0) continue;
            relax(jp, _g[ci] + estimate(c, jp), c, goal);  // scans are straight or diagonal lines
        }
    }
    if (!reached) return false;
    // Unfold the jump points into every cell of the way.
    for (int c = goal; c >= 0; c = _parent[static_cast<size_t>(c)]) {
        const int p = _parent[static_cast<size_t>(c)];
        out.push_back(c);
        if (p < 0) break;
        const int dk = (p % _w > c % _w) - (p % _w < c % _w), dj = (p / _w > c / _w) - (p / _w < c / _w);
        for (int q = c + dj * _w + dk; q != p; q += dj * _w + dk) out.push_back(q);
    }
    std::reverse(out.begin(), out.end());
    return true;
}

}  // namespace zk::engine
