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
    _region.assign(n, 0);
    _heavy = 0;
    _regions_valid = false;
    _jump_valid = false;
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
    const int dx = std::abs(a % _w - b % _w), dz = std::abs(a / _w - b / _w);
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
        for (size_t q = 0; q < _queue.size(); ++q) {
            const int c = _queue[q];
            const int k = c % _w, j = c / _w;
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
    _regions_valid = true;
}

void GridAStar::prepare() {
    if (!_regions_valid) label_regions();
    if (!_jump_valid) build_jump_table();
}

bool GridAStar::connected(int a, int b) const {
    const int n = _w * _h;
    if (a < 0 || b < 0 || a >= n || b >= n) return false;
    const int ra = _region[static_cast<size_t>(a)];
    return ra >= 0 && ra == _region[static_cast<size_t>(b)];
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
    if (use_jump_points && _heavy == 0 && _regions_valid && connected(start, goal))
        return jump_search(start, goal, out);
    return plain_search(start, goal, out, allow_partial, partial);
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

bool GridAStar::plain_search(int start, int goal, std::vector<int>& out, bool allow_partial, bool* partial) {
    open_node(start, 0, -1, goal);

    int best = start;
    int32_t best_h = estimate(start, goal);
    bool reached = false;
    for (int c = pop_open(); c >= 0; c = pop_open()) {
        const size_t ci = static_cast<size_t>(c);
        if (c == goal) {
            reached = true;
            break;
        }
        const int32_t hc = estimate(c, goal);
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
            relax(ni, _g[ci] + (d < 4 ? _cost_s[nu] : _cost_d[nu]), c, goal);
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

void GridAStar::build_jump_table() {
    const size_t n = static_cast<size_t>(_w) * static_cast<size_t>(_h);
    for (auto& t : _jump) t.assign(n, 0);
    // A scan moving (dk, dj) stops at cell (k, j) beside a wall corner that opens a side way.
    auto turning = [&](int k, int j, int dk, int dj) {
        if (dk != 0)
            return (free_at(k, j - 1) && !free_at(k - dk, j - 1)) || (free_at(k, j + 1) && !free_at(k - dk, j + 1));
        return (free_at(k - 1, j) && !free_at(k - 1, j - dj)) || (free_at(k + 1, j) && !free_at(k + 1, j - dj));
    };
    // Each direction is swept against its travel, so every cell reads the answer of the next.
    auto entry = [&](int k, int j, int dk, int dj, int32_t next) -> int32_t {
        if (!free_at(k, j)) return 0;
        if (turning(k, j, dk, dj)) return 1;
        return next + 2;  // one step further than the next cell's stop, of the same kind
    };
    for (int j = 0; j < _h; ++j) {
        int32_t next = 0;  // beyond the edge: a wall
        for (int k = _w - 1; k >= 0; --k) next = _jump[0][static_cast<size_t>(j * _w + k)] = entry(k, j, 1, 0, next);
        next = 0;
        for (int k = 0; k < _w; ++k) next = _jump[1][static_cast<size_t>(j * _w + k)] = entry(k, j, -1, 0, next);
    }
    for (int k = 0; k < _w; ++k) {
        int32_t next = 0;
        for (int j = _h - 1; j >= 0; --j) next = _jump[2][static_cast<size_t>(j * _w + k)] = entry(k, j, 0, 1, next);
        next = 0;
        for (int j = 0; j < _h; ++j) next = _jump[3][static_cast<size_t>(j * _w + k)] = entry(k, j, 0, -1, next);
    }
    _jump_valid = true;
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
    if (!_jump_valid) build_jump_table();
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
