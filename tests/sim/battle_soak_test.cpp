// Whole battles on the fallback district, seeded: left alone, under a scripted defence, and many
// short battles at the largest crowd with random scripted actions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "sim/auto_script.h"
#include "sim/battle_soak.h"
#include "sim/battle_tally.h"
#include "sim/crowd_ctl.h"
#include "sim/fixture_district.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"

namespace zk {
namespace {

struct WholeBattle {
    FixtureDistrict district;
    GameSim sim;
    AutoScript script;
    BattleTally tally;

    WholeBattle(int stage, uint64_t seed, const std::string& actions, int max_crowd = 220) {
        ForceAllocation L = GC::fallback_loadout(stage);
        if (!L.bang) L.bang = 3;
        SimStage st;
        st.id = stage;
        sim.setup(&district, nullptr, st, L, false, max_crowd, seed);
        sim.ops->apply_stage(L);
        sim.spawn_initial();
        script.set_text(actions);
        tally.observe(sim);
    }

    // One tick and then the frame's scripted actions, as the game scene runs them.
    void tick() {
        sim.step(GC::DT);
        script.run_due(sim);
        tally.observe(sim);
    }
};

// Quiet GAMEDEBUG lines while battles run.
struct QuietLog {
    engine::LogSink old = engine::set_log_sink([](std::string_view) {});
    ~QuietLog() { engine::set_log_sink(old); }
};

double nearest_site(const GameSim& s, V2 p) {
    double d = INF;
    for (const Site& site : s.sites)
        if (!site.off) d = std::min(d, distance(site.p, p));
    return d;
}

void expect_consistent_result(const GameSim& s) {
    const BattleResult r = s.result();
    int kept = 0;
    bool lost = false;
    for (const Site& site : s.sites) {
        kept += site.lost ? 0 : 1;
        lost = lost || (site.lost && !site.off);
    }
    EXPECT_TRUE(s.over);
    EXPECT_EQ(r.sites, kept);
    EXPECT_EQ(r.hold, s.won ? 1 : 0);
    EXPECT_TRUE(s.won || lost);
    if (s.won) {
        EXPECT_GE(s.now - s.t0, s.win_time);
    }
}

// Left alone, the crowd grows, marches on the nearest site and takes it (it never turns angry
// enough to arm while it stands in contact with the police), or the time runs out.
TEST(WholeBattle, StageOneLeftAloneGrowsMarchesAndEndsByTheRules) {
    QuietLog quiet;
    WholeBattle b(1, 2024, "");
    const double start_gap = nearest_site(b.sim, b.sim.cro->cs_rally);
    double closest = start_gap;
    while (b.sim.now < 300.0 && !b.sim.over) {
        b.tick();
        closest = std::min(closest, nearest_site(b.sim, b.sim.cro->cs_rally));
    }
    expect_consistent_result(b.sim);
    if (b.sim.won) {
        EXPECT_LT(b.sim.now, b.sim.win_time + 0.3);
    }
    EXPECT_GT(b.tally.spawned, 24);
    EXPECT_GT(b.tally.peak_live, 24);
    EXPECT_LT(closest, start_gap - 3.0);
}

TEST(WholeBattle, ScriptedDefenceScattersTheCrowd) {
    QuietLog quiet;
    WholeBattle b(1, 77, "20:teargas,40:bang,60:teargas,90:fire");
    double most_fear = 0;
    while (b.sim.now < 120.0) {
        b.tick();
        most_fear = std::max(most_fear, b.sim.fear);
    }
    EXPECT_GE(b.tally.clouds, 2);
    EXPECT_GT(b.tally.fled, 10);
    EXPECT_GT(b.tally.left, 0);
    EXPECT_GT(most_fear, 10.0);
    EXPECT_TRUE(b.script.empty());
}

// Many short battles at the largest crowd with random scripted actions (the full count runs in
// bench/battle_soak).
TEST(WholeBattle, ShortBattlesAtTheLargestCrowdStaySound) {
    QuietLog quiet;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        const SoakResult r = BattleSoak::run(seed, 120.0);
        EXPECT_FALSE(r.nan) << seed << " " << r.actions;
        EXPECT_EQ(r.walled, 0) << seed << " " << r.actions;
        EXPECT_TRUE(r.moods_finite) << seed;
    }
}

}  // namespace
}  // namespace zk
