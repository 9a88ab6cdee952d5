// District generation: the layout of each district from the kit tables (the sprite pass's linear
// obstacle scan included), the headless district's contract step and the minimap image.
#include <benchmark/benchmark.h>

#include "world/city_layout.h"
#include "world/district.h"
#include "world/kit_tables.h"
#include "world/world_data.h"

namespace {

const char* const IDS[] = {"base", "emergency", "harbour"};

void BM_CityLayout(benchmark::State& state) {
    const char* id = IDS[state.range(0)];
    const zk::engine::Json& kit = zk::KitTables::info();
    const zk::engine::Json& foot = zk::KitTables::foot();
    // Both kit tables are fetched before the loop, so the cost of a first request for them stays
    // out of the figure.
    for (auto _ : state) {
        zk::CityLayout l(id, kit, foot);
        l.build();
        benchmark::DoNotOptimize(l.obstacles.data());
    }
    state.SetLabel(id);
}
BENCHMARK(BM_CityLayout)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_HeadlessDistrict(benchmark::State& state) {
    const char* id = IDS[state.range(0)];
    for (auto _ : state) {
        auto d = zk::District::make_headless(zk::StageLook{}, id);
        benchmark::DoNotOptimize(d.get());
    }
    state.SetLabel(id);
}
BENCHMARK(BM_HeadlessDistrict)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_MinimapImage(benchmark::State& state) {
    const char* id = IDS[state.range(0)];
    for (auto _ : state) {
        // Making the district is kept off the clock, so the figure is for the image alone. Each
        // iteration gets a new district, so nothing kept from an earlier call can shorten a later
        // one.
        state.PauseTiming();
        auto d = zk::District::make_headless(zk::StageLook{}, id);
        state.ResumeTiming();
        benchmark::DoNotOptimize(d->minimap_image());
    }
    state.SetLabel(id);
}
BENCHMARK(BM_MinimapImage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_WetAt(benchmark::State& state) {
    auto d = zk::District::make_headless(zk::WorldData::STAGE01_LOOK, "base");
    for (int i = 0; i < 16; ++i) d->add_wet_source(glm::dvec3(i * 2.0, 0, 0), 1.0, 14.0);
    double x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(d->wet_at(x, 3.0));
        // The query point walks past the sources, which stand at x = 0, 2 and so on up to 30, so
        // the calls do not all ask for one spot. After 82 steps of 0.37, x is 30.34 and the sweep
        // starts again at 0.
        x = x > 30 ? 0 : x + 0.37;
    }
}
BENCHMARK(BM_WetAt);

}  // namespace

BENCHMARK_MAIN();
