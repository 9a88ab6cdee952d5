// Battle model costs: one tick of the whole battle on the fallback district at the stage's crowd
// cap and at four times it, and grid path searches on a district-sized grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "sim/crowd_ctl.h"
#include "sim/fixture_district.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "engine/core/grid_astar.h"

namespace {

using zk::GameSim;
using zk::GC;
using zk::V2;

// A battle whose crowd is filled to its cap (times crowd_mul) within `radius` metres of the
// rally point, then run for two seconds so every controller has settled into its routine.
struct FullBattle {
    zk::FixtureDistrict district;
    GameSim sim;
    FullBattle(int stage, int crowd_mul, double radius = 10.0) {
        zk::SimStage st;
        st.id = stage;
        zk::ForceAllocation L = GC::fallback_loadout(stage);
        sim.setup(&district, nullptr, st, L, false, 0, 12345);
        sim.CROWD_MAX *= crowd_mul;
        sim.spawn_initial();
        const int want = sim.CROWD_MAX;
        for (int i = static_cast<int>(sim.crowd.size()); i < want; ++i) {
            const double a = sim.rng.randf_range(0.0, zk::TAU);
            const double r = radius * std::sqrt(sim.rng.randf());
            const V2 p = sim.nav.snap_free(V2(std::cos(a) * r, 14.0 + std::sin(a) * r));
            zk::Agent* c = sim.spawn_agent(false, p, zk::yaw_to(p, V2(0.0, 0.0)));
            sim.cro->init_protester(c, false);
        }
        for (int i = 0; i < 60; ++i) sim.step(GC::DT);
    }
};

void BM_StepStageCrowd(benchmark::State& state) {
    FullBattle b(static_cast<int>(state.range(0)), 1);
    for (auto _ : state) b.sim.step(GC::DT);
    state.counters["crowd"] = static_cast<double>(b.sim.crowd.size());
    state.counters["agents"] = static_cast<double>(b.sim.agents.size());
}
// A fixed 100 s of battle after the fill, so the measure is of a crowd at its cap, not of a
// battle long over.
BENCHMARK(BM_StepStageCrowd)->Arg(1)->Arg(14)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_StepFourTimesCrowd(benchmark::State& state) {
    FullBattle b(static_cast<int>(state.range(0)), 4);
    for (auto _ : state) b.sim.step(GC::DT);
    state.counters["crowd"] = static_cast<double>(b.sim.crowd.size());
    state.counters["agents"] = static_cast<double>(b.sim.agents.size());
}
BENCHMARK(BM_StepFourTimesCrowd)->Arg(1)->Arg(14)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Mean number of other standing bodies closer than the separation distance, per standing body:
// the pushes each body takes part in grow with it, so a packed crowd costs more per body.
double overlapping_neighbours(const GameSim& sim) {
    std::vector<V2> p;
    for (const zk::Agent* a : sim.agents)
        if (a->standing()) p.push_back(a->pos);
    long pairs = 0;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            if (zk::distance_sq(p[i], p[j]) < GC::SEP_D * GC::SEP_D) ++pairs;
    return p.empty() ? 0.0 : 2.0 * static_cast<double>(pairs) / static_cast<double>(p.size());
}

// Tick cost of stage 14 at 1x, 4x and 16x its crowd cap. Argument 0: constant density (the
// fill radius grows with the square root of the crowd); 1: packed (every crowd in the same 10 m).
// Separation runs on even ticks only, so a tick is measured as half of an even and odd pair: the
// median of 300 pairs after the two settling seconds. The sizes take turns over three rounds and
// each keeps its best median, so a busy machine in one round does not skew the ratios. Prints
// each figure, the ratios 4x/1x and 16x/1x (linear cost gives 4 and 16) and, as nearN, the
// overlapping neighbours per body midway through the measure.
void BM_CrowdScaling(benchmark::State& state) {
    const bool packed = state.range(0) != 0;
    constexpr int MULS[3] = {1, 4, 16};
    constexpr int ROUNDS = 3, PAIRS = 300;
    double best[3] = {1e30, 1e30, 1e30}, near[3] = {0.0, 0.0, 0.0};
    for (auto _ : state) {
        for (int round = 0; round < ROUNDS; ++round)
            for (int m = 0; m < 3; ++m) {
                FullBattle b(14, MULS[m], packed ? 10.0 : 10.0 * std::sqrt(static_cast<double>(MULS[m])));
                std::vector<double> us;
                us.reserve(PAIRS);
                for (int t = 0; t < PAIRS; ++t) {
                    if (round == 0 && t == PAIRS / 2) near[m] = overlapping_neighbours(b.sim);
                    const auto a = std::chrono::steady_clock::now();
                    b.sim.step(GC::DT);
                    b.sim.step(GC::DT);
                    const auto e = std::chrono::steady_clock::now();
                    us.push_back(0.5 * std::chrono::duration<double, std::micro>(e - a).count());
                }
                std::nth_element(us.begin(), us.begin() + PAIRS / 2, us.end());
                best[m] = std::min(best[m], us[PAIRS / 2]);
            }
    }
    state.counters["x1_us"] = best[0];
    state.counters["x4_us"] = best[1];
    state.counters["x16_us"] = best[2];
    state.counters["r4"] = best[1] / best[0];
    state.counters["r16"] = best[2] / best[0];
    state.counters["near1"] = near[0];
    state.counters["near4"] = near[1];
    state.counters["near16"] = near[2];
}
BENCHMARK(BM_CrowdScaling)->ArgName("packed")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// 232 x 248 cells: a 116 m x 124 m district at 0.5 m cells.
constexpr int GW = 232, GH = 248;

// Argument 0: the plain search, 1: jump points (the walking grid's way).
void search_loop(benchmark::State& state, zk::engine::GridAStar& g, int from, int to) {
    g.label_regions();
    g.use_jump_points = state.range(0) != 0;
    std::vector<int> path;
    for (auto _ : state) {
        g.search(from, to, path, true);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["cells"] = static_cast<double>(path.size());
}

void BM_AStarOpen(benchmark::State& state) {
    zk::engine::GridAStar g;
    g.setup(GW, GH);
    search_loop(state, g, g.index(2, 2), g.index(GW - 3, GH - 3));
}
BENCHMARK(BM_AStarOpen)->ArgName("jump")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// City blocks with streets between them: a long path across the whole grid.
void BM_AStarLongCity(benchmark::State& state) {
    zk::engine::GridAStar g;
    g.setup(GW, GH);
    for (int j = 0; j < GH; ++j)
        for (int k = 0; k < GW; ++k) {
            const bool street = (k % 40) < 12 || (j % 44) < 12;
            if (!street) g.set_solid(g.index(k, j), true);
        }
    search_loop(state, g, g.index(4, 4), g.index(205, 225));
}
BENCHMARK(BM_AStarLongCity)->ArgName("jump")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Serpentine walls: the path has to sweep the whole grid back and forth.
void BM_AStarLongSerpentine(benchmark::State& state) {
    zk::engine::GridAStar g;
    g.setup(GW, GH);
    for (int j = 8; j < GH; j += 16)
        for (int k = 0; k < GW; ++k) {
            const bool gap = ((j / 16) % 2 == 0) ? k >= GW - 6 : k < 6;
            if (!gap) g.set_solid(g.index(k, j), true);
        }
    search_loop(state, g, g.index(2, 2), g.index(GW - 3, GH - 3));
}
BENCHMARK(BM_AStarLongSerpentine)->ArgName("jump")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
