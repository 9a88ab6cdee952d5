// Platform-core costs: the generators and the fixed-tick driver of the scene tree.
#include <benchmark/benchmark.h>

#include "engine/core/park_miller.h"
#include "engine/core/rng.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace {

using zk::engine::Node;
using zk::engine::ParkMiller;
using zk::engine::Rng;
using zk::engine::SceneTree;

void BM_ParkMillerNext(benchmark::State& state) {
    ParkMiller pm(7);
    for (auto _ : state) benchmark::DoNotOptimize(pm.next());
}
BENCHMARK(BM_ParkMillerNext);

void BM_RngRandf(benchmark::State& state) {
    Rng rng;
    rng.set_seed(42);
    for (auto _ : state) benchmark::DoNotOptimize(rng.randf());
}
BENCHMARK(BM_RngRandf);

// A node counting fixed ticks, so the driver's work is not optimised away.
class Counter : public Node {
public:
    long ticks = 0;
    void _physics_process(double) override { ++ticks; }
};

// One 1/60 s frame of a tree of N counting nodes ticking at 30 Hz.
void BM_SceneTreeFrame(benchmark::State& state) {
    SceneTree tree;
    tree.set_physics_ticks_per_second(30);
    tree.set_max_physics_steps_per_frame(4);
    for (int i = 0; i < state.range(0); ++i) tree.root()->emplace_child<Counter>()->set_physics_process(true);
    for (auto _ : state) benchmark::DoNotOptimize(tree.iterate(1.0 / 60.0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneTreeFrame)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
