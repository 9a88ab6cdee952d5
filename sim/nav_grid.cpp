/*
 * Turns a changing list of oriented boxes into two occupancy grids, a bucket index and a map of
 * open cells, and answers point, line and path queries from them. Adding or removing a box only
 * records the cells it covers and marks the state stale; rebuild later redraws those cells,
 * refills the buckets and drops the cached paths. The path and snapping calls refresh by
 * themselves, while the const queries and the push-out do not, so a new box shows up there only
 * after a refresh. A path is tried as a straight line, then from the cache, then as a search
 * between snapped cells that string pulling thins to corners. Set-up comes before any query, since
 * it sizes the arrays.
 */
#include "sim/nav_grid.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
constexpr double SAMPLE = 0.25;        // line tests sample every 0.25 m
constexpr int SNAP_RINGS = 40;         // nearest-free search gives up beyond 40 cells
// When the memo or the path cache outgrows its limit it is emptied whole; no entry is evicted
// singly.
constexpr size_t MEMO_MAX = 20000;
constexpr size_t CACHE_MAX = 700;
constexpr int PULL_LOOKAHEAD = 48;     // string pulling looks at most 48 cells ahead
constexpr double WIDE_GAP_MAX = 30.0;  // cells (15 m) between a partial wide path and its goal
// At 0.25 m a step this is reached at 262144 m; longer lines are sampled more coarsely instead of
// overflowing the int count.
constexpr int64_t MAX_SAMPLES = 1 << 20;
constexpr double CLEAR_MARGIN = 0.01;  // m, covers the rounding of the box tests
constexpr size_t MAX_CHANGED = 32;     // changed boxes drawn apart before one rectangle covers them

// floor((v - origin) / cell), clamped into [0, n); NaN lands in cell 0.
int clamp_cell(double v, double origin, double cell, int n) {
    const double f = std::floor((v - origin) / cell);
    // Written as a negated comparison so that NaN, which fails every comparison, takes this branch
    // and never reaches the cast.
    if (!(f >= 0.0)) return 0;
    if (f >= n - 1) return n - 1;
    return static_cast<int>(f);
}

// Rounds halves away from zero; non-finite sizes count as 0.
int round_size(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::min(v, 1e6))) : 0; }

// Rounding up keeps the spacing at or below SAMPLE: 1.1 m gives 4.4, so 5 samples 0.22 m apart. A
// zero length still gets one sample, so callers can divide by the count.
int sample_count(double len) {
    const double n = std::ceil(len / SAMPLE);
    return static_cast<int>(std::min<double>(std::max(n, 1.0), MAX_SAMPLES));
}

bool finite(V2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

// ------------------------------------------------------------------------- set-up and boxes

void NavGrid::setup(const GroundRect& bounds) {
    x0 = std::isfinite(bounds.x) ? bounds.x : 0.0;
    z0 = std::isfinite(bounds.z) ? bounds.z : 0.0;
    // A width of 10.2 m gives 20.4, so 20 cells. Very small or broken bounds still give a 4 x 4
    // grid, so the border clamps have a valid cell to land in.
    gw = std::max(4, round_size(bounds.w / CELL));
    gh = std::max(4, round_size(bounds.d / CELL));
    const size_t n = static_cast<size_t>(gw) * static_cast<size_t>(gh);
    solid.assign(n, 0);
    wsolid.assign(n, 0);
    near_w.assign(n, 0);
    clear.assign(n, 0);
    walk.setup(gw, gh);
    wide.setup(gw, gh);
    const double bwid = std::isfinite(bounds.w) ? std::max(bounds.w, 0.0) : 0.0;
    const double bdep = std::isfinite(bounds.d) ? std::max(bounds.d, 0.0) : 0.0;
    // The bucket index reaches 8 m beyond the bounds on each side, hence the 16 m added below: 100
    // m of ground needs 116 / 4 = 29 buckets.
    bx0 = x0 - 8.0;
    bz0 = z0 - 8.0;
    bw = std::max(1, static_cast<int>(std::ceil((std::min(bwid, 1e6) + 16.0) / BUCKET)));
    bh = std::max(1, static_cast<int>(std::ceil((std::min(bdep, 1e6) + 16.0) / BUCKET)));
    buckets.assign(static_cast<size_t>(bw) * static_cast<size_t>(bh), {});
    _cells.reserve(n / 8 + 64);
    // Boxes already added survive set-up, and the full rebuild draws them into the new grid. The
    // recorded rectangles must go because their cell numbers belong to the old size.
    _dirty = _full = true;
    _changed_walk.clear();
    _changed_wide.clear();
    // keep_wide is reset too, so whoever wants the truck's grid maintained sets it again after
    // set-up.
    wide_ready = keep_wide = false;
    _cache.clear();
    _memo.clear();
}

// Stores the box at the same index in every parallel array and returns an id, which is not reused
// after removal. The size is in half extents, whose sign is ignored.
int NavGrid::add_box(double cx, double cz, double hx, double hz, double rot, bool building) {
    hx = std::abs(hx);
    hz = std::abs(hz);
    int fl = building ? FL_BUILDING : 0;
    // The larger half extent decides: a post of 0.1 x 0.15 is thin, a fence of 0.1 x 2.0 is not.
    // Thin boxes are left out of the wide grid but still block people.
    if (std::max(hx, hz) < 0.2) fl |= FL_THIN;
    ob_cx.push_back(static_cast<float>(cx));
    ob_cz.push_back(static_cast<float>(cz));
    ob_hx.push_back(static_cast<float>(hx));
    ob_hz.push_back(static_cast<float>(hz));
    ob_c.push_back(static_cast<float>(std::cos(rot)));
    ob_s.push_back(static_cast<float>(std::sin(rot)));
    ob_fl.push_back(fl);
    const int id = _next_id++;
    ob_id.push_back(id);
    // Comes after the pushes, because the footprint is computed from the arrays at this index.
    note_change(ob_id.size() - 1);
    return id;
}

void NavGrid::remove_box(int id) {
    const auto it = std::find(ob_id.begin(), ob_id.end(), id);
    if (it == ob_id.end()) return;
    const auto i = it - ob_id.begin();
    // Must run before the erases: the cells to redraw are worked out from the box that is about to
    // go.
    note_change(static_cast<size_t>(i));
    ob_cx.erase(ob_cx.begin() + i);
    ob_cz.erase(ob_cz.begin() + i);
    ob_hx.erase(ob_hx.begin() + i);
    ob_hz.erase(ob_hz.begin() + i);
    ob_c.erase(ob_c.begin() + i);
    ob_s.erase(ob_s.begin() + i);
    ob_fl.erase(ob_fl.begin() + i);
    ob_id.erase(it);
    // Queries before the next rebuild read the buckets: they must name the boxes left, not the
    // shifted arrays' neighbours (or a slot past their end).
    const int gone = static_cast<int>(i);
    for (auto& bucket : buckets) {
        // Removing index 3 turns a bucket holding 1, 3, 5 into 1, 4.
        bucket.erase(std::remove(bucket.begin(), bucket.end(), gone), bucket.end());
        for (int& b : bucket)
            if (b > gone) --b;
    }
}

// Records the cells to redraw, separately for each grid since the inflation differs. Nothing is
// drawn here, so many changes in a row cost one rebuild.
void NavGrid::note_change(size_t u) {
    for (auto [list, wide_grid] : {std::pair{&_changed_walk, false}, std::pair{&_changed_wide, true}}) {
        const CellRect fp = footprint(u, wide_grid);
        if (fp.empty()) continue;
        if (list->size() < MAX_CHANGED) {
            list->push_back(fp);
            continue;
        }
        // The 33rd change folds the list into one bounding rectangle. That may redraw untouched
        // cells too, which is harmless because redrawing considers every box.
        for (size_t i = 1; i < list->size(); ++i) list->front().add((*list)[i]);
        list->resize(1);
        list->front().add(fp);
    }
    // Set even when no rectangle was recorded, since the buckets and the clear cells depend on the
    // box as well.
    _dirty = true;
}

// Grows this rectangle to the bounds of both. Empty ones are handled apart, because their
// placeholder 0 and -1 would otherwise drag the result towards cell 0.
void NavGrid::CellRect::add(const CellRect& o) {
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    k0 = std::min(k0, o.k0);
    j0 = std::min(j0, o.j0);
    k1 = std::max(k1, o.k1);
    j1 = std::max(j1, o.j1);
}

// Rectangles that do not meet give an empty result: columns 2..5 clipped to 8..9 become 8..5.
NavGrid::CellRect NavGrid::CellRect::clipped(const CellRect& o) const {
    return CellRect{std::max(k0, o.k0), std::max(j0, o.j0), std::min(k1, o.k1), std::min(j1, o.j1)};
}

// In the walking grid a building grows by 0.32 + 0.12 = 0.44 m and any other box by 0.32 m; the
// wide grid uses one radius for all.
double NavGrid::inflation(size_t u, bool wide_grid) const {
    return wide_grid ? WIDE_R : WALK_R + ((ob_fl[u] & FL_BUILDING) ? WALL_PAD : 0.0);
}

// Projects the rotated half extents on the world axes: a box of half size 1 x 1 turned by 45
// degrees reaches 1.41 m along both.
NavGrid::Reach NavGrid::reach(size_t u, double r) const {
    const double hx = ob_hx[u] + r, hz = ob_hz[u] + r, c = ob_c[u], s = ob_s[u];
    return {std::abs(hx * c) + std::abs(hz * s), std::abs(hx * s) + std::abs(hz * c)};
}

// The clamping means the result is never empty: a box outside the grid yields border cells, and
// rasterise decides by cell centre whether they are really covered.
NavGrid::CellRect NavGrid::cover(size_t u, double r, double margin) const {
    const Reach e = reach(u, r);
    const double ex = e.x + margin, ez = e.z + margin, cx = ob_cx[u], cz = ob_cz[u];
    return CellRect{clamp_cell(cx - ex, x0, CELL, gw), clamp_cell(cz - ez, z0, CELL, gh),
                    clamp_cell(cx + ex, x0, CELL, gw), clamp_cell(cz + ez, z0, CELL, gh)};
}

NavGrid::CellRect NavGrid::footprint(size_t u, bool wide_grid) const {
    if (wide_grid && (ob_fl[u] & FL_THIN)) return {};
    return cover(u, inflation(u, wide_grid), 0.0);
}

void NavGrid::refresh() {
    if (_dirty) rebuild();
}

void NavGrid::ensure_wide() {
    // Goes first because a rebuild may itself build the wide grid or declare it stale.
    refresh();
    if (!wide_ready) build_wide();
}

void NavGrid::rebuild() {
    _dirty = false;
    // The new generation makes snap_cell drop its memo at the next use; cached paths may cross new
    // boxes, so they go at once.
    ++gen;
    _cache.clear();
    for (auto& b : buckets) b.clear();
    for (int i = 0; i < count(); ++i) {
        const size_t u = static_cast<size_t>(i);
        const Reach e = reach(u, 0.0);
        // The growth lets blocked and resolve_boxes look in the single bucket under the point.
        // Padding p extends the bounding rectangle by up to 1.41 p, at 45 degrees, so radius plus
        // wall padding up to about 0.99 m is covered at any angle.
        const double ex = e.x + BUCKET_GROW, ez = e.z + BUCKET_GROW;
        const int k0 = clamp_cell(ob_cx[u] - ex, bx0, BUCKET, bw), k1 = clamp_cell(ob_cx[u] + ex, bx0, BUCKET, bw);
        const int j0 = clamp_cell(ob_cz[u] - ez, bz0, BUCKET, bh), j1 = clamp_cell(ob_cz[u] + ez, bz0, BUCKET, bh);
        for (int j = j0; j <= j1; ++j)
            for (int k = k0; k <= k1; ++k) buckets[static_cast<size_t>(j * bw + k)].push_back(i);
    }
    mark_clear();
    // Only the cells the changed boxes cover (or covered) are drawn again; the whole grid after
    // set-up. The truck's grid follows at once while it is kept, else it is dropped.
    if (_full) {
        rasterise(false, CellRect{0, 0, gw - 1, gh - 1});
    } else {
        for (const CellRect& r : _changed_walk) rasterise(false, r);
    }
    walk.prepare();
    // Redrawing only the changed parts needs a valid wide grid of the same size to start from;
    // otherwise it is built whole or left to ensure_wide.
    if (wide_ready && keep_wide && !_full) {
        update_wide(_changed_wide);
    } else {
        wide_ready = false;
        if (keep_wide) build_wide();
    }
    _full = false;
    _changed_walk.clear();
    _changed_wide.clear();
}

// A cell stays clear unless the bounding rectangle of some box, grown by its padding, CLEAR_R and
// a margin, touches it: every point resolve_boxes would move lies in such a rectangle.
void NavGrid::mark_clear() {
    // Redone over the whole grid at each rebuild, as a removed box may open cells that another box
    // still closes.
    std::fill(clear.begin(), clear.end(), uint8_t{1});
    for (int i = 0; i < count(); ++i) {
        const size_t u = static_cast<size_t>(i);
        const double r = CLEAR_R + CLEAR_MARGIN + ((ob_fl[u] & FL_BUILDING) ? WALL_PAD : 0.0);
        const CellRect a = cover(u, r, CLEAR_MARGIN);
        // Takes the full bounding rectangle even for a rotated box. Marking too many cells costs
        // only the exact test in resolve_boxes, while marking too few would let bodies into boxes.
        for (int j = a.j0; j <= a.j1; ++j) std::fill_n(clear.begin() + j * gw + a.k0, a.k1 - a.k0 + 1, uint8_t{0});
    }
}

// Draws the boxes into the cells of area (the boxes that reach it, clipped to it), then hands
// the changed cells to the path finder.
void NavGrid::rasterise(bool wide_grid, const CellRect& area) {
    std::vector<uint8_t>& arr = wide_grid ? wsolid : solid;
    engine::GridAStar& finder = wide_grid ? wide : walk;
    // Wiping first makes a removed box disappear. The loop below goes through all boxes, not just
    // the changed ones, so cells shared with a remaining box become solid again.
    for (int j = area.j0; j <= area.j1; ++j)
        std::fill_n(arr.begin() + j * gw + area.k0, area.k1 - area.k0 + 1, uint8_t{0});
    for (int i = 0; i < count(); ++i) {
        const size_t u = static_cast<size_t>(i);
        const CellRect fp = footprint(u, wide_grid).clipped(area);
        if (fp.empty()) continue;
        const double r = inflation(u, wide_grid);
        const double hx = ob_hx[u] + r, hz = ob_hz[u] + r;
        const double c = ob_c[u], s = ob_s[u], cx = ob_cx[u], cz = ob_cz[u];
        for (int j = fp.j0; j <= fp.j1; ++j) {
            const double dz = z0 + (j + 0.5) * CELL - cz;
            for (int k = fp.k0; k <= fp.k1; ++k) {
                const double dx = x0 + (k + 0.5) * CELL - cx;
                // Turns the offset of the cell centre into the box's own frame, where the test is
                // a plain comparison with the inflated half extents. push_out uses the same
                // rotation and its inverse.
                const double lx = dx * c - dz * s, lz = dx * s + dz * c;
                if (std::abs(lx) < hx && std::abs(lz) < hz) arr[static_cast<size_t>(j * gw + k)] = 1;
            }
        }
    }
    for (int j = area.j0; j <= area.j1; ++j)
        for (int k = area.k0; k <= area.k1; ++k)
            finder.set_solid(j * gw + k, arr[static_cast<size_t>(j * gw + k)] != 0);
}

void NavGrid::build_wide() { update_wide({CellRect{0, 0, gw - 1, gh - 1}}); }

// Proximity rings: a free cell d = 1..R2 steps (8-connected) from the nearest wide-solid cell
// gets R2 + 1 - d. Along a straight line of free cells that distance is the larger of the row
// and column offsets, so it comes from each row's distance to its nearest solid cell, then the
// smallest over the rows within R2. A change in area is felt R2 cells around it.
void NavGrid::update_wide(const std::vector<CellRect>& areas) {
    // Stands for any distance above R2; capping there keeps the counters small.
    constexpr uint8_t FAR = R2 + 1;
    const int w = gw, h = gh;  // locals: byte stores may alias any member
    // The contents are kept between calls: a partial update recomputes only the rows of its areas
    // and reads the others from the earlier build.
    _row_d.resize(wsolid.size());
    _col_d.resize(static_cast<size_t>(w));
    const uint8_t* ws = wsolid.data();
    uint8_t* rd = _row_d.data();
    uint8_t* m = _col_d.data();
    uint8_t* nw = near_w.data();
    const CellRect grid{0, 0, w - 1, h - 1};
    // All areas are drawn before any distance is taken, since the rings of one area may look into
    // rows of another.
    for (const CellRect& area : areas) rasterise(true, area);
    for (const CellRect& area : areas)
        for (int j = area.j0; j <= area.j1; ++j) {
            const uint8_t* src = ws + j * w;
            uint8_t* d = rd + j * w;
            // Starting from FAR keeps the grid's edge from counting as a wall. For free, free,
            // solid, free, free the first sweep gives 5 5 0 1 2 and the sweep back turns it into 2
            // 1 0 1 2.
            uint8_t run = FAR;
            for (int k = 0; k < w; ++k) d[k] = run = src[k] ? 0 : std::min<uint8_t>(run + 1, FAR);
            run = FAR;
            for (int k = w - 1; k >= 0; --k)
                d[k] = std::min(d[k], run = src[k] ? 0 : std::min<uint8_t>(run + 1, FAR));
        }
    for (const CellRect& area : areas) {
        const CellRect near = CellRect{area.k0 - R2, area.j0 - R2, area.k1 + R2, area.j1 + R2}.clipped(grid);
        for (int j = near.j0; j <= near.j1; ++j) {
            std::fill(m + near.k0, m + near.k1 + 1, FAR);
            for (int jj = std::max(0, j - R2); jj <= std::min(h - 1, j + R2); ++jj) {
                const uint8_t off = static_cast<uint8_t>(std::abs(jj - j));
                const uint8_t* d = rd + jj * w;
                // The larger of row and column offset counts diagonal steps as one: a solid cell 2
                // rows and 3 columns away is at distance 3, which gives proximity 2 and a search
                // weight of 2.2.
                for (int k = near.k0; k <= near.k1; ++k) m[k] = std::min(m[k], std::max(off, d[k]));
            }
            for (int k = near.k0; k <= near.k1; ++k) {
                // Solid (0) and far from walls (above R2) both have no proximity
                const uint8_t prox = (m[k] > R2 || m[k] == 0) ? 0 : static_cast<uint8_t>(R2 + 1 - m[k]);
                if (nw[j * w + k] == prox) continue;  // the weight goes with the proximity
                nw[j * w + k] = prox;
                wide.set_weight(j * w + k, prox ? 1.0f + 0.6f * prox : 1.0f);
            }
        }
    }
    // Only thin boxes changed (no area): the labels are as they were
    if (!areas.empty()) wide.label_regions();
    wide_ready = true;
}

// ------------------------------------------------------------------------- cells

NavGrid::Cell NavGrid::cell_of(V2 p) const {
    // A point outside lands in a border cell, so callers that care test in_grid first. The y of a
    // V2 is the world's z throughout.
    return Cell{clamp_cell(p.x, x0, CELL, gw), clamp_cell(p.y, z0, CELL, gh)};
}

V2 NavGrid::cell_pos(Cell c) const { return V2(x0 + (c.k + 0.5) * CELL, z0 + (c.j + 0.5) * CELL); }

bool NavGrid::in_grid(V2 p) const {
    return p.x >= x0 && p.x < x0 + gw * CELL && p.y >= z0 && p.y < z0 + gh * CELL;
}

bool NavGrid::cell_free(int k, int j, bool wide_grid) const {
    // Lets the rings of snap_cell run over the edge of the grid.
    if (k < 0 || j < 0 || k >= gw || j >= gh) return false;
    return !(wide_grid ? wsolid : solid)[static_cast<size_t>(j * gw + k)];
}

// ------------------------------------------------------------------------- point tests and push-out

int NavGrid::bucket_of(double x, double z) const {
    const double fk = std::floor((x - bx0) / BUCKET), fj = std::floor((z - bz0) / BUCKET);
    // Tested as doubles before the casts, so NaN, infinite and huge coordinates give -1 instead of
    // an undefined conversion.
    if (!(fk >= 0.0 && fk < bw && fj >= 0.0 && fj < bh)) return -1;
    return static_cast<int>(fj) * bw + static_cast<int>(fk);
}

bool NavGrid::blocked(double x, double z, double r) const {
    // The truck's box is in no bucket, so it is tested apart, and first, because it also counts
    // outside the bucket index.
    if (truck_on) {
        const double dx = x - tr_cx, dz = z - tr_cz;
        const double lx = dx * tr_c - dz * tr_s, lz = dx * tr_s + dz * tr_c;
        if (std::abs(lx) < tr_hx + r && std::abs(lz) < tr_hz + r) return true;
    }
    const int b = bucket_of(x, z);
    if (b < 0) return false;
    for (const int i : buckets[static_cast<size_t>(b)]) {
        const size_t u = static_cast<size_t>(i);
        const double pad = r + ((ob_fl[u] & FL_BUILDING) ? WALL_PAD : 0.0);
        const double dx = x - ob_cx[u], dz = z - ob_cz[u];
        const double lx = dx * ob_c[u] - dz * ob_s[u], lz = dx * ob_s[u] + dz * ob_c[u];
        if (std::abs(lx) < ob_hx[u] + pad && std::abs(lz) < ob_hz[u] + pad) return true;
    }
    return false;
}

// Moves p to a face of the box when it is inside and reports whether it did. The half extents
// passed in already include the body's radius and padding.
bool NavGrid::push_out(V2& p, double cx, double cz, double hx, double hz, double c, double s, V2 prev,
                       bool swept) {
    const double dx = p.x - cx, dz = p.y - cz;
    double lx = dx * c - dz * s, lz = dx * s + dz * c;
    // A point exactly on a face counts as outside, so one just placed there is not meant to be
    // pushed again.
    if (std::abs(lx) >= hx || std::abs(lz) >= hz) return false;
    // Without a usable previous position the shallower penetration picks the face.
    bool x_axis = hx - std::abs(lx) < hz - std::abs(lz);
    double side = x_axis ? (lx >= 0.0 ? 1.0 : -1.0) : (lz >= 0.0 ? 1.0 : -1.0);
    // Sends the body back through the face it came from, so a fast step cannot end beyond a thin
    // wall. With hx 0.5, a body now at 0.4 that stood at -0.8 goes to -0.5, not to the nearer 0.5.
    // If prev was outside on both axes or on neither, the shallow face stands.
    if (swept) {
        const double pdx = prev.x - cx, pdz = prev.y - cz;
        const double plx = pdx * c - pdz * s, plz = pdx * s + pdz * c;
        const bool out_x = std::abs(plx) >= hx, out_z = std::abs(plz) >= hz;
        if (out_x && !out_z) {
            x_axis = true;
            side = plx >= 0.0 ? 1.0 : -1.0;
        } else if (out_z && !out_x) {
            x_axis = false;
            side = plz >= 0.0 ? 1.0 : -1.0;
        }
    }
    if (x_axis) {
        lx = side * hx;
        last_normal = V2(side * c, -side * s);
    } else {
        lz = side * hz;
        last_normal = V2(side * s, side * c);
    }
    p = V2(cx + lx * c + lz * s, cz - lx * s + lz * c);
    return true;
}

V2 NavGrid::resolve_boxes(V2 p, double r, V2 prev) {
    last_normal = V2(0.0, 0.0);
    if (!finite(p)) return p;
    // A previous position more than 3 m away is treated as a jump and says nothing about the side
    // the body came from.
    const bool swept = finite(prev) && distance_sq(prev, p) <= 9.0;
    if (truck_on) push_out(p, tr_cx, tr_cz, tr_hx + r, tr_hz + r, tr_c, tr_s, prev, swept);
    // Looked up after the truck's push, which may have moved p into another bucket. Each box then
    // sees p as the earlier ones left it, and last_normal keeps the last push.
    const int b = bucket_of(p.x, p.y);
    if (b < 0) return p;
    for (const int i : buckets[static_cast<size_t>(b)]) {
        const size_t u = static_cast<size_t>(i);
        const double pad = r + ((ob_fl[u] & FL_BUILDING) ? WALL_PAD : 0.0);
        push_out(p, ob_cx[u], ob_cz[u], ob_hx[u] + pad, ob_hz[u] + pad, ob_c[u], ob_s[u], prev, swept);
    }
    return p;
}

bool NavGrid::solid_at(V2 p) const {
    // Outside the grid counts as solid here and as not free in wide_free_at, so neither grid
    // offers ground beyond its edge.
    if (!in_grid(p)) return true;
    const Cell c = cell_of(p);
    return solid[static_cast<size_t>(cell_index(c))] != 0;
}

bool NavGrid::wide_free_at(V2 p) const {
    if (!in_grid(p)) return false;
    const Cell c = cell_of(p);
    return wsolid[static_cast<size_t>(cell_index(c))] == 0;
}

int NavGrid::wide_region_at(V2 p) const {
    if (!wide_free_at(p)) return -1;
    return wide.region(cell_index(cell_of(p)));
}

int NavGrid::largest_wide_region() const { return wide.largest_region(); }

// ------------------------------------------------------------------------- lines

bool NavGrid::line_free(V2 a, V2 b) const {
    if (!finite(a) || !finite(b)) return false;
    const double len = distance(a, b);
    if (len < 0.01) return true;
    const int n = sample_count(len);
    const double ak = (a.x - x0) / CELL, aj = (a.y - z0) / CELL;
    const double dk = (b.x - a.x) / CELL, dj = (b.y - a.y) / CELL;
    const double sk = std::floor(ak), sj = std::floor(aj);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double fk = std::floor(ak + dk * t), fj = std::floor(aj + dj * t);
        // Samples in the starting cell are skipped, so someone standing in a solid cell beside a
        // wall can still walk out of it.
        if (fk == sk && fj == sj) continue;
        if (!(fk >= 0.0 && fk < gw && fj >= 0.0 && fj < gh)) return false;
        if (solid[static_cast<size_t>(static_cast<int>(fj) * gw + static_cast<int>(fk))]) return false;
    }
    return true;
}

bool NavGrid::wide_line(V2 a, V2 b) const {
    if (!finite(a) || !finite(b)) return false;
    // The line may pass no closer to walls than its ends already are: with proximities 0 and 2 at
    // the ends, a cell of 3 or 4 refuses it. The floor of 1 tolerates the outermost ring.
    const int lim = std::max({1, static_cast<int>(near_w[static_cast<size_t>(cell_index(cell_of(a)))]),
                              static_cast<int>(near_w[static_cast<size_t>(cell_index(cell_of(b)))])});
    const int n = sample_count(distance(a, b));
    const double ak = (a.x - x0) / CELL, aj = (a.y - z0) / CELL;
    const double dk = (b.x - a.x) / CELL, dj = (b.y - a.y) / CELL;
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double fk = std::floor(ak + dk * t), fj = std::floor(aj + dj * t);
        if (!(fk >= 0.0 && fk < gw && fj >= 0.0 && fj < gh)) return false;
        const size_t ci = static_cast<size_t>(static_cast<int>(fj) * gw + static_cast<int>(fk));
        if (wsolid[ci] || near_w[ci] > lim) return false;
    }
    return true;
}

// ------------------------------------------------------------------------- snapping

int NavGrid::snap_cell(V2 p, bool wide_grid, bool memo) {
    const Cell c = cell_of(p);
    const int ci = cell_index(c);
    if (cell_free(c.k, c.j, wide_grid)) return ci;
    // The key is the cell alone, without the grid, so only walking look-ups use the memo. All
    // points of a cell share the answer found for the first, and a failure is remembered as -1.
    if (memo) {
        if (_memo_gen != gen) {
            _memo.clear();
            _memo_gen = gen;
        }
        const auto it = _memo.find(ci);
        if (it != _memo.end()) return it->second;
    }
    int found = -1;
    // The first ring holding a free cell ends the search, but that ring is finished so that its
    // centre nearest p wins. 40 rings reach 20 m.
    for (int r = 1; r <= SNAP_RINGS && found < 0; ++r) {
        double best = INF;
        auto consider = [&](int k, int j) {
            if (!cell_free(k, j, wide_grid)) return;
            const double d = distance_sq(cell_pos(Cell{k, j}), p);
            if (d < best) {
                best = d;
                found = j * gw + k;
            }
        };
        for (int t = -r; t <= r; ++t) consider(c.k + t, c.j - r);
        for (int t = -r; t <= r; ++t) consider(c.k + t, c.j + r);
        // The columns leave out the corners already seen in the rows: ring 1 tests 3 + 3 + 1 + 1 =
        // 8 cells.
        for (int t = -r + 1; t <= r - 1; ++t) consider(c.k - r, c.j + t);
        for (int t = -r + 1; t <= r - 1; ++t) consider(c.k + r, c.j + t);
    }
    if (memo) {
        if (_memo.size() > MEMO_MAX) _memo.clear();
        _memo[ci] = found;
    }
    return found;
}

V2 NavGrid::snap_free(V2 p) {
    refresh();
    // A point on free ground comes back unchanged; otherwise it becomes a cell centre, or stays as
    // it was when no free cell is in reach.
    if (in_grid(p) && !solid[static_cast<size_t>(cell_index(cell_of(p)))]) return p;
    const int c = snap_cell(p, false, true);
    if (c < 0) return p;
    return cell_pos(Cell{c % gw, c / gw});
}

V2 NavGrid::toward_free(V2 p, V2 to) {
    refresh();
    if (finite(p) && finite(to)) {
        const int n = std::max(1, static_cast<int>(std::min<double>(std::ceil(distance(p, to) / CELL), MAX_SAMPLES)));
        // Walks from p in steps of at most one cell and returns the first free sample, which is p
        // itself when it stands free. Only a line with no free sample falls back to the
        // surroundings of the target.
        for (int i = 0; i <= n; ++i) {
            const V2 q = p + (to - p) * (static_cast<double>(i) / n);
            if (in_grid(q) && !solid[static_cast<size_t>(cell_index(cell_of(q)))]) return q;
        }
    }
    return snap_free(to);
}

// ------------------------------------------------------------------------- paths

void NavGrid::pull_strings(V2 from, V2 to, bool goal_reached, int goal_cell, bool wide_grid,
                           std::vector<V2>& out) const {
    out.clear();
    const int n = static_cast<int>(_cells.size());
    auto centre = [&](int i) {
        const int c = _cells[static_cast<size_t>(i)];
        return cell_pos(Cell{c % gw, c / gw});
    };
    auto visible = [&](V2 a, V2 b) { return wide_grid ? wide_line(a, b) : line_free(a, b); };
    V2 cur = from;
    int k = 0;
    while (k < n - 1) {
        // The next cell of the search is accepted unseen, which guarantees progress.
        int j = k + 1;
        // Looks ahead in steps of 4 and drops to 1 after a failure. If sight from cell 0 ends at
        // cell 6, it accepts 5, fails at 9, accepts 6, fails at 7 and puts the corner at 6.
        int stride = 4;
        for (;;) {
            const int nj = std::min(j + stride, n - 1);
            if (nj == j || nj - k > PULL_LOOKAHEAD) {
                if (stride == 1) break;
                stride = 1;
                continue;
            }
            if (visible(cur, centre(nj))) {
                j = nj;
            } else {
                if (stride == 1) break;
                stride = 1;
            }
        }
        if (j == n - 1) break;
        cur = centre(j);
        out.push_back(cur);
        k = j;
    }
    const int last = n > 0 ? _cells[static_cast<size_t>(n - 1)] : goal_cell;
    // The exact goal is used only when its own cell was reached. A goal snapped out of a wall, or
    // a partial search, ends at the centre of the last cell.
    if (goal_reached && in_grid(to) && cell_index(cell_of(to)) == goal_cell && last == goal_cell) {
        out.push_back(to);
    } else {
        out.push_back(cell_pos(Cell{last % gw, last / gw}));
    }
}

std::vector<V2> NavGrid::find_path(V2 from, V2 to, bool wide_mode, bool strict) {
    refresh();
    if (wide_mode) ensure_wide();
    // On failure a strict caller gets an empty path, any other the bare goal to head for.
    const std::vector<V2> fallback = strict ? std::vector<V2>{} : std::vector<V2>{to};

    // Direct line: not cached.
    if (wide_mode ? (wide_line(from, to) && wide_free_at(to)) : line_free(from, to)) return {to};

    const int sc = snap_cell(from, wide_mode, !wide_mode);
    const int ec = snap_cell(to, wide_mode, !wide_mode);
    if (sc < 0 || ec < 0) {
        if (wide_mode && !strict) return find_path(from, to, false, false);
        return fallback;
    }

    // Cache: wide paths by the exact cell pair, walking paths by the pair of 4x4-cell blocks.
    uint64_t key;
    if (wide_mode) {
        // The top bit keeps wide keys apart from walking keys, and 31 bits hold any non-negative
        // cell index.
        key = (uint64_t{1} << 63) | (static_cast<uint64_t>(sc) << 31) | static_cast<uint64_t>(ec);
    } else {
        const int bwid = (gw + 3) / 4;
        // With 100 columns there are 25 blocks per row: cell 1234 is row 12, column 34, so block 3
        // * 25 + 8 = 83.
        const int sb = (sc / gw / 4) * bwid + (sc % gw) / 4;
        const int eb = (ec / gw / 4) * bwid + (ec % gw) / 4;
        key = (static_cast<uint64_t>(sb) << 31) | static_cast<uint64_t>(eb);
    }
    const auto hit = _cache.find(key);
    if (hit != _cache.end() && !hit->second.empty()) {
        std::vector<V2> path = hit->second;
        if (wide_mode) {
            if (in_grid(to) && cell_index(cell_of(to)) == ec) path.back() = to;
            ++stat_cache_hit;
            return path;
        }
        // Paths are shared between blocks, so the real start must see the first point and the real
        // goal the last one; otherwise a new search runs and replaces the entry.
        if (line_free(from, path.front())) {
            const V2 lp = path.back();
            bool keep = true;
            if (distance(lp, to) > 0.2) {
                if (line_free(lp, to)) {
                    // If the point before the last already sees the goal, the last point moves
                    // there, which avoids a needless corner; otherwise the goal is appended.
                    if (path.size() >= 2 && line_free(path[path.size() - 2], to)) {
                        path.back() = to;
                    } else {
                        path.push_back(to);
                    }
                } else {
                    keep = false;
                }
            }
            if (keep) {
                ++stat_cache_hit;
                return path;
            }
        }
    }

    // A walking search whose partial answer would be thrown away can stop at the region labels.
    if (!wide_mode && !walk.connected(sc, ec)) return fallback;

    ++stat_astar;
    bool partial = false;
    engine::GridAStar& finder = wide_mode ? wide : walk;
    if (!finder.search(sc, ec, _cells, true, &partial) || _cells.empty()) return fallback;
    if (partial) {
        if (!wide_mode) return fallback;
        const int last = _cells.back();
        const int dk = std::abs(last % gw - ec % gw), dj = std::abs(last / gw - ec / gw);
        // Estimates the remaining gap with diagonal steps: 20 by 10 cells gives 24.14 and is
        // accepted, 28 by 10 gives 32.14 and is refused.
        const double h = std::max(dk, dj) + 0.414 * std::min(dk, dj);
        if (h >= WIDE_GAP_MAX) return strict ? std::vector<V2>{} : find_path(from, to, false, false);
    }

    pull_strings(from, to, !partial, ec, wide_mode, _pulled);
    // Only finished paths get here; failures return earlier and are searched again next time.
    if (_cache.size() > CACHE_MAX) _cache.clear();
    _cache[key] = _pulled;
    return _pulled;
}

}  // namespace zk
