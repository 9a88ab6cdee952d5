#pragma once
// Obstacles of the battle as oriented boxes, and every question about free ground: point tests,
// push-out, straight walkable lines, nearest free spot and paths. Two occupancy grids of 0.5 m
// cells: the walking grid for people and the wide grid for the water-cannon truck. Paths come
// from GridAStar, are snapped, cached and straightened by string pulling. The truck's moving box
// blocks people in blocked/resolve without entering the grids. A change of the boxes redraws
// only the cells the changed boxes cover, in both grids while the truck's grid is kept.
// Every float-to-cell conversion is guarded: NaN and infinite points clamp to a border cell.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/ground.h"
#include "engine/core/grid_astar.h"

namespace zk {

class NavGrid {
public:
    static constexpr double CELL = 0.5;
    static constexpr double WALL_PAD = 0.12;     // extra clearance around building boxes
    static constexpr double WALK_R = 0.32;       // inflation in the walking grid
    // Inflation in the wide grid: the truck's half width (1.35 m) and room to swing its corners
    // through a turn, so that alleys it cannot turn into stay out of its routes.
    static constexpr double WIDE_R = 1.8;
    static constexpr double BUCKET = 4.0;
    static constexpr double BUCKET_GROW = 1.4;
    static constexpr int R2 = 4;                 // proximity rings around wide-solid cells
    static constexpr int FL_BUILDING = 1;
    static constexpr int FL_THIN = 4;            // the larger half extent is under 0.2 m
    static constexpr double CLEAR_R = 0.3;       // largest body radius the clear cells answer for

    struct Cell {
        int k = 0, j = 0;
    };

    void setup(const GroundRect& bounds);
    int add_box(double cx, double cz, double hx, double hz, double rot = 0.0, bool building = false);
    void remove_box(int id);                     // an id not present changes nothing
    int count() const { return static_cast<int>(ob_id.size()); }
    void refresh();                              // rebuilds when obstacles changed
    void ensure_wide();

    Cell cell_of(V2 p) const;
    V2 cell_pos(Cell c) const;
    bool in_grid(V2 p) const;
    int cell_index(Cell c) const { return c.j * gw + c.k; }

    bool blocked(double x, double z, double r = 0.05) const;
    // Pushes p (a body of radius r that stood at prev) out of every box; sets last_normal.
    V2 resolve(V2 p, double r, V2 prev) {
        if (!clear_at(p, r)) return resolve_boxes(p, r, prev);
        last_normal = V2(0.0, 0.0);
        return p;
    }
    // True when no box (the truck's included) can move a body of radius r at p: most bodies
    // stand in the open, and this spares them the box tests.
    bool clear_at(V2 p, double r) const {
        if (_dirty || truck_on || !(r <= CLEAR_R)) return false;
        const double fk = (p.x - x0) * (1.0 / CELL), fj = (p.y - z0) * (1.0 / CELL);
        if (!(fk >= 0.0 && fk < gw && fj >= 0.0 && fj < gh)) return false;
        return clear[static_cast<size_t>(static_cast<int>(fj) * gw + static_cast<int>(fk))] != 0;
    }
    bool solid_at(V2 p) const;
    bool wide_free_at(V2 p) const;
    // Region label of the wide cell under p (-1 when wide-solid or outside), and the label of the
    // largest connected wide region: the street network the truck can drive (-1 when none).
    int wide_region_at(V2 p) const;
    int largest_wide_region() const;
    bool line_free(V2 a, V2 b) const;
    V2 snap_free(V2 p);
    V2 toward_free(V2 p, V2 to);
    // Path whose last point is the goal (or the best reachable point); the start is not included.
    std::vector<V2> find_path(V2 from, V2 to, bool wide_mode = false, bool strict = false);

    // Grid geometry
    double x0 = 0.0, z0 = 0.0;
    int gw = 4, gh = 4;
    std::vector<uint8_t> solid, wsolid, near_w;
    // Per walking cell: 1 when no box, grown by its padding and CLEAR_R, reaches into the cell
    // (as of the last rebuild).
    std::vector<uint8_t> clear;
    engine::GridAStar walk, wide;

    // Obstacle boxes, parallel arrays in insertion order
    std::vector<float> ob_cx, ob_cz, ob_hx, ob_hz, ob_c, ob_s;
    std::vector<int> ob_fl, ob_id;

    // Bucket index of box indices
    double bx0 = 0.0, bz0 = 0.0;
    int bw = 0, bh = 0;
    std::vector<std::vector<int>> buckets;

    // The water-cannon truck's box (written by the truck)
    bool truck_on = false;
    double tr_cx = 0.0, tr_cz = 0.0, tr_hx = 1.35, tr_hz = 4.0, tr_c = 1.0, tr_s = 0.0;

    int gen = 0;
    bool wide_ready = false;
    // While set the truck's grid is kept up to date with every change of the obstacles, so that
    // the truck's searches never wait for it (set while the truck may still be called or is on
    // scene). Otherwise it is built by the first wide search after a change.
    bool keep_wide = false;
    V2 last_normal{0.0, 0.0};
    int stat_astar = 0;
    int stat_cache_hit = 0;

private:
    // Cells k0..k1 x j0..j1 inclusive; empty when k1 < k0 or j1 < j0.
    struct CellRect {
        int k0 = 0, j0 = 0, k1 = -1, j1 = -1;
        bool empty() const { return k1 < k0 || j1 < j0; }
        void add(const CellRect& o);
        CellRect clipped(const CellRect& o) const;
    };

    void rebuild();
    void note_change(size_t box);                // the box at this index is added or about to go
    double inflation(size_t box, bool wide_grid) const;
    // Half sizes along x and z of the bounding rectangle of a box grown by r on every side.
    struct Reach {
        double x, z;
    };
    Reach reach(size_t box, double r) const;
    CellRect cover(size_t box, double r, double margin) const;  // grid cells under that rectangle + margin
    CellRect footprint(size_t box, bool wide_grid) const;  // cells it may cover; none if thin and wide
    void rasterise(bool wide_grid, const CellRect& area);
    void mark_clear();
    V2 resolve_boxes(V2 p, double r, V2 prev);
    void build_wide();
    void update_wide(const std::vector<CellRect>& areas);
    int snap_cell(V2 p, bool wide_grid, bool memo);
    bool wide_line(V2 a, V2 b) const;
    bool cell_free(int k, int j, bool wide_grid) const;
    int bucket_of(double x, double z) const;     // -1 outside the bucket index
    bool push_out(V2& p, double cx, double cz, double hx, double hz, double c, double s, V2 prev,
                  bool swept);
    void pull_strings(V2 from, V2 to, bool goal_reached, int goal_cell, bool wide_grid,
                      std::vector<V2>& out) const;

    bool _dirty = true;
    bool _full = true;                           // the next rebuild draws the whole grid
    // Cells of boxes changed since the last rebuild, per box (one rectangle over them all once
    // there are many)
    std::vector<CellRect> _changed_walk, _changed_wide;
    int _next_id = 1;
    std::unordered_map<uint64_t, std::vector<V2>> _cache;
    std::unordered_map<int, int> _memo;  // cell index -> free cell index, -1 when none
    int _memo_gen = -1;
    std::vector<int> _cells;  // scratch for the search
    std::vector<uint8_t> _row_d;  // scratch for proximity rings: distance to solid along the row
    std::vector<uint8_t> _col_d;  // and the smallest over the rows around, for one row
    std::vector<V2> _pulled;  // scratch for string pulling
};

}  // namespace zk
