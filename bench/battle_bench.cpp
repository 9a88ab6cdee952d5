// Tick cost of a whole battle at the largest crowd: ten minutes of stage 14's difficulty on high
// quality (140 protesters, three squads of six) under steady pressure: tear gas, smoke and a
// shield bang every 20 s and a volley every 30 s. Charges are topped up before each action so the
// pressure lasts the whole battle. Reports the p50, p99 and largest tick in microseconds (wall
// clock, and the thread's CPU clock with the number of the slowest tick), and
// how many grid searches ran and how many paths the cache served.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <time.h>

#include "engine/core/log.h"
#include "sim/battle_tally.h"
#include "sim/fixture_district.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"

namespace {

using namespace zk;

constexpr int STAGE = 14;
constexpr double SECONDS = 600.0;

// This thread's CPU time in microseconds: unlike the wall clock it leaves out the time the
// thread waited for a core, which on a loaded machine dwarfs the slowest tick.
double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void pressure(GameSim& s, long tick) {
    const bool every20 = tick % (20 * GC::TICK_HZ) == 0, every30 = tick % (30 * GC::TICK_HZ) == 0;
    if (!every20 && !every30) return;
    Squad* sq = s.squad_by_id(1);
    if (!sq) return;
    sq->c_gas = sq->c_smoke = sq->c_bang = sq->c_fire = 3;
    s.select({sq}, false);
    if (every20) {
        s.pol->auto_throw(nm::teargas);
        s.pol->auto_throw(nm::smoke);
        s.pol->shield_bang();
    }
    if (every30) s.pol->fire();
}

void BM_BattleTenMinutesMaxCrowd(benchmark::State& state) {
    engine::LogSink old = engine::set_log_sink([](std::string_view) {});
    std::vector<double> us, cpu;
    us.reserve(static_cast<size_t>(SECONDS * GC::TICK_HZ));
    cpu.reserve(us.capacity());
    uint64_t seed = 1;
    BattleTally tally;
    int searches = 0, cache_hits = 0;
    for (auto _ : state) {
        FixtureDistrict district;
        GameSim sim;
        ForceAllocation L = GC::fallback_loadout(STAGE);
        L.bang = 3;
        L.squads = 3;
        SimStage stage;
        stage.id = STAGE;
        sim.setup(&district, nullptr, stage, L, false, 0, seed++);
        sim.ops->apply_stage(L);
        sim.spawn_initial();
        const long n = static_cast<long>(SECONDS * GC::TICK_HZ);
        for (long t = 1; t <= n; ++t) {
            const auto a = std::chrono::steady_clock::now();
            const double ca = thread_cpu_us();
            sim.step(GC::DT);
            cpu.push_back(thread_cpu_us() - ca);
            const auto b = std::chrono::steady_clock::now();
            us.push_back(std::chrono::duration<double, std::micro>(b - a).count());
            pressure(sim, t);
            tally.observe(sim);
        }
        searches += sim.nav.stat_astar;
        cache_hits += sim.nav.stat_cache_hit;
        benchmark::DoNotOptimize(sim.now);
    }
    engine::set_log_sink(old);
    state.counters["p50_us"] = percentile(us, 0.50);
    state.counters["p99_us"] = percentile(us, 0.99);
    // Grid searches actually run and walking paths served from the cache, per battle.
    state.counters["astar"] = searches;
    state.counters["cache_hits"] = cache_hits;
    state.counters["peak_live"] = tally.peak_live;
    state.counters["spawned"] = tally.spawned;
    state.counters["max_us"] = us.empty() ? 0.0 : *std::max_element(us.begin(), us.end());
    // The same on the thread's CPU clock, and which tick of its battle was the slowest (from 1).
    const auto cworst = std::max_element(cpu.begin(), cpu.end());
    state.counters["cpu_p99_us"] = percentile(cpu, 0.99);
    state.counters["cpu_max_us"] = cpu.empty() ? 0.0 : *cworst;
    state.counters["cpu_max_tick"] =
        cpu.empty() ? 0.0 : static_cast<double>((cworst - cpu.begin()) % static_cast<long>(SECONDS * GC::TICK_HZ) + 1);
}
BENCHMARK(BM_BattleTenMinutesMaxCrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
