// The services' main-thread work: drawing a camouflage pattern at the character renderer's 512 px
// (on first request of a pattern and colour), and one frame of the audio service with its beds,
// vehicle loops and music fading (the silent output, so only the service's own work counts).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/null_backend.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/rich_label.h"
#include "services/camo_painter.h"
#include "services/sfx.h"

namespace {

const char* const PATTERNS[] = {"digital", "woodland", "splinter", "tiger", "hex", "carbon"};

void BM_PatternImage(benchmark::State& state) {
    const char* id = PATTERNS[state.range(0)];
    const glm::vec4 base = zk::engine::parse_hex_color("#1f2a40");
    for (auto _ : state) {
        zk::engine::Image img = zk::CamoPainter::draw(id, base, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(img.data().data());
    }
    state.SetLabel(id);
}
BENCHMARK(BM_PatternImage)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {128, 512}})->Unit(benchmark::kMillisecond);

// A frame with n loops, half of them fading at any time.
void BM_SfxFrame(benchmark::State& state) {
    auto server = std::make_shared<zk::engine::AudioServer>(std::make_unique<zk::engine::NullBackend>());
    zk::engine::SceneTree tree;
    zk::Sfx* sfx = tree.root()->emplace_child<zk::Sfx>(server);
    sfx->init();
    // The stand-in sounds of the build tree above the program; "name@tag" makes n loops of one file.
    zk::engine::Resources::use_program_content();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) sfx->set_loop("ui_click@" + std::to_string(i), 0.5, 1.0);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (int i = 0; i < n; i += 2) sfx->set_loop_vol(i, (frame / 30) % 2 ? 0.2 : 0.8, 1.0);
        tree.iterate(1.0 / 60.0);
    }
}
BENCHMARK(BM_SfxFrame)->Arg(0)->Arg(16)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
