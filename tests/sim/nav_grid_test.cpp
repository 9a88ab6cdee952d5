#include "sim/nav_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/spatial_hash.h"

namespace zk {
namespace {

const GroundRect DEFAULT_BOUNDS{-44, -56, 88, 124};

NavGrid small_grid(double w = 20, double d = 20) {
    NavGrid g;
    g.setup(GroundRect{0, 0, w, d});
    return g;
}

// ------------------------------------------------------------------------- grid geometry and boxes

TEST(NavGrid, SizesForTheDefaultBounds) {
    NavGrid g;
    g.setup(DEFAULT_BOUNDS);
    EXPECT_EQ(g.gw, 176);
    EXPECT_EQ(g.gh, 248);
    EXPECT_EQ(g.bw, 26);
    EXPECT_EQ(g.bh, 35);
    SpatialHash h;
    h.setup(DEFAULT_BOUNDS);
    EXPECT_EQ(h.w, 64);
    EXPECT_EQ(h.h, 82);
}

TEST(NavGrid, ThinBoxesAndBuildingPads) {
    NavGrid g = small_grid();
    // Only a box whose larger half extent is under 0.2 m is thin; a narrow 0.1 x 0.5 wall stays
    // in the wide grid so it keeps blocking the truck.
    const int post = g.add_box(5, 5, 0.15, 0.15);
    const int wall = g.add_box(15, 15, 0.1, 0.5);
    EXPECT_EQ(g.ob_fl[0], NavGrid::FL_THIN);
    EXPECT_EQ(g.ob_fl[1], 0);
    g.ensure_wide();
    EXPECT_TRUE(g.solid_at(V2(5, 5)));
    EXPECT_TRUE(g.wide_free_at(V2(5.25, 5.25)));
    EXPECT_FALSE(g.wide_free_at(V2(15.25, 15.25)));
    EXPECT_TRUE(g.blocked(5.2, 5, 0.1));
    g.remove_box(post);
    g.remove_box(wall);
    g.remove_box(wall);  // absent: nothing
    EXPECT_EQ(g.count(), 0);

    g.add_box(5, 5, 1, 1, 0.0, false);
    g.add_box(15, 5, 1, 1, 0.0, true);
    g.refresh();  // point tests read the buckets of the last rebuild
    EXPECT_FALSE(g.blocked(6.15, 5, 0.05));
    EXPECT_TRUE(g.blocked(16.15, 5, 0.05));
    EXPECT_FALSE(g.blocked(16.2, 5, 0.05));
    EXPECT_TRUE(g.solid_at(V2(6.4, 5.0)));    // cell centre 6.25 lies inside the 1.32 m pad
    EXPECT_FALSE(g.solid_at(V2(6.6, 5.0)));   // 6.75 does not
    EXPECT_TRUE(g.solid_at(V2(16.4, 5.0)));   // the building pad reaches 16.44
}

TEST(NavGrid, PushOutChoosesTheFaceItCameFrom) {
    NavGrid g = small_grid();
    g.add_box(10, 10, 2, 1);
    g.refresh();
    // Centre line, no deciding previous point: the positive side of the smaller penetration.
    V2 p = g.resolve(V2(10, 10), 0.0, V2(100, 100));
    EXPECT_EQ(p, V2(10, 11));
    EXPECT_EQ(g.last_normal, V2(0, 1));
    // Entered across the x face although the z face is nearer: leaves by the x face.
    p = g.resolve(V2(8.3, 10.9), 0.0, V2(7.9, 10.9));
    EXPECT_NEAR(p.x, 8.0, 1e-6);
    EXPECT_NEAR(p.y, 10.9, 1e-6);
    EXPECT_EQ(g.last_normal, V2(-1, 0));
    // A jump of more than 3 m is not swept: the nearer z face wins.
    p = g.resolve(V2(8.3, 10.9), 0.0, V2(4.0, 10.9));
    EXPECT_NEAR(p.x, 8.3, 1e-6);
    EXPECT_NEAR(p.y, 11.0, 1e-6);
    // Nothing touched: normal zero; the truck box pushes too.
    g.resolve(V2(1, 1), 0.3, V2(1, 1));
    EXPECT_EQ(g.last_normal, V2(0, 0));
    g.truck_on = true;
    g.tr_cx = 3;
    g.tr_cz = 3;
    EXPECT_TRUE(g.blocked(3, 6.9, 0.0));
    p = g.resolve(V2(3, 6.5), 0.5, V2(3, 8));
    EXPECT_NEAR(p.y, 7.5, 1e-9);
}

// resolve leaves a body in a clear cell where it is without testing the boxes: no box may hold
// such a point, for any radius up to CLEAR_R, however the box is turned or padded.
TEST(NavGrid, ClearCellsHoldNoPointTheBoxesWouldMove) {
    NavGrid g = small_grid();
    g.add_box(5, 5, 2, 1, 0.0, true);     // building: padded
    g.add_box(14, 6, 1.5, 0.5, 0.5);      // turned
    g.add_box(10, 14, 0.15, 0.15);        // thin post
    g.add_box(16, 16, 3, 1, -1.1, true);  // turned building reaching past the border
    EXPECT_FALSE(g.clear_at(V2(1, 19), 0.28));  // boxes changed: not until the rebuild
    g.refresh();
    const double radii[] = {0.0, 0.2, 0.28, NavGrid::CLEAR_R};
    int clear_points = 0, points = 0;
    for (double x = 0.013; x < 20.0; x += 0.05)
        for (double z = 0.007; z < 20.0; z += 0.05) {
            ++points;
            if (!g.clear_at(V2(x, z), 0.28)) continue;
            ++clear_points;
            for (double r : radii) ASSERT_FALSE(g.blocked(x, z, r)) << x << ", " << z << " r " << r;
        }
    EXPECT_GT(clear_points, points / 2);
    // Just inside a padded face the boxes push; a step beyond it the cell is clear. Larger
    // bodies, points off the grid and a truck on the street always take the box tests.
    const double face = 5 + 2 + NavGrid::WALL_PAD + NavGrid::CLEAR_R;
    EXPECT_TRUE(g.blocked(face - 1e-9, 5, NavGrid::CLEAR_R));
    EXPECT_FALSE(g.clear_at(V2(face - 1e-9, 5), NavGrid::CLEAR_R));
    EXPECT_TRUE(g.clear_at(V2(face + 0.6, 5), NavGrid::CLEAR_R));
    EXPECT_FALSE(g.clear_at(V2(face + 0.6, 5), 0.31));
    EXPECT_FALSE(g.clear_at(V2(-0.1, 5), 0.0));
    EXPECT_FALSE(g.clear_at(V2(NAN, 5), 0.0));
    g.truck_on = true;
    EXPECT_FALSE(g.clear_at(V2(face + 0.6, 5), 0.0));
    g.truck_on = false;
    // A removed box frees its cells at the next rebuild.
    const V2 inside(5, 5.5);
    EXPECT_FALSE(g.clear_at(inside, 0.0));
    g.remove_box(1);
    g.refresh();
    EXPECT_TRUE(g.clear_at(inside, 0.28));
    EXPECT_EQ(g.resolve(inside, 0.28, inside), inside);
}

// People are pushed out of boxes between rebuilds too: a removed box stops blocking at once and
// the boxes left keep blocking, whichever end of the list the removed one stood at.
TEST(NavGrid, ARemovedBoxIsGoneBeforeTheNextRebuild) {
    for (const int removed : {0, 1, 2}) {
        NavGrid g = small_grid();
        const V2 at[] = {V2(4, 4), V2(10, 10), V2(16, 16)};
        int ids[3];
        for (int i = 0; i < 3; ++i) ids[i] = g.add_box(at[i].x, at[i].y, 1, 1);
        g.refresh();
        g.remove_box(ids[removed]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g.blocked(at[i].x, at[i].y), i != removed) << "removed " << removed << ", box " << i;
            EXPECT_EQ(g.resolve(at[i], 0.2, at[i]) == at[i], i == removed) << "removed " << removed;
        }
    }
}

TEST(NavGrid, UnsetAndNaNPointsAreSafe) {
    NavGrid g = small_grid();
    g.add_box(10, 10, 2, 2);
    g.refresh();
    const V2 bad[] = {V2(INF, INF), V2(NAN, 3), V2(-INF, 1e300), V2(3, NAN)};
    for (V2 p : bad) {
        EXPECT_FALSE(g.blocked(p.x, p.y));
        EXPECT_TRUE(g.solid_at(p));
        EXPECT_FALSE(g.wide_free_at(p));
        EXPECT_FALSE(g.in_grid(p));
        EXPECT_FALSE(g.line_free(V2(1, 1), p));
        const NavGrid::Cell c = g.cell_of(p);
        EXPECT_TRUE(c.k >= 0 && c.k < g.gw && c.j >= 0 && c.j < g.gh);
        (void)g.resolve(p, 0.3, V2(1, 1));
        (void)g.snap_free(p);
        (void)g.toward_free(V2(1, 1), p);
        EXPECT_FALSE(g.find_path(V2(1, 1), p).empty());
        EXPECT_TRUE(g.find_path(p, V2(1, 1), false, false).size() >= 1u);
    }
    SpatialHash h;
    h.setup(GroundRect{0, 0, 20, 20}, 2.0, 4);
    for (int i = 0; i < 4; ++i) h.insert(i, bad[i].x, bad[i].y);
    EXPECT_EQ(h.query(NAN, 1, 5), 0);
    EXPECT_EQ(h.query(1, 1, NAN), 0);
    EXPECT_EQ(h.query(1, 1, INF), 2);  // only the infinite entries: NaN never matches
}

// The index's cell look-up agrees with the clamped floor everywhere: negative fractions land in
// the first cell, the last cell takes everything from its start on, NaN the first.
TEST(SpatialHash, CellLookUpIsTheClampedFloor) {
    SpatialHash h;
    h.setup(GroundRect{-10, 4, 20, 20}, 2.0, 4);
    const double last = (h.w - 1) * 2.0;  // start of the last column, from the origin
    const double offsets[] = {-1e300, -INF, -2.5, -0.5, -1e-12, -0.0, 0.0, 1e-12, 1.999, 2.0 - 1e-12, 2.0,
                              7.0, last - 1e-9, last, last + 1.5, 1e300, INF, NAN};
    for (double off : offsets) {
        const double f = std::floor(off * 0.5);
        const int want = !(f >= 0.0) ? 0 : f >= h.w - 1 ? h.w - 1 : static_cast<int>(f);
        EXPECT_EQ(h.cell_x(h.x0 + off), want) << off;
        EXPECT_EQ(h.cell_z(h.z0 + off), std::min(want, h.h - 1)) << off;
    }
}

TEST(NavGrid, LinesAndSnapping) {
    NavGrid g = small_grid();
    g.add_box(10, 10, 1, 5);
    g.refresh();
    EXPECT_TRUE(g.line_free(V2(2, 2), V2(2, 18)));
    EXPECT_FALSE(g.line_free(V2(5, 10), V2(15, 10)));
    EXPECT_TRUE(g.line_free(V2(10, 10), V2(10.005, 10)));  // shorter than 0.01 m
    EXPECT_FALSE(g.line_free(V2(2, 2), V2(25, 2)));        // leaves the grid
    EXPECT_EQ(g.snap_free(V2(3, 3)), V2(3, 3));
    const V2 s = g.snap_free(V2(10, 10));
    EXPECT_FALSE(g.solid_at(s));
    EXPECT_NEAR(std::abs(s.x - 10), 1.75, 1e-9);  // the first free column beside the box
    EXPECT_EQ(g.snap_free(V2(-3, 5)), g.cell_pos(NavGrid::Cell{0, 10}));
    const V2 t = g.toward_free(V2(10, 10), V2(20, 10));
    EXPECT_FALSE(g.solid_at(t));
    EXPECT_NEAR(t.x, 11.5, 1e-9);
}

TEST(NavGrid, PathsInOpenGroundAroundAndIntoBuildings) {
    NavGrid g;
    g.setup(DEFAULT_BOUNDS);
    // Open ground: the goal alone, nothing searched or cached.
    EXPECT_EQ(g.find_path(V2(0, 0), V2(10, 10)), std::vector<V2>{V2(10, 10)});
    EXPECT_EQ(g.stat_astar, 0);

    g.add_box(0, 10, 6, 1, 0.0, true);  // a wall across the way
    const std::vector<V2> p = g.find_path(V2(0, 5), V2(0, 15));
    EXPECT_EQ(g.stat_astar, 1);
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(p.back(), V2(0, 15));
    V2 at(0, 5);
    for (V2 q : p) {
        EXPECT_TRUE(g.line_free(at, q)) << q.x << "," << q.y;
        at = q;
    }

    // Goal inside the wall: the path ends at the centre of the nearest free cell.
    const std::vector<V2> in = g.find_path(V2(0, 5), V2(0, 10.2));
    ASSERT_FALSE(in.empty());
    EXPECT_FALSE(g.solid_at(in.back()));
    EXPECT_NE(in.back(), V2(0, 10.2));
    EXPECT_NEAR(in.back().y, 11.75, 1e-9);  // first free row past the padded wall, nearer side
}

TEST(NavGrid, UnreachableGoals) {
    NavGrid g = small_grid(30, 30);
    // A closed room around (20, 20).
    g.add_box(20, 16, 4, 0.5);
    g.add_box(20, 24, 4, 0.5);
    g.add_box(16, 20, 0.5, 4);
    g.add_box(24, 20, 0.5, 4);
    EXPECT_EQ(g.find_path(V2(3, 3), V2(20, 20)), std::vector<V2>{V2(20, 20)});
    EXPECT_TRUE(g.find_path(V2(3, 3), V2(20, 20), false, true).empty());
    EXPECT_EQ(g.stat_astar, 0);  // the region labels answered
    // Wide mode keeps a partial path when the goal is near, and falls back to walking beyond 15 m.
    NavGrid w = small_grid(60, 20);
    w.add_box(30, 10, 0.5, 10);  // splits the district in two
    const std::vector<V2> near = w.find_path(V2(27, 10), V2(40, 10), true, true);
    ASSERT_FALSE(near.empty());
    EXPECT_LT(near.back().x, 30.0);
    EXPECT_TRUE(w.find_path(V2(5, 10), V2(55, 10), true, true).empty());
    EXPECT_EQ(w.find_path(V2(5, 10), V2(55, 10), true, false), std::vector<V2>{V2(55, 10)});
}

TEST(NavGrid, WideGridRingsAndWeights) {
    NavGrid g = small_grid(20, 20);
    g.add_box(10, 10, 1, 1);
    g.ensure_wide();
    // Inflated by 1.8 m: solid while the centre is strictly inside 2.8 m.
    EXPECT_FALSE(g.wide_free_at(V2(12.9, 10.25)));  // cell centre 12.75 is within 2.8 m
    EXPECT_TRUE(g.wide_free_at(V2(13.1, 10.25)));
    const auto prox = [&](double x, double z) {
        return g.near_w[static_cast<size_t>(g.cell_index(g.cell_of(V2(x, z))))];
    };
    EXPECT_EQ(prox(13.25, 10.25), 4);
    EXPECT_EQ(prox(13.75, 10.25), 3);
    EXPECT_EQ(prox(14.75, 10.25), 1);
    EXPECT_EQ(prox(15.25, 10.25), 0);
    EXPECT_FLOAT_EQ(g.wide.weight(g.cell_index(g.cell_of(V2(13.25, 10.25)))), 3.4f);
}

// Two street blocks and a courtyard walled off from the streets, on a 40 x 30 m ground.
void add_blocks(NavGrid& g) {
    g.add_box(10, 8, 5, 4, 0.0, true);
    g.add_box(30, 8, 5, 4, 0.3, true);
    g.add_box(20, 24, 8, 0.4, 0.0, true);
    g.add_box(12.4, 27, 0.4, 3, 0.0, true);
    g.add_box(27.6, 27, 0.4, 3, 0.0, true);
}

// Everything a grid change can touch, as a fresh grid with the same boxes has it.
void expect_same_grids(NavGrid& kept, NavGrid& fresh, const char* step) {
    kept.refresh();
    fresh.ensure_wide();
    ASSERT_TRUE(kept.wide_ready) << step;
    EXPECT_EQ(kept.solid, fresh.solid) << step;
    EXPECT_EQ(kept.wsolid, fresh.wsolid) << step;
    EXPECT_EQ(kept.near_w, fresh.near_w) << step;
    for (int i = 0; i < kept.gw * kept.gh; ++i) {
        ASSERT_EQ(kept.wide.weight(i), fresh.wide.weight(i)) << step << " cell " << i;
        ASSERT_EQ(kept.wide.region(i), fresh.wide.region(i)) << step << " cell " << i;
        ASSERT_EQ(kept.walk.region(i), fresh.walk.region(i)) << step << " cell " << i;
    }
    EXPECT_EQ(kept.largest_wide_region(), fresh.largest_wide_region()) << step;
    // Routes of the truck (one into the courtyard, which ends short of it) and of people
    struct Route {
        V2 a, b;
        bool wide;
    };
    for (const Route& r : {Route{V2(2, 2), V2(38, 16), true}, Route{V2(38, 2), V2(20, 27), true},
                           Route{V2(2, 16), V2(39, 1), true}, Route{V2(1, 1), V2(20, 28), false},
                           Route{V2(39, 15), V2(1, 3), false}})
        EXPECT_EQ(kept.find_path(r.a, r.b, r.wide), fresh.find_path(r.a, r.b, r.wide)) << step;
}

// The truck's grid, built ahead and kept up to date through changes of the obstacles, is the
// grid that a fresh build gives; one not kept is dropped by a change and built again.
TEST(NavGrid, TheTrucksGridKeptThroughChangesEqualsAFreshBuild) {
    NavGrid kept = small_grid(40, 30);
    add_blocks(kept);
    kept.keep_wide = true;
    kept.ensure_wide();
    struct Change {
        const char* step;
        double cx, cz, hx, hz, rot;
        bool remove;  // removes the box the earlier step added
    };
    const Change changes[] = {
        {"barrier across the street", 20, 12, 2.0, 0.3, 0.0, false},
        {"barrier lifted", 0, 0, 0, 0, 0, true},
        {"cone (thin: the truck's grid keeps)", 20, 16, 0.15, 0.15, 0.0, false},
        {"barrier at an angle", 5, 16, 1.5, 0.3, 0.7, false},
        {"barrier on the edge", 39.5, 15, 0.5, 2, 0.0, false},
        {"barrier before the courtyard", 20, 19.5, 1.0, 0.3, 0.0, false},
        {"that barrier lifted", 0, 0, 0, 0, 0, true},
        {"box off the ground", -5, -5, 1, 1, 0.0, false},
    };
    std::vector<int> ids;
    std::vector<Change> standing;
    const auto fresh_grid = [&] {
        NavGrid g = small_grid(40, 30);
        add_blocks(g);
        for (const Change& c : standing) g.add_box(c.cx, c.cz, c.hx, c.hz, c.rot);
        return g;
    };
    const auto apply = [&](const Change& c) {
        if (c.remove) {
            kept.remove_box(ids.back());
            ids.pop_back();
            standing.pop_back();
        } else {
            ids.push_back(kept.add_box(c.cx, c.cz, c.hx, c.hz, c.rot));
            standing.push_back(c);
        }
    };
    for (const Change& c : changes) {
        apply(c);
        NavGrid fresh = fresh_grid();
        expect_same_grids(kept, fresh, c.step);
    }
    // Props far apart, placed and lifted between two refreshes
    for (const Change& c : {Change{"", 3, 3, 1.0, 0.3, 0.0, false}, Change{"", 36, 27, 0.3, 1.0, 0.0, false},
                            Change{"", 0, 0, 0, 0, 0, true}, Change{"", 22, 2, 1.5, 0.3, 1.2, false}})
        apply(c);
    NavGrid apart = fresh_grid();
    expect_same_grids(kept, apart, "props far apart at once");
    // Not kept: the next change drops it, and the next wide search builds it afresh
    kept.keep_wide = false;
    apply(Change{"", 20, 12, 2.0, 0.3, 0.0, false});
    kept.refresh();
    EXPECT_FALSE(kept.wide_ready);
    NavGrid fresh = fresh_grid();
    const std::vector<V2> route = kept.find_path(V2(2, 2), V2(38, 16), true);
    EXPECT_TRUE(kept.wide_ready);
    EXPECT_EQ(route, fresh.find_path(V2(2, 2), V2(38, 16), true));
    expect_same_grids(kept, fresh, "rebuilt when needed");
}

TEST(NavGrid, WalkingCacheSharesPathsBetweenNeighbours) {
    NavGrid g;
    g.setup(DEFAULT_BOUNDS);
    g.add_box(0, 10, 6, 1, 0.0, true);
    const std::vector<V2> a = g.find_path(V2(0.1, 5.1), V2(0.1, 15.1));
    const std::vector<V2> b = g.find_path(V2(0.6, 5.4), V2(0.9, 15.6));
    EXPECT_EQ(g.stat_astar, 1);
    EXPECT_EQ(g.stat_cache_hit, 1);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(b.back(), V2(0.9, 15.6));
    for (size_t i = 0; i + 1 < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
    // Removing the wall empties the cache: the next path is straight.
    g.remove_box(1);
    g.refresh();
    EXPECT_EQ(g.find_path(V2(0.1, 5.1), V2(0.1, 15.1)), std::vector<V2>{V2(0.1, 15.1)});
}

// ------------------------------------------------------------------------- neighbour index

TEST(SpatialHash, QueriesBordersAndCapacity) {
    SpatialHash h;
    h.setup(GroundRect{0, 0, 20, 20}, 2.0, 4);
    h.insert(0, 5, 5);
    h.insert(1, 5.5, 5);
    h.insert(2, 500, -500);  // far outside: a border cell
    EXPECT_EQ(h.query(5, 5, 0), 1);
    EXPECT_EQ(h.out[0], 0);
    EXPECT_EQ(h.query(5, 5, 0.5), 2);
    EXPECT_EQ(h.query(499, -499, 2), 1);
    EXPECT_EQ(h.out[0], 2);
    // Inserting past the capacity grows every array, the result buffer included.
    for (int i = 3; i < 40; ++i) h.insert(i, 10, 10);
    EXPECT_GE(h.capacity(), 40);
    EXPECT_EQ(h.query(10, 10, 0.1), 37);
    EXPECT_LE(h.out_n, static_cast<int>(h.out.size()));
    h.clear();
    EXPECT_EQ(h.query(10, 10, 100), 0);
}

}  // namespace
}  // namespace zk
