// The post chain's frame cost on the processor: the passes of ambient occlusion, glow (a bright
// pass, four halvings, four steps back up) and the final pass, issued to the null device at the
// size of a phone and a desktop picture, against the final pass alone.
#include <benchmark/benchmark.h>

#include "engine/gfx/null_device.h"
#include "engine/gfx/post_chain.h"

namespace zk {
namespace {

void BM_PostChain(benchmark::State& st) {
    engine::NullDevice dev;
    engine::PostChain chain(dev, true);
    engine::Environment env;
    const bool all = st.range(0) != 0;
    env.glow.enabled = env.adjust.enabled = env.ssao.enabled = all;
    engine::PostChain::Input in;
    in.scene = 1;
    in.depth = 2;
    in.w = static_cast<int>(st.range(1));
    in.h = in.w * 9 / 16;
    engine::PassDesc out;
    for (auto _ : st) {
        chain.run(in, out, &env, 1);
        benchmark::DoNotOptimize(chain.last_passes());
        dev.begin_frame();
    }
    st.SetLabel(std::string(all ? "glow, occlusion, adjustment" : "final pass only") + ", " +
                std::to_string(chain.last_passes()) + " passes");
}
BENCHMARK(BM_PostChain)->ArgsProduct({{0, 1}, {960, 1920}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zk

BENCHMARK_MAIN();
