// Draw calls of a whole battle frame at the largest crowd: the game scene of stage 14 (140
// protesters, three squads of six) with its district, effects and HUD on the high tier (sun
// shadows in two cascades), played until the crowd is at its largest, seen from the battle
// camera over the middle of the fight, and drawn as the window draws it through the null device.
// Prints the frame's draw calls by category (characters, city chunks, props, effects, HUD views)
// and pass (the main view, each shadow cascade, off-screen pictures, the post chain, the interface).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/frame_painter.h"
#include "engine/core/log.h"
#include "engine/gfx/null_device.h"
#include "engine/gfx/renderer.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/viewport.h"
#include "hud/hud_hooks.h"
#include "services/engine_font_source.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "sim/agent.h"
#include "sim/names.h"
#include "sim/police_ctl.h"
#include "sim/squad.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/game_root.h"

namespace zk {
namespace {

using engine::DrawPass;
using engine::DrawTag;

constexpr int STAGE = 14;
constexpr double MAX_SECONDS = 900.0;  // of battle time to reach the largest crowd
constexpr int W = 1280, H = 720;

struct Battle {
    engine::NullDevice dev;
    engine::Renderer renderer{dev, engine::RenderPath::Full};
    engine::FramePainter painter{dev, renderer};
    engine::SceneTree tree;
    GameRoot* root = nullptr;
    bool ready = false;

    Battle() {
        // The services read and write the user folder: a throw-away one.
        const std::filesystem::path home = std::filesystem::temp_directory_path() / "zk_frame_draw_bench";
        std::filesystem::create_directories(home);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        engine::set_log_sink([](std::string_view) {});
        if (!engine::Resources::use_program_content()) return;
        engine::Device::set_current(&dev);
        engine::Renderer::set_current(&renderer);
        dev.set_window_size(W, H);
        install_hud_hook();
        const auto roots = engine::Resources::roots();
        Services::install(tree, std::string(), std::make_shared<EngineFontSource>(roots.empty() ? "" : roots[0]));
        engine::Viewport& vp = engine::Viewport::main();
        vp.set_root(tree.root());
        vp.set_size(glm::vec2(W, H));
        auto node = std::make_unique<GameRoot>();
        root = node.get();
        root->stage_id = STAGE;
        root->seed = 1;
        tree.set_current_scene(std::move(node));
        tree.iterate(0.0);
        // Play on (four ticks a frame) until the crowd reaches its cap: the street stays
        // outraged, so that the crowd swells, while the squads hold it back with gas, bangs and
        // volleys, their charges topped up; the stage's clock does not run out meanwhile.
        GameSim& sim = root->sim();
        sim.win_time = MAX_SECONDS * 2.0;
        for (int frame = 1; frame * 4 * GameRoot::TICK < MAX_SECONDS && !sim.over; frame++) {
            sim.outrage = std::max(sim.outrage, 200.0);
            tree.iterate(4 * GameRoot::TICK);
            if (static_cast<int>(sim.live_crowd.size()) >= sim.CROWD_MAX) break;
            if (frame % 75 == 0) hold_the_line(sim, frame % 150 == 0);
        }
        look_at_the_fight();
        for (int i = 0; i < 3; i++) frame();  // one-off pictures are drawn by now
        ready = true;
    }
    ~Battle() {
        engine::Viewport::main().set_root(nullptr);
        tree.set_current_scene(nullptr);
        engine::Renderer::set_current(nullptr);
        engine::Device::set_current(nullptr);
        set_main_tree(nullptr);
        engine::set_log_sink(nullptr);
    }

    static void hold_the_line(GameSim& sim, bool volley) {
        for (Squad* sq : sim.squads) sq->c_gas = sq->c_smoke = sq->c_bang = sq->c_fire = 3;
        sim.select_all();
        sim.pol->auto_throw(nm::teargas);
        sim.pol->shield_bang();
        if (volley) sim.pol->fire();
    }

    // The camera over the middle of everybody, at the battle's own zoom.
    void look_at_the_fight() {
        V2 sum(0.0);
        int n = 0;
        for (const Agent* a : root->sim().agents)
            if (!a->gone) {
                sum += a->pos;
                n++;
            }
        if (n > 0) root->rig()->pan_to(sum / static_cast<double>(n));
    }

    void frame() {
        tree.iterate(1.0 / 60.0);
        dev.begin_frame();
        painter.paint(engine::Viewport::main(), glm::ivec2(W, H), 1.0f, tree.time());
        dev.end_frame();
    }
};

struct Row {
    const char* name;
    DrawTag tag;
};
constexpr Row ROWS[] = {{"characters", DrawTag::Characters}, {"city chunks", DrawTag::CityChunks},
                        {"props", DrawTag::Props},           {"effects", DrawTag::Effects},
                        {"HUD views", DrawTag::Interface},   {"sky", DrawTag::Sky},
                        {"other", DrawTag::Other}};
struct Col {
    const char* name;
    DrawPass pass;
};
constexpr Col COLS[] = {{"main", DrawPass::Main},           {"cascade0", DrawPass::Cascade0},
                        {"cascade1", DrawPass::Cascade1},   {"offscreen", DrawPass::Offscreen},
                        {"post", DrawPass::Post},           {"interface", DrawPass::Interface}};

void print_table(const engine::FrameStats& s, int live, int officers) {
    std::printf("Battle frame draw calls (stage %d, %d protesters, %d officers, %dx%d)\n", STAGE, live, officers, W, H);
    std::printf("%-12s", "");
    for (const Col& c : COLS) std::printf("%10s", c.name);
    std::printf("%10s\n", "all");
    int col_sum[std::size(COLS)] = {};
    for (const Row& r : ROWS) {
        std::printf("%-12s", r.name);
        int sum = 0;
        for (size_t i = 0; i < std::size(COLS); i++) {
            const int n = s.calls_of(COLS[i].pass, r.tag);
            std::printf("%10d", n);
            sum += n;
            col_sum[i] += n;
        }
        std::printf("%10d\n", sum);
    }
    std::printf("%-12s", "all");
    for (int n : col_sum) std::printf("%10d", n);
    std::printf("%10d\n", s.draw_calls);
}

void BM_BattleFrameDrawCalls(benchmark::State& st) {
    Battle b;
    if (!b.ready) {
        st.SkipWithError("no content folder beside the program");
        return;
    }
    for (auto _ : st) b.frame();
    const engine::FrameStats& s = b.dev.last_frame();
    auto by_tag = [&](DrawTag t) {
        int n = 0;
        for (const Col& c : COLS) n += s.calls_of(c.pass, t);
        return n;
    };
    auto by_pass = [&](DrawPass p) {
        int n = 0;
        for (const Row& r : ROWS) n += s.calls_of(p, r.tag);
        return n;
    };
    st.counters["chars"] = by_tag(DrawTag::Characters);
    st.counters["city"] = by_tag(DrawTag::CityChunks);
    st.counters["props"] = by_tag(DrawTag::Props);
    st.counters["fx"] = by_tag(DrawTag::Effects);
    st.counters["hud"] = by_tag(DrawTag::Interface);
    st.counters["main"] = by_pass(DrawPass::Main);
    st.counters["casc0"] = by_pass(DrawPass::Cascade0);
    st.counters["casc1"] = by_pass(DrawPass::Cascade1);
    st.counters["frame"] = s.draw_calls;
    const GameSim& sim = b.root->sim();
    print_table(s, static_cast<int>(sim.live_crowd.size()), static_cast<int>(sim.live_police.size()));
}
BENCHMARK(BM_BattleFrameDrawCalls)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
