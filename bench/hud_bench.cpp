// Cost of the battle HUD's per-frame work over a generated district with its full crowd: the
// controller's frame step, one redraw of the top bar and one of the minimap into a canvas.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/gfx/canvas.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/viewport.h"
#include "hud/game_hud.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"
#include "sim/scene/world_district_source.h"

namespace {

using namespace zk;

// A camera looking straight down at the district's centre.
struct TopDown : HudCamera {
    bool behind(const V3&) const override { return false; }
    // Ten pixels to a world unit around the middle of a 1240 by 700 view, height ignored. Screen y
    // grows downwards, so z is flipped: (5, 0, -3) lands on (670, 380). The inverse in ground()
    // must use the same numbers, and turns that pixel back into x = 5, z = -3.
    glm::vec2 project(const V3& p) const override { return {620.0f + 10.0f * float(p.x), 350.0f - 10.0f * float(p.z)}; }
    V2 target() const override { return V2(0.0); }
    std::pair<V2, V2> basis_xz() const override { return {V2(1, 0), V2(0, 1)}; }
    V3 ground(glm::vec2 s) const override { return V3((s.x - 620.0f) / 10.0f, 0.0, (350.0f - s.y) / 10.0f); }
    // Requests to move the view are ignored, so the picture stays the same throughout a run.
    void pan_to(V2) override {}
    // Has to match the viewport size set in Field and twice the centre used by project().
    glm::vec2 view_size() const override { return {1240, 700}; }
};

// A battle already under way with a HUD attached. The HUD gets plain pointers to the simulation
// and the district, so both are declared before the tree that holds it and outlive it.
struct Field {
    std::unique_ptr<WorldDistrictSource> district = WorldDistrictSource::for_stage(2);
    GameSim sim;
    engine::SceneTree tree;
    GameHud* hud = nullptr;
    engine::Canvas canvas;
    Field() {
        SimStage st;
        st.id = 2;
        ForceAllocation L = GC::fallback_loadout(2);
        sim.setup(district.get(), nullptr, st, L, false, 0, 3);
        sim.ops->apply_stage(L);
        sim.spawn_initial();
        // 1800 ticks are played before the HUD exists, so that the crowd has time to gather. The
        // benchmarks never step the simulation again, so their iterations all work on the same
        // moment of the battle.
        for (int i = 0; i < 30 * 60; ++i) sim.step(GC::DT);
        auto* vp = tree.root()->emplace_child<engine::Viewport>();
        vp->set_size({1240, 700});
        hud = vp->emplace_child<GameHud>();
        // The HUD takes ownership of the camera, which is in place before setup and the first
        // refresh.
        hud->set_camera(std::make_unique<TopDown>());
        hud->setup(&sim, nullptr, nullptr, district.get());
        hud->refresh();
    }
};

void BM_HudFrame(benchmark::State& state) {
    Field f;
    for (auto _ : state) f.hud->update(1.0 / 60.0);
    state.counters["crowd"] = static_cast<double>(f.sim.live_crowd.size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

void BM_TopBarDraw(benchmark::State& state) {
    Field f;
    for (auto _ : state) {
        // The canvas is begun anew for each redraw, so the time covers one complete drawing from
        // an empty start. Calling draw_self directly leaves the tree's own frame work out of it.
        f.canvas.begin({1240, 92});
        f.hud->top->draw_self(f.canvas);
        benchmark::DoNotOptimize(f.canvas.vertices().size());
    }
}
BENCHMARK(BM_TopBarDraw)->Unit(benchmark::kMicrosecond);

void BM_MinimapDraw(benchmark::State& state) {
    Field f;
    for (auto _ : state) {
        f.canvas.begin({246, 246});
        f.hud->minimap->draw_self(f.canvas);
        benchmark::DoNotOptimize(f.canvas.vertices().size());
    }
    // Taken from the last redraw, as a check on how many protesters the measured drawing really
    // contained.
    state.counters["protesters"] = f.hud->minimap->drawn_protesters;
}
BENCHMARK(BM_MinimapDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
