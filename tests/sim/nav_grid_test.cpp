#include "sim/nav_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/rng.h"
#include "sim/grid_astar.h"
#include "sim/spatial_hash.h"

namespace zk {
namespace {

const GroundRect DEFAULT_BOUNDS{-44, -56, 88, 124};

NavGrid small_grid(double w = 20, double d = 20) {
    NavGrid g;
    g.setup(GroundRect{0, 0, w, d});
    return g;
}

// ------------------------------------------------------------------------- path finder

// Grid from text rows ('#' solid, digits weights, '.' free); row 0 is j = 0.
GridAStar grid_from(const std::vector<std::string>& rows) {
    GridAStar g;
    g.setup(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int j = 0; j < static_cast<int>(rows.size()); ++j)
        for (int k = 0; k < static_cast<int>(rows[0].size()); ++k) {
            const char c = rows[static_cast<size_t>(j)][static_cast<size_t>(k)];
            if (c == '#') g.set_solid(g.index(k, j), true);
            if (c >= '1' && c <= '9') g.set_weight(g.index(k, j), static_cast<float>(c - '0'));
        }
    g.label_regions();
    return g;
}

TEST(GridAStar, PathsCornersWeightsAndPartials) {
    std::vector<int> path;
    bool partial = false;
    {
        GridAStar g = grid_from({"....", "....", "...."});
        ASSERT_TRUE(g.search(g.index(0, 0), g.index(3, 2), path, true, &partial));
        EXPECT_FALSE(partial);
        EXPECT_EQ(path.front(), g.index(0, 0));
        EXPECT_EQ(path.back(), g.index(3, 2));
        EXPECT_EQ(path.size(), 4u);  // two diagonals and one straight step
    }
    {
        // No corner cutting: the diagonal between two solid corners is closed.
        GridAStar g = grid_from({".#", "#."});
        EXPECT_FALSE(g.search(g.index(0, 0), g.index(1, 1), path, false));
        EXPECT_FALSE(g.connected(g.index(0, 0), g.index(1, 1)));
        ASSERT_TRUE(g.search(g.index(0, 0), g.index(1, 1), path, true, &partial));
        EXPECT_TRUE(partial);
        EXPECT_EQ(path, std::vector<int>{g.index(0, 0)});
    }
    {
        // A heavy middle row is walked round when the detour is cheaper.
        GridAStar g = grid_from({".....", "9999.", "....."});
        ASSERT_TRUE(g.search(g.index(0, 0), g.index(0, 2), path, false));
        for (int c : path) EXPECT_NE(c / 5 == 1 && c % 5 < 4, true) << c;
        GridAStar cheap = grid_from({".....", "2222.", "....."});
        ASSERT_TRUE(cheap.search(cheap.index(0, 0), cheap.index(0, 2), path, false));
        EXPECT_EQ(path.size(), 3u);  // 1 x 2 + 1 x 1 beats the detour
    }
    {
        // Walled-off goal: the partial path ends at the reachable cell closest to it, ties to
        // the lower cell index.
        GridAStar g = grid_from({"...#.", "...#.", "...#."});
        ASSERT_TRUE(g.search(g.index(0, 0), g.index(4, 1), path, true, &partial));
        EXPECT_TRUE(partial);
        EXPECT_EQ(path.back(), g.index(2, 1));
        ASSERT_TRUE(g.search(g.index(0, 1), g.index(4, 3 - 3), path, true, &partial));
        EXPECT_EQ(path.back(), g.index(2, 0));
        GridAStar tie = grid_from({"..#", "..#", "..."});
        // Goal (2, 0) is solid; (1, 0) and (2, 1)... (2,1) is solid too: (1,0) and (1,1) are 1 and
        // 1.41 away; (2, 2) is 2 away.
        ASSERT_TRUE(tie.search(tie.index(0, 2), tie.index(2, 0), path, true, &partial));
        EXPECT_EQ(path.back(), tie.index(1, 0));
    }
    {
        // Solid or off-grid starts give nothing.
        GridAStar g = grid_from({"#.."});
        EXPECT_FALSE(g.search(0, 2, path, true));
        EXPECT_FALSE(g.search(-1, 2, path, true));
        EXPECT_FALSE(g.search(1, 99, path, true));
        EXPECT_TRUE(path.empty());
    }
}

// Cost of a cell path in the path finder's units, checking that every step is legal.
int64_t path_cost(const GridAStar& g, const std::vector<int>& path) {
    int64_t cost = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const int a = path[i - 1], b = path[i];
        const int dk = b % g.width() - a % g.width(), dj = b / g.width() - a / g.width();
        EXPECT_TRUE(std::abs(dk) <= 1 && std::abs(dj) <= 1 && (dk || dj)) << a << "->" << b;
        EXPECT_FALSE(g.is_solid(b));
        if (dk && dj) {
            EXPECT_FALSE(g.is_solid(a + dk));
            EXPECT_FALSE(g.is_solid(a + dj * g.width()));
        }
        cost += (dk && dj) ? GridAStar::DIAG : GridAStar::STEP;
    }
    return cost;
}

TEST(GridAStar, JumpPointsFindPathsAsShortAsThePlainSearch) {
    engine::Rng rng(99);
    for (int round = 0; round < 300; ++round) {
        const int w = 8 + rng.randi_range(0, 40), h = 8 + rng.randi_range(0, 40);
        GridAStar g;
        g.setup(w, h);
        const double density = rng.randf_range(0.05, 0.45);
        for (int i = 0; i < w * h; ++i)
            if (rng.randf() < density) g.set_solid(i, true);
        g.label_regions();
        const int a = rng.randi_range(0, w * h - 1), b = rng.randi_range(0, w * h - 1);
        if (g.is_solid(a)) continue;
        std::vector<int> fast, plain;
        bool fp = false, pp = false;
        g.use_jump_points = true;
        const bool fo = g.search(a, b, fast, true, &fp);
        g.use_jump_points = false;
        const bool po = g.search(a, b, plain, true, &pp);
        ASSERT_EQ(fo, po) << round;
        ASSERT_EQ(fp, pp) << round;
        if (!po) continue;
        EXPECT_EQ(fast.front(), a);
        EXPECT_EQ(fast.back(), plain.back()) << round;
        EXPECT_EQ(path_cost(g, fast), path_cost(g, plain)) << round;
    }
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
    // Inflated by 1.3 m: solid while the centre is strictly inside 2.3 m.
    EXPECT_FALSE(g.wide_free_at(V2(12.4, 10.25)));  // cell centre 12.25 is within 2.3 m
    EXPECT_TRUE(g.wide_free_at(V2(12.6, 10.25)));
    const auto prox = [&](double x, double z) {
        return g.near_w[static_cast<size_t>(g.cell_index(g.cell_of(V2(x, z))))];
    };
    EXPECT_EQ(prox(12.75, 10.25), 4);
    EXPECT_EQ(prox(13.25, 10.25), 3);
    EXPECT_EQ(prox(14.25, 10.25), 1);
    EXPECT_EQ(prox(14.75, 10.25), 0);
    EXPECT_FLOAT_EQ(g.wide.weight(g.cell_index(g.cell_of(V2(12.75, 10.25)))), 3.4f);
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
