// Frame cost of drawing the battle's characters: the game scene root's per-agent pass
// (interpolation, glide, easing, overlays) pushed into the stand-in renderer and its instance
// upload, at several crowd sizes. No window: the instances are filled, not drawn.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/rng.h"
#include "engine/gfx/render_world.h"
#include "sim/agent.h"
#include "sim/names.h"
#include "sim/scene/game_root.h"
#include "sim/scene/stand_in_crowd.h"

namespace {

using namespace zk;

void BM_CharacterFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::RenderWorld world;
    StandInCrowd crowd(&world);
    engine::Rng rng(7);
    std::vector<Agent> agents(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        Agent& a = agents[static_cast<size_t>(i)];
        a.police = i % 8 == 0;
        a.kind = a.police ? nm::police : (i % 2 ? nm::protester_female : nm::protester_male);
        a.rid = crowd.spawn(a.kind, engine::Json::object());
        a.prev = V2(rng.randf_range(-40, 40), rng.randf_range(-50, 50));
        a.pos = a.prev + V2(0.05, 0.03);
        a.anim = i % 3 ? nm::walk : nm::chant;
        a.cough_until = i % 5 == 0 ? 1e9 : 0.0;
    }
    double frac = 0.0;
    for (auto _ : state) {
        frac = frac > 0.9 ? 0.0 : frac + 0.1;
        for (Agent& a : agents) {
            double yaw = 0.0;
            const V2 p = GameRoot::drawn_pos(a, frac, 10.0, 0.3, &yaw);
            crowd.set_xform(a.rid, V3(p.x, 0.0, p.y), yaw);
            const auto [anim, t] = GameRoot::shown_anim(a, 10.0, frac);
            crowd.set_anim(a.rid, anim, t);
        }
        crowd.flush();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CharacterFrame)->Arg(120)->Arg(360)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
