/*
 * Plane geometry on points and polygons given as corner lists, with the last corner joined to the
 * first. The sign of cross, which tells on which side of a line a point lies, drives both the ear
 * clipping in triangulate_polygon and the edge-by-edge cutting in clip_polygon. The functions keep
 * no state.
 */
#include "engine/core/geometry2d.h"

#include <algorithm>
#include <cmath>

namespace zk::engine {

namespace {
// Twice the signed area of triangle o, a, b; positive when b lies left of the line from o to a,
// with y up. For (0,0), (1,0), (0,1) it is 1.
double cross(V2 o, V2 a, V2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool in_triangle(V2 p, V2 a, V2 b, V2 c) {
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    // Mixed signs mean outside. A zero counts as neither, so points on the border are inside, and
    // either winding works.
    return !(neg && pos);
}
}  // namespace

V2 closest_point_on_segment(V2 p, V2 a, V2 b) {
    const V2 ab = b - a;
    const double l2 = ab.x * ab.x + ab.y * ab.y;
    // Both ends coincide, so there is no direction to project on and the division below would be
    // by zero.
    if (l2 <= 0) return a;
    // For p (5,1) on the segment (0,0) to (4,0), t is 20/16 = 1.25, held to 1, which gives the end
    // (4,0).
    const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2, 0.0, 1.0);
    return a + ab * t;
}

bool point_in_polygon(V2 p, const std::vector<V2>& poly) {
    bool in = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const V2 a = poly[i], b = poly[j];
        // Counts edges crossed by a ray towards larger x; an odd count is inside. One side of the
        // y test is strict and the other not, so a corner shared by two edges is not counted
        // twice, and level edges are skipped before the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double polygon_area(const std::vector<V2>& poly) {
    double a = 0;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) a += poly[j].x * poly[i].y - poly[i].x * poly[j].y;
    return a * 0.5;
}

std::vector<int> triangulate_polygon(const std::vector<V2>& poly) {
    std::vector<int> out;
    const int n = static_cast<int>(poly.size());
    if (n < 3) return out;
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i) idx[i] = i;
    // The corner test below needs a positive winding. Only the index list is reversed, so the
    // results still refer to poly as it was given.
    if (polygon_area(poly) < 0) std::reverse(idx.begin(), idx.end());
    int guard = 0;
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            const V2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (cross(a, b, c) <= 1e-12) continue;  // reflex or flat corner
            bool empty = true;
            for (int k = 0; k < m && empty; ++k) {
                const int ik = idx[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                if (in_triangle(poly[ik], a, b, c)) empty = false;
            }
            // A corner can be cut off only if no other remaining corner lies in its triangle, or
            // the cut would cross the outline.
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        // No corner could be cut, so the triangles found so far are dropped; callers get a full
        // set or nothing.
        if (!clipped) return {};
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// Cuts subject by one clip edge after another, each pass working on the result of the last. Points
// left of an edge are kept, so convex_clip must have positive area as polygon_area measures it. An
// empty clip returns subject unchanged.
std::vector<V2> clip_polygon(const std::vector<V2>& subject, const std::vector<V2>& convex_clip) {
    std::vector<V2> out = subject;
    const size_t m = convex_clip.size();
    for (size_t e = 0; e < m && !out.empty(); ++e) {
        const V2 a = convex_clip[e], b = convex_clip[(e + 1) % m];
        std::vector<V2> in = std::move(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const V2 p = in[i], q = in[(i + 1) % in.size()];
            const double cp = cross(a, b, p), cq = cross(a, b, q);
            if (cp >= 0) out.push_back(p);
            if ((cp >= 0) != (cq >= 0)) {
                // The signed distances differ in sign here, so the divisor is not zero: cp 3 and
                // cq -1 put the cut at 0.75 of the way from p to q.
                const double t = cp / (cp - cq);
                out.push_back(p + (q - p) * t);
            }
        }
    }
    return out;
}

}  // namespace zk::engine
