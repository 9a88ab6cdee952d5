/*
 * Finds points near a position with a uniform grid on the ground plane. Each cell's head starts a
 * chain of indices linked through nxt, with positions in px and pz. Call setup first, then clear
 * and insert the points again whenever they move, and query after that.
 */
#include "sim/spatial_hash.h"

#include <algorithm>
#include <cmath>

namespace zk {


void SpatialHash::setup(const GroundRect& bounds, double cell_size, int cap) {
    cell = cell_size > 0.0 ? cell_size : 2.0;
    _inv_cell = 1.0 / cell;
    x0 = bounds.x - 20.0;
    z0 = bounds.z - 20.0;
    // The origin moved out by 20, so 40 covers both sides: a width of 100 with cell 2 gives 70
    // columns.
    w = std::max(1, static_cast<int>(std::ceil((bounds.w + 40.0) / cell)));
    h = std::max(1, static_cast<int>(std::ceil((bounds.d + 40.0) / cell)));
    head.assign(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    nxt.assign(static_cast<size_t>(std::max(cap, 1)), -1);
    px.assign(nxt.size(), 0.0f);
    pz.assign(nxt.size(), 0.0f);
    out.assign(nxt.size(), -1);
    out_n = 0;
}

// Emptying the heads is enough, since insert overwrites an index's old link.
void SpatialHash::clear() { std::fill(head.begin(), head.end(), -1); }

void SpatialHash::reserve(int n) {
    if (n <= capacity()) return;
    const size_t sz = static_cast<size_t>(n);
    nxt.resize(sz, -1);
    px.resize(sz, 0.0f);
    pz.resize(sz, 0.0f);
    out.resize(sz, -1);
}


void SpatialHash::insert(int i, double x, double z) {
    if (i < 0 || head.empty()) return;
    // Grows beyond the need to keep resizes rare: index 100 makes room for 216.
    if (i >= capacity()) reserve(2 * i + 16);
    px[static_cast<size_t>(i)] = static_cast<float>(x);
    pz[static_cast<size_t>(i)] = static_cast<float>(z);
    const int c = cell_index(x, z);
    // Prepends to the cell's chain. Inserting an index twice without a clear can link it to
    // itself, which the step limit in query cuts off.
    nxt[static_cast<size_t>(i)] = head[static_cast<size_t>(c)];
    head[static_cast<size_t>(c)] = i;
}

// Writes the matches to the front of out and returns their count; the next query overwrites them.
// Points exactly at distance r are included.
int SpatialHash::query(double x, double z, double r) {
    out_n = 0;
    if (head.empty() || !std::isfinite(x) || !std::isfinite(z) || !(r >= 0.0)) return 0;  // NaN radius too
    const int k0 = cell_x(x - r), k1 = cell_x(x + r);
    const int j0 = cell_z(z - r), j1 = cell_z(z + r);
    const double r2 = r * r;
    // Every index sits in at most one chain, so the result never holds more than the capacity.
    const int cap = static_cast<int>(out.size());
    int steps = 0;  // a chain longer than the capacity means an index was linked twice
    for (int j = j0; j <= j1; ++j) {
        for (int k = k0; k <= k1; ++k) {
            for (int i = head[static_cast<size_t>(j * w + k)]; i >= 0; i = nxt[static_cast<size_t>(i)]) {
                if (++steps > cap) return out_n;
                const double dx = px[static_cast<size_t>(i)] - x, dz = pz[static_cast<size_t>(i)] - z;
                if (!(dx * dx + dz * dz <= r2)) continue;  // NaN never matches
                if (out_n >= cap) return out_n;
                out[static_cast<size_t>(out_n++)] = i;
            }
        }
    }
    return out_n;
}

}  // namespace zk
