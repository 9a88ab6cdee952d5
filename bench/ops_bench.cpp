// Cost of the water-cannon truck's summons on a generated district: the entry candidates and
// their strict wide searches, in the tick that calls the operation (the wide grid is built during
// the battle's set-up when the allocation has a truck).
#include <benchmark/benchmark.h>

#include <memory>

#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"
#include "sim/scene/world_district_source.h"
#include "sim/water_cannon.h"

namespace {

using namespace zk;

struct Field {
    std::unique_ptr<WorldDistrictSource> district;
    GameSim sim;
    explicit Field(int stage) : district(WorldDistrictSource::for_stage(stage)) {
        SimStage st;
        st.id = stage;
        ForceAllocation L = GC::fallback_loadout(stage);
        L.waterCannon = 1;
        sim.setup(district.get(), nullptr, st, L, false, 0, 3);
        sim.ops->apply_stage(L);
        sim.spawn_initial();
        for (int i = 0; i < 60; ++i) sim.step(GC::DT);
    }
};

// The summons alone
void BM_TruckSummons(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Field>(stage);
        state.ResumeTiming();
        benchmark::DoNotOptimize(f->sim.ops->use_op(nm::water_cannon));
        state.PauseTiming();
        state.counters["astar"] = f->sim.nav.stat_astar;
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TruckSummons)->Arg(3)->Arg(2)->Arg(13)->Unit(benchmark::kMillisecond);

// A whole tick while the truck drives in
void BM_TruckDrivingTick(benchmark::State& state) {
    Field f(3);
    f.sim.ops->use_op(nm::water_cannon);
    for (auto _ : state) f.sim.step(GC::DT);
}
BENCHMARK(BM_TruckDrivingTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
