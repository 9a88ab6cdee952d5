// The crowd draw's CPU side: 220 characters pushed a transform and an animation each frame and
// the frame step (clock, table uploads, level, culls every 6 frames), with and without a camera
// that moves every frame (a cull and possibly a rebuild per frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "chars/crowd_renderer.h"
#include "engine/core/rng.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/render_world.h"
#include "engine/res/resources.h"

namespace {

using zk::CrowdRenderer;
using zk::Name;

constexpr int CROWD = 220;

// The world is declared before the renderer that takes its address, and members are destroyed in
// reverse, so the renderer goes first. Construction happens before the timed loop, so loading and
// spawning are not measured.
struct Crowd {
    zk::engine::RenderWorld world;
    zk::engine::Camera3D cam;
    CrowdRenderer r{&world};
    std::vector<int> ids;

    Crowd() {
        zk::engine::Resources::use_program_content();
        r.ensure_loaded();
        cam.look_at_from({0.0f, 18.0f, 16.0f}, {0.0f, 0.0f, 0.0f});
        r.setup(&cam);
        // One generator with a fixed seed feeds the looks one after another, so the spawn order
        // decides who gets which look and each run draws the same crowd.
        zk::engine::Rng rng(1);
        const char* kinds[] = {"police", "protester_male", "protester_female"};
        // The kinds take turns: 74 police, 73 men and 73 women out of 220.
        for (int i = 0; i < CROWD; i++) {
            const Name kind = kinds[i % 3];
            const zk::engine::Json look = i % 3 == 0 ? CrowdRenderer::police_look(zk::engine::Json::object(), rng, nullptr)
                                                     : CrowdRenderer::random_protester_look_of(kind, rng);
            ids.push_back(r.spawn(kind, look));
        }
    }
    // Spreads the crowd over rings that turn by 0.2 rad a second, so the transforms differ from
    // frame to frame. The unequal moduli vary the two radii separately: character 20 at t = 0 has
    // angle 7.4, radii 8 and 12, and stands near (3.5, 10.8).
    void push(double t) {
        static const Name walk("walk");
        for (int i = 0; i < CROWD; i++) {
            const double a = i * 0.37 + t * 0.2;
            r.set_xform(ids[i], zk::V3(std::cos(a) * (5 + i % 17), 0.0, std::sin(a) * (5 + i % 13)), a);
            r.set_anim(ids[i], walk, t);
        }
    }
};

void BM_CrowdFrameStill(benchmark::State& state) {
    Crowd c;
    double t = 0.0;
    for (auto _ : state) {
        t += 1.0 / 60.0;
        c.push(t);
        c.r.frame_step(1.0 / 60.0);
    }
    state.counters["rebuilds"] = c.r.stats()["rebuilds"].get<int>();
    state.counters["draw_calls"] = c.r.stats()["draw_calls"].get<int>();
}
BENCHMARK(BM_CrowdFrameStill);

void BM_CrowdFrameCameraMoving(benchmark::State& state) {
    Crowd c;
    double t = 0.0;
    for (auto _ : state) {
        t += 1.0 / 60.0;
        // The eye swings 6 units to either side, one full swing in about 377 frames. It moves
        // before the frame step, which therefore works with this frame's view.
        c.cam.look_at_from({float(std::sin(t)) * 6.0f, 18.0f, 16.0f}, {0.0f, 0.0f, 0.0f});
        c.push(t);
        c.r.frame_step(1.0 / 60.0);
    }
    state.counters["rebuilds"] = c.r.stats()["rebuilds"].get<int>();
    state.counters["draw_calls"] = c.r.stats()["draw_calls"].get<int>();
}
BENCHMARK(BM_CrowdFrameCameraMoving);

}  // namespace

BENCHMARK_MAIN();
