// Tick cost of a whole battle at the largest crowd: ten minutes of stage 14's difficulty on high
// quality (140 protesters, three squads of six) under steady pressure: tear gas, smoke and a
// shield bang every 20 s and a volley every 30 s. Charges are topped up before each action so the
// pressure lasts the whole battle. Reports the p50, p99 and largest tick in microseconds (wall
// clock, and the thread's CPU clock with the number of the slowest tick), and how many grid
// searches ran and how many paths the cache served.
//
// The second battle plays on stage 14's generated district, as the game does, and uses every
// operation besides: each one whenever it is ready (the road closure through the placement tool,
// across the street between the police and the crowd), the water-cannon truck called in at 30 s
// and sent somewhere new every 15 s while it stays, and the second squad making arrests. The
// sites are kept from falling so that the battle lasts the whole ten minutes. A tick is timed
// with the player's actions of that tick, as a frame of the game runs them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <time.h>

#include "engine/core/log.h"
#include "sim/battle_tally.h"
#include "sim/crowd_ctl.h"
#include "sim/fixture_district.h"
#include "sim/game_sim.h"
#include "sim/names.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"
#include "sim/scene/world_district_source.h"
#include "sim/water_cannon.h"

namespace {

using namespace zk;

constexpr int STAGE = 14;
constexpr double SECONDS = 600.0;
constexpr long TICKS = static_cast<long>(SECONDS * GC::TICK_HZ);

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

bool every(long tick, double secs) { return tick % static_cast<long>(secs * GC::TICK_HZ) == 0; }

void pressure(GameSim& s, long tick) {
    const bool every20 = every(tick, 20), every30 = every(tick, 30);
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

// A road closure across the street halfway between the police and the crowd, or nearer the
// police where that spot has no room for it.
void close_road(GameSim& s) {
    OpsCtl& ops = *s.ops;
    if (!ops.can_use(nm::road_closed) || s.live_police.empty()) return;
    const V2 pc = s.centroid(s.live_police);
    const V2 cc = s.live_crowd.empty() ? s.cro->cs_rally : s.centroid(s.live_crowd);
    ops.use_op(nm::road_closed);
    for (const double f : {0.5, 0.35, 0.2, 0.65}) {
        ops.layout_placing(pc + (cc - pc) * f);
        if (!ops.place_ok) continue;
        ops.commit_placing();
        return;
    }
    ops.cancel_placing();
}

// Every operation that is ready, the truck's summons and orders, and the arrest squad.
void every_operation(GameSim& s, long tick) {
    if (every(tick, 10)) {
        for (const OpDef& d : OpsCtl::OPS) {
            if (d.id == nm::water_cannon) continue;
            if (d.id == nm::road_closed)
                close_road(s);
            else if (s.ops->can_use(d.id))
                s.ops->use_op(d.id);
        }
    }
    if (tick == 30 * GC::TICK_HZ) s.ops->use_op(nm::water_cannon);
    // The second squad goes out to the crowd every 30 s and makes arrests there
    if (tick >= 60 * GC::TICK_HZ && every(tick, 30) && !s.live_crowd.empty()) {
        if (Squad* sq = s.squad_by_id(2); sq && s.squad_alive(sq)) {
            s.select({sq}, false);
            s.pol->set_stance(nm::arrest);
            std::vector<Agent*> units;
            const V2 at = s.centroid(sq->live_units(units));
            s.pol->move_order(at + (s.centroid(s.live_crowd) - at) * 0.8);
        }
    }
    WaterCannon& wc = *s.wc;
    if (wc.active() && !wc.leaving && wc.squad && every(tick, 15) && !s.live_police.empty()) {
        // Around the police in turn: ahead toward the crowd, to either side, behind
        static constexpr V2 OFFSETS[] = {{0.0, 9.0}, {12.0, 0.0}, {-12.0, 0.0}, {0.0, -9.0}};
        const V2 off = OFFSETS[(tick / static_cast<long>(15 * GC::TICK_HZ)) % 4];
        s.select({wc.squad}, false);
        s.pol->move_order(s.centroid(s.live_police) + off);
    }
    for (Site& site : s.sites) site.prog = std::min(site.prog, 0.9);
}

struct Figures {
    std::vector<double> us, cpu;
    BattleTally tally;
    int searches = 0, cache_hits = 0;
};

using Actions = void (*)(GameSim&, long);

void play(DistrictView& district, Actions actions, uint64_t seed, Figures& f) {
    GameSim sim;
    ForceAllocation L = GC::fallback_loadout(STAGE);
    L.bang = 3;
    L.squads = 3;
    L.waterCannon = 1;
    L.drone = 1;
    SimStage stage;
    stage.id = STAGE;
    sim.setup(&district, nullptr, stage, L, false, 0, seed);
    sim.ops->apply_stage(L);
    sim.spawn_initial();
    f.us.reserve(f.us.size() + TICKS);
    f.cpu.reserve(f.cpu.size() + TICKS);
    for (long t = 1; t <= TICKS; ++t) {
        const auto a = std::chrono::steady_clock::now();
        const double ca = thread_cpu_us();
        // The actions of the previous tick's frame, then the tick
        if (t > 1) actions(sim, t - 1);
        sim.step(GC::DT);
        const double cb = thread_cpu_us();
        const auto b = std::chrono::steady_clock::now();
        f.cpu.push_back(cb - ca);
        f.us.push_back(std::chrono::duration<double, std::micro>(b - a).count());
        f.tally.observe(sim);
    }
    f.searches += sim.nav.stat_astar;
    f.cache_hits += sim.nav.stat_cache_hit;
    benchmark::DoNotOptimize(sim.now);
}

void report(benchmark::State& state, const Figures& f) {
    state.counters["p50_us"] = percentile(f.us, 0.50);
    state.counters["p99_us"] = percentile(f.us, 0.99);
    state.counters["max_us"] = f.us.empty() ? 0.0 : *std::max_element(f.us.begin(), f.us.end());
    // Grid searches actually run and walking paths served from the cache, per battle.
    state.counters["astar"] = f.searches;
    state.counters["cache_hits"] = f.cache_hits;
    state.counters["peak_live"] = f.tally.peak_live;
    state.counters["spawned"] = f.tally.spawned;
    state.counters["arrests"] = f.tally.arrests;
    // The same on the thread's CPU clock, and which tick of its battle was the slowest (from 1).
    const auto cworst = std::max_element(f.cpu.begin(), f.cpu.end());
    state.counters["cpu_p50_us"] = percentile(f.cpu, 0.50);
    state.counters["cpu_p99_us"] = percentile(f.cpu, 0.99);
    state.counters["cpu_max_us"] = f.cpu.empty() ? 0.0 : *cworst;
    state.counters["cpu_max_tick"] = f.cpu.empty() ? 0.0 : static_cast<double>((cworst - f.cpu.begin()) % TICKS + 1);
}

void BM_BattleTenMinutesMaxCrowd(benchmark::State& state) {
    engine::LogSink old = engine::set_log_sink([](std::string_view) {});
    Figures f;
    uint64_t seed = 1;
    for (auto _ : state) {
        FixtureDistrict district;
        play(district, pressure, seed++, f);
    }
    engine::set_log_sink(old);
    report(state, f);
}
BENCHMARK(BM_BattleTenMinutesMaxCrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BattleTenMinutesEveryOperation(benchmark::State& state) {
    engine::LogSink old = engine::set_log_sink([](std::string_view) {});
    Figures f;
    uint64_t seed = 1;
    for (auto _ : state) {
        std::unique_ptr<WorldDistrictSource> district = WorldDistrictSource::for_stage(STAGE);
        play(*district, [](GameSim& s, long t) {
            pressure(s, t);
            every_operation(s, t);
        }, seed++, f);
    }
    engine::set_log_sink(old);
    report(state, f);
}
BENCHMARK(BM_BattleTenMinutesEveryOperation)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
