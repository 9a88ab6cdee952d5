#pragma once
// Uniform grid of singly linked lists over agent indices: which agents stand within r of a point.
// The separation pass writes head, nxt, px and pz directly, with exactly this layout.
// Cell look-ups clamp into the grid and treat NaN or infinite coordinates as the low border, so
// an unset position never indexes out of range.
#include <cmath>
#include <vector>

#include "engine/core/ground.h"

namespace zk {

class SpatialHash {
public:
    void setup(const GroundRect& bounds, double cell_size = 2.0, int cap = 1024);
    void clear();                             // all heads -1; per-index arrays keep their contents
    void insert(int i, double x, double z);   // grows the per-index arrays when i is past their end
    // Indices of every stored entry within r (inclusive) into out[0..n); returns n. The buffer is
    // overwritten by the next query.
    int query(double x, double z, double r);
    // Makes the per-index arrays (and out) hold at least n entries.
    void reserve(int n);
    int capacity() const { return static_cast<int>(nxt.size()); }
    int cell_x(double x) const { return clamp_cell(x, x0, w); }  // clamped column
    int cell_z(double z) const { return clamp_cell(z, z0, h); }  // clamped row
    int cell_index(double x, double z) const { return cell_z(z) * w + cell_x(x); }

    double cell = 2.0;
    double x0 = 0.0, z0 = 0.0;
    int w = 0, h = 0;
    std::vector<int> head;   // per cell: first agent index or -1
    std::vector<int> nxt;    // per agent index: next index in the same cell or -1
    std::vector<float> px, pz;
    std::vector<int> out;    // sized with the capacity; a query never writes past it
    int out_n = 0;

private:
    // floor((v - origin) / cell) clamped into [0, n); NaN lands in cell 0, infinities on the borders.
    // Truncation equals the floor wherever the result is not clamped, so no floor is taken.
    int clamp_cell(double v, double origin, int n) const {
        const double f = (v - origin) * _inv_cell;
        if (!(f >= 0.0)) return 0;
        if (f >= n - 1) return n - 1;
        return static_cast<int>(f);
    }
    double _inv_cell = 0.5;
};

}  // namespace zk
