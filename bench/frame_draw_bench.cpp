// Draw calls of the characters in a battle frame at the largest crowd (140 protesters and 18
// officers around the rally point, seen from the battle camera) with sun shadows, drawn through
// the null device: the main pass and each shadow cascade apart.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chars/crowd_renderer.h"
#include "engine/core/rng.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/null_device.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/renderer.h"
#include "engine/res/resources.h"

namespace zk {
namespace {

constexpr int PROTESTERS = 140, OFFICERS = 18;

// Counts the draws of each pass of a frame: 0 the main pass, 1 and 2 the shadow cascades.
class PassCounter : public engine::NullDevice {
public:
    int calls[3] = {0, 0, 0};
    void begin_pass(const engine::PassDesc& p) override {
        engine::NullDevice::begin_pass(p);
        _pass = p.target != 0 && p.target == _shadow ? 1 + p.layer : 0;
    }
    engine::TargetHandle create_target(const engine::TargetDesc& d) override {
        const engine::TargetHandle t = engine::NullDevice::create_target(d);
        if (d.depth_texture && !d.has_color && d.layers == 2) _shadow = t;
        return t;
    }
    void draw(const engine::DrawCall& c) override {
        engine::NullDevice::draw(c);
        calls[std::min(_pass, 2)]++;
    }
    void reset() { calls[0] = calls[1] = calls[2] = 0; }

private:
    int _pass = 0;
    engine::TargetHandle _shadow = 0;
};

struct Frame {
    engine::RenderWorld world;
    engine::Camera3D cam;
    PassCounter dev;
    engine::Renderer renderer{dev, engine::RenderPath::Full};
    CrowdRenderer crowd{&world};

    Frame() {
        engine::Resources::use_program_content();
        cam.position = glm::vec3(0, 20.9f, 38);
        cam.basis = glm::mat3(glm::vec3(1, 0, 0), glm::normalize(glm::vec3(0, 1, -1)),
                              glm::normalize(glm::vec3(0, 1, 1)));
        cam.fov = 30.0f;
        world.sun = std::make_shared<engine::DirectionalLight>();
        world.sun->direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
        world.sun->shadows = true;
        world.sun->shadow_max_distance = 80.0f;
        crowd.ensure_loaded();
        crowd.setup(&cam);
        crowd.apply_quality(engine::Json{{"shadows", true}, {"blob_shadows", false}});
        engine::Rng rng(3);
        for (int i = 0; i < PROTESTERS + OFFICERS; i++) {
            const bool police = i < OFFICERS;
            const Name kind = police ? Name("police") : Name(i % 2 ? "protester_female" : "protester_male");
            const engine::Json look = police ? CrowdRenderer::police_look(engine::Json::object(), rng, nullptr)
                                             : CrowdRenderer::random_protester_look_of(kind, rng);
            const int id = crowd.spawn(kind, look);
            const double a = rng.randf_range(0.0, 6.2832), r = (police ? 4.0 : 12.0) * std::sqrt(rng.randf());
            crowd.set_xform(id, V3(std::cos(a) * r, 0.0, 14.0 + std::sin(a) * r), a);
            crowd.set_anim(id, Name("walk"), 0.0);
        }
    }
    void draw() {
        crowd.frame_step(1.0 / 60.0);
        dev.reset();
        dev.begin_frame();
        renderer.render(world, cam, engine::ViewDesc{0, 1280, 720});
        dev.end_frame();
    }
};

void BM_BattleFrameDrawCalls(benchmark::State& st) {
    Frame f;
    for (auto _ : st) f.draw();
    st.counters["chars_main"] = f.dev.calls[0];
    st.counters["chars_shadow0"] = f.dev.calls[1];
    st.counters["chars_shadow1"] = f.dev.calls[2];
    st.counters["frame"] = f.dev.calls[0] + f.dev.calls[1] + f.dev.calls[2];
    st.counters["groups"] = f.crowd.stats()["draw_calls"].get<int>();
}
BENCHMARK(BM_BattleFrameDrawCalls)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
