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

// Makes each cell solid with the given chance; cells, when given, records them.
void scatter_solid(GridAStar& g, engine::Rng& rng, double density, std::vector<uint8_t>* cells = nullptr) {
    const int n = g.width() * g.height();
    if (cells) cells->assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        if (rng.randf() < density) {
            g.set_solid(i, true);
            if (cells) (*cells)[static_cast<size_t>(i)] = 1;
        }
}

TEST(GridAStar, JumpPointsFindPathsAsShortAsThePlainSearch) {
    engine::Rng rng(99);
    for (int round = 0; round < 300; ++round) {
        const int w = 8 + rng.randi_range(0, 40), h = 8 + rng.randi_range(0, 40);
        GridAStar g;
        g.setup(w, h);
        scatter_solid(g, rng, rng.randf_range(0.05, 0.45));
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

// Region labels by a flood fill from cell 0 upward (diagonals only past two free sides): the
// numbering the labels must have.
std::vector<int> flood_labels(const GridAStar& g) {
    const int w = g.width(), n = w * g.height();
    std::vector<int> label(static_cast<size_t>(n), -1);
    int next = 0;
    for (int s = 0; s < n; ++s) {
        if (g.is_solid(s) || label[static_cast<size_t>(s)] >= 0) continue;
        std::vector<int> todo{s};
        label[static_cast<size_t>(s)] = next;
        while (!todo.empty()) {
            const int c = todo.back();
            todo.pop_back();
            for (int dj = -1; dj <= 1; ++dj)
                for (int dk = -1; dk <= 1; ++dk) {
                    const int k = c % w + dk, j = c / w + dj;
                    if (k < 0 || j < 0 || k >= w || j >= g.height() || g.is_solid(g.index(k, j))) continue;
                    if (dk && dj && (g.is_solid(g.index(k, c / w)) || g.is_solid(g.index(c % w, j)))) continue;
                    if (label[static_cast<size_t>(g.index(k, j))] >= 0) continue;
                    label[static_cast<size_t>(g.index(k, j))] = next;
                    todo.push_back(g.index(k, j));
                }
        }
        ++next;
    }
    return label;
}

// Labels and jump tables kept up to date through changes of a few cells are those of a grid
// built afresh with the same cells: the same labels, the same largest region, the same paths.
TEST(GridAStar, TablesKeptThroughChangesEqualAFreshBuild) {
    engine::Rng rng(7);
    for (int round = 0; round < 120; ++round) {
        const int w = 1 + rng.randi_range(0, 39), h = 1 + rng.randi_range(0, 39);
        GridAStar kept;
        kept.setup(w, h);
        std::vector<uint8_t> cells;
        scatter_solid(kept, rng, rng.randf_range(0.0, 0.5), &cells);
        kept.prepare();
        for (int change = 0; change < 4; ++change) {
            // One to three patches of up to 4 x 4 cells set or cleared at random, as props placed
            // or lifted here and there
            for (int patch = rng.randi_range(1, 3); patch > 0; --patch) {
                const int k0 = rng.randi_range(0, w - 1), j0 = rng.randi_range(0, h - 1);
                const int k1 = std::min(w, k0 + 1 + rng.randi_range(0, 3));
                const int j1 = std::min(h, j0 + 1 + rng.randi_range(0, 3));
                for (int j = j0; j < j1; ++j)
                    for (int k = k0; k < k1; ++k) {
                        cells[static_cast<size_t>(j * w + k)] = rng.randf() < 0.6 ? 1 : 0;
                        kept.set_solid(j * w + k, cells[static_cast<size_t>(j * w + k)] != 0);
                    }
            }
            kept.prepare();
            GridAStar fresh;
            fresh.setup(w, h);
            for (int i = 0; i < w * h; ++i) fresh.set_solid(i, cells[static_cast<size_t>(i)] != 0);
            fresh.prepare();
            const std::vector<int> want = flood_labels(fresh);
            for (int i = 0; i < w * h; ++i) {
                ASSERT_EQ(kept.region(i), want[static_cast<size_t>(i)]) << round << " cell " << i;
                ASSERT_EQ(fresh.region(i), want[static_cast<size_t>(i)]) << round << " cell " << i;
            }
            EXPECT_EQ(kept.largest_region(), fresh.largest_region()) << round;
            for (int q = 0; q < 6; ++q) {
                const int a = rng.randi_range(0, w * h - 1), b = rng.randi_range(0, w * h - 1);
                std::vector<int> pk, pf;
                bool partial_k = false, partial_f = false;
                EXPECT_EQ(kept.search(a, b, pk, true, &partial_k), fresh.search(a, b, pf, true, &partial_f));
                EXPECT_EQ(pk, pf) << round << ": " << a << " -> " << b;
                EXPECT_EQ(partial_k, partial_f);
            }
        }
    }
    // Every cell solid: no region at all
    GridAStar full = grid_from({"##", "##"});
    EXPECT_EQ(full.largest_region(), -1);
    // Two regions of three cells: the lower label wins the tie
    GridAStar tie = grid_from({"...#..."});
    EXPECT_EQ(tie.largest_region(), 0);
}

// With the labels known, a search toward an unreachable goal stops at the reachable cell
// closest to it; the path is the one the search that closes the whole region finds, on weighted
// grids too. Without a partial answer it gives up at once.
TEST(GridAStar, UnreachableGoalsEndWhereTheWholeSearchEnds) {
    engine::Rng rng(31);
    int partials = 0;
    for (int round = 0; round < 300; ++round) {
        const int w = 6 + rng.randi_range(0, 34), h = 6 + rng.randi_range(0, 34);
        GridAStar labelled, unlabelled;
        labelled.setup(w, h);
        unlabelled.setup(w, h);
        const double density = rng.randf_range(0.1, 0.5);
        for (int i = 0; i < w * h; ++i) {
            const bool solid = rng.randf() < density;
            const float weight =
                rng.randf() < 0.3 ? 1.0f + 0.6f * static_cast<float>(rng.randi_range(1, 4)) : 1.0f;
            for (GridAStar* g : {&labelled, &unlabelled}) {
                g->set_solid(i, solid);
                g->set_weight(i, weight);
            }
        }
        labelled.label_regions();
        const int a = rng.randi_range(0, w * h - 1), b = rng.randi_range(0, w * h - 1);
        if (labelled.is_solid(a) || labelled.connected(a, b)) continue;
        ++partials;
        std::vector<int> fast, whole;
        bool fp = false, wp = false;
        ASSERT_TRUE(labelled.search(a, b, fast, true, &fp));
        ASSERT_TRUE(unlabelled.search(a, b, whole, true, &wp));
        EXPECT_TRUE(fp);
        EXPECT_TRUE(wp);
        EXPECT_EQ(fast, whole) << round << ": " << a << " -> " << b;
        EXPECT_FALSE(labelled.search(a, b, fast, false));
        EXPECT_TRUE(fast.empty());
    }
    EXPECT_GT(partials, 50);  // the grids above do give unreachable goals
}

}  // namespace
}  // namespace zk::engine
