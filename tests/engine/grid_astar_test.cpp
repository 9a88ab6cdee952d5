#include "engine/core/grid_astar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/rng.h"

namespace zk::engine {
namespace {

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
        // A solid goal ringed by four cells at the same distance: the lowest index wins.
        GridAStar tie = grid_from({"...", ".#.", "..."});
        ASSERT_TRUE(tie.search(tie.index(2, 2), tie.index(1, 1), path, true, &partial));
        EXPECT_TRUE(partial);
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

// Tables built ahead of the first search are dropped by a later change: a wall raised after
// prepare() is walked around, not through.
TEST(GridAStar, PreparedTablesFollowLaterChanges) {
    GridAStar g = grid_from({
        ".........",
        ".........",
        ".........",
    });
    g.prepare();
    std::vector<int> path;
    ASSERT_TRUE(g.search(g.index(0, 1), g.index(8, 1), path, false));
    EXPECT_EQ(path.size(), 9u);
    for (int j = 0; j < 2; ++j) g.set_solid(g.index(4, j), true);
    g.prepare();
    ASSERT_TRUE(g.search(g.index(0, 1), g.index(8, 1), path, false));
    for (int c : path) EXPECT_FALSE(g.is_solid(c)) << c;
    EXPECT_EQ(path_cost(g, path), 6 * GridAStar::STEP + 2 * GridAStar::DIAG);
}

}  // namespace
}  // namespace zk::engine
