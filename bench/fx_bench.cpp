// Frame cost of the battle's effects on the processor: one cloud's puff update at full quality
// (190 smoke puffs), the water-cannon jet's particles at the high effect level, and the street
// fires' per-frame step after a change. No window: instances are filled, not drawn.
#include <benchmark/benchmark.h>

#include "engine/gfx/render_world.h"
#include "sim/names.h"
#include "sim/scene/fx_particles.h"
#include "sim/scene/fx_view.h"
#include "sim/scene/smoke_cloud.h"
#include "world/draw/street_fires.h"

namespace {

using namespace zk;

void BM_SmokeCloudUpdate(benchmark::State& state) {
    engine::RenderWorld world;
    auto cloud = SmokeCloud::create(nm::smoke, V3(0.0), 2, &world);
    double t = 0.5;
    for (auto _ : state) {
        t += 1.0 / 60.0;
        cloud->update(t, 1.0, V2(0.8, -0.3));
    }
    state.SetItemsProcessed(state.iterations() * cloud->count());
}
BENCHMARK(BM_SmokeCloudUpdate);

void BM_WaterJetParticles(benchmark::State& state) {
    FxParticles jet(FxView::jet_params(2), 1);
    jet.place(glm::vec3(0.0f, 3.5f, 0.0f), glm::normalize(glm::vec3(0.0f, 0.2f, 1.0f)));
    jet.set_emitting(true);
    for (int i = 0; i < 120; i++) jet.update(1.0 / 60.0);  // a full stream
    for (auto _ : state) jet.update(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * jet.alive());
}
BENCHMARK(BM_WaterJetParticles);

void BM_StreetFiresChangedFrame(benchmark::State& state) {
    engine::RenderWorld world;
    StreetFires fires(&world);
    std::vector<LayoutFire> spots;
    for (int i = 0; i < StreetFires::MAXF; i++) spots.push_back(LayoutFire{i * 6.0, 0.0, 0.3, 1.0, 0.0});
    fires.setup(spots, 2, true);
    for (auto _ : state) {
        fires.extinguish(V3(0.0), 0.8);  // steam keeps every frame dirty
        fires.update(1.0 / 60.0, nullptr, 0.0);
    }
}
BENCHMARK(BM_StreetFiresChangedFrame);

}  // namespace

BENCHMARK_MAIN();
