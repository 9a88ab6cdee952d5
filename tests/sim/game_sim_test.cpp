/*
 * Checks the battle sim from setup to the end of a stage: crowd limits, spawn layout, timers,
 * removal, site capture, selection, body separation and a repeatable whole battle. Tests that need
 * a populated battle go through Battle, which sets the sim up on a fixture district, spawns
 * everyone and advances in ticks of 1/30 s. SiteBattle and BodyBattle first move or disable the
 * agents and then call single steps directly. There the order matters: separation has to run
 * before sites_step, because it indexes the positions that the capture count reads. SlotRenderer
 * stands in for the display and records what it is told.
 */
#include "sim/game_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/char_renderer.h"
#include "sim/fixture_district.h"
#include "sim/gc.h"
#include "sim/names.h"

namespace zk {
namespace {

// Renderer that hands out slots and records what the sim tells it.
struct SlotRenderer : CharRenderer {
    int next = 0;
    std::vector<int> despawned;
    std::vector<std::pair<Name, Name>> items;
    engine::Json protester_look = engine::Json::object();
    engine::Json police_look(const engine::Json&, engine::Rng&) override { return engine::Json::object(); }
    engine::Json random_protester_look(Name, engine::Rng&) override { return protester_look; }
    int spawn(Name, const engine::Json&) override { return next++; }
    void despawn(int slot) override { despawned.push_back(slot); }
    void set_item(int, Name slot, Name option) override { items.emplace_back(slot, option); }
};

struct Battle {
    // The sim is given the district's address; declared first, the district is destroyed after the
    // sim.
    FixtureDistrict district;
    GameSim sim;
    // With spawn false the sim is set up but empty and does not advance. The 0 passed before the
    // seed sets no device limit on the crowd.
    explicit Battle(int stage = 3, uint64_t seed = 7, CharRenderer* r = nullptr, bool spawn = true) {
        SimStage st;
        st.id = stage;
        sim.setup(&district, r, st, GC::fallback_loadout(stage), false, 0, seed);
        if (spawn) sim.spawn_initial();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) sim.step(GC::DT);
    }
};

TEST(GameSimSpawn, AgentsStartTheirFirstAnimationOutOfStep) {
    Battle b;
    std::vector<double> idle;
    for (const Agent* a : b.sim.agents)
        if (a->anim == nm::idle) idle.push_back(a->at);
    ASSERT_GE(idle.size(), 6u);
    for (double t : idle) {
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 3.0);
    }
    std::sort(idle.begin(), idle.end());
    EXPECT_GT(idle.back() - idle.front(), 0.5);
}

TEST(GameSimSetup, CrowdCapFollowsQualityHardnessAndDevice) {
    struct Case {
        double hard;
        bool low;
        int device;
        int base, max;
    };
    // The numbers fit a base of 24 x hard and a maximum of 100 + 50 x (hard - 1), both rounded. At
    // 1.88 that gives 45.12, so 45, and 144, which is held to 140; low quality holds it to 100 and
    // a device limit of 120 to 120.
    const Case cases[] = {
        {1.0, false, 0, 24, 100},  {1.0, true, 0, 24, 100},   {1.88, true, 0, 45, 100},
        {1.88, false, 0, 45, 140}, {1.88, false, 120, 45, 120}, {1.5, false, 0, 36, 125},
        {1.48, false, 0, 36, 124},  // 35.52 and 124 exactly
        {1.0625, false, 0, 26, 103},  // 25.5 and 103.125: halves away from zero
    };
    for (const Case& c : cases) {
        FixtureDistrict d;
        GameSim sim;
        ForceAllocation L = GC::fallback_loadout(3);
        L.hard = c.hard;
        sim.setup(&d, nullptr, SimStage{}, L, c.low, c.device, 1);
        EXPECT_EQ(sim.CROWD_BASE, c.base) << c.hard;
        EXPECT_EQ(sim.CROWD_MAX, c.max) << c.hard << " " << c.low << " " << c.device;
    }
}

TEST(GameSimSetup, SpawnPointsFallBackFromLoadoutToDistrictToDefaults) {
    FixtureDistrict d;
    // The middle value is height and is dropped: (5, 1, 6) becomes the ground point (5, 6).
    d._spawns = {V3(5, 1, 6)};
    ForceAllocation L = GC::fallback_loadout(3);
    // A list that is present but empty counts as no list, so the district's points are used.
    L.spawns = std::vector<V2>{};
    GameSim a;
    a.setup(&d, nullptr, SimStage{}, L, false, 0, 1);
    ASSERT_EQ(a.spawns.size(), 1u);
    EXPECT_EQ(a.spawns[0], V2(5, 6));

    d._spawns.clear();
    GameSim b;
    b.setup(&d, nullptr, SimStage{}, L, false, 0, 1);
    ASSERT_EQ(b.spawns.size(), GC::DEFAULT_SPAWNS.size());
    EXPECT_EQ(b.spawns[0], V2(0, 58));

    L.spawns = std::vector<V2>{V2(1, 2), V2(3, 4)};
    GameSim c;
    c.setup(&d, nullptr, SimStage{}, L, false, 0, 1);
    EXPECT_EQ(c.spawns, (std::vector<V2>{V2(1, 2), V2(3, 4)}));
}

TEST(GameSimSetup, RectanglesWeatherAndSites) {
    FixtureDistrict d;
    d._sites.resize(2);  // a district with two sites: the third is off
    SimStage st;
    st.weather = "rain";
    ForceAllocation L = GC::fallback_loadout(3);
    L.siteNames = std::vector<std::optional<std::string>>{std::nullopt, std::string("میدان")};
    GameSim sim;
    sim.setup(&d, nullptr, st, L, false, 0, 1);
    EXPECT_DOUBLE_EQ(sim.cam_rect.x, -52.0);
    EXPECT_DOUBLE_EQ(sim.cam_rect.d, 140.0);
    EXPECT_DOUBLE_EQ(sim.rally_rect.x, -42.0);
    EXPECT_DOUBLE_EQ(sim.rally_rect.w, 84.0);
    EXPECT_TRUE(sim.rain);
    EXPECT_EQ(sim.rain_kind, Name("drizzle"));
    ASSERT_EQ(sim.sites.size(), 3u);
    EXPECT_EQ(sim.sites[0].name, GC::OBJECTIVES[0].name);
    EXPECT_EQ(sim.sites[1].name, "میدان");
    EXPECT_FALSE(sim.sites[1].off);
    EXPECT_TRUE(sim.sites[2].off);
    // An unused site is marked lost as well as off, which keeps it out of the number of sites held
    // in the result.
    EXPECT_TRUE(sim.sites[2].lost);
    EXPECT_EQ(sim.sites[2].p, V2(GC::OBJECTIVES[2].x, GC::OBJECTIVES[2].z));
    EXPECT_DOUBLE_EQ(sim.win_time, 8 * 60.0);
    // Reinforcement points fall back to three free cells near the south edge.
    ASSERT_EQ(sim.reinforce_pts.size(), 3u);
    EXPECT_NEAR(sim.reinforce_pts[0].y, -46.0, 0.5);
}

TEST(GameSimSetup, PolygonBecomesOneRotatedBox) {
    FixtureDistrict d;
    d._obstacles.clear();
    // A 4 x 2 rectangle turned by 30 degrees around (10, 20), listed from its first edge.
    const double th = PI / 6;
    std::vector<V2> poly;
    // The corners are listed along the 4 m edge first, and that edge gives the box its first axis,
    // so the half sizes come out as 2 and 1 in this order.
    for (V2 l : {V2(-2, -1), V2(2, -1), V2(2, 1), V2(-2, 1)}) poly.push_back(V2(10, 20) + rotate(l, th));
    d._polys = {poly, {V2(0, 0), V2(1, 0)}};  // the two-point polygon is ignored
    GameSim sim;
    sim.setup(&d, nullptr, SimStage{}, GC::fallback_loadout(3), false, 0, 1);
    ASSERT_EQ(sim.nav.count(), 1);
    EXPECT_NEAR(sim.nav.ob_cx[0], 10.0, 1e-5);
    EXPECT_NEAR(sim.nav.ob_cz[0], 20.0, 1e-5);
    EXPECT_NEAR(sim.nav.ob_hx[0], 2.0, 1e-5);
    EXPECT_NEAR(sim.nav.ob_hz[0], 1.0, 1e-5);
    EXPECT_NEAR(sim.nav.ob_c[0], std::cos(-th), 1e-6);
    EXPECT_NEAR(sim.nav.ob_s[0], std::sin(-th), 1e-6);
    EXPECT_EQ(sim.nav.ob_fl[0] & NavGrid::FL_BUILDING, 0);  // 8 m² is no building
    // The box covers the polygon: its corners are blocked, points just outside are not.
    EXPECT_TRUE(sim.nav.blocked(10 + rotate(V2(1.9, 0.9), th).x, 20 + rotate(V2(1.9, 0.9), th).y, 0.0));
    EXPECT_FALSE(sim.nav.blocked(10 + rotate(V2(2.1, 0.0), th).x, 20 + rotate(V2(2.1, 0.0), th).y, 0.0));
}

TEST(GameSimSpawn, OfficerBlocksForTwoAndThreeSquads) {
    Battle two(1);
    ASSERT_EQ(two.sim.squads.size(), 2u);
    EXPECT_EQ(two.sim.police.size(), 12u);
    Battle three(3);
    ASSERT_EQ(three.sim.squads.size(), 3u);
    ASSERT_EQ(three.sim.police.size(), 18u);
    const auto& p = three.sim.police;
    // Six abreast at 0.72 m, centred on x = 0, puts the first officer at -1.8. The second squad
    // stands 0.95 m behind, shifted sideways by half a gap.
    EXPECT_EQ(p[0]->pos, V2(-2.5 * 0.72, -1.2));
    EXPECT_EQ(p[6]->pos, V2(-2.5 * 0.72 + 0.36, -1.2 - 0.95));
    EXPECT_EQ(p[12]->pos, V2(-3.0, -20.0));
    EXPECT_EQ(p[17]->pos, V2(-3.0 + 2 * 0.8, -20.0 - 0.95));
    EXPECT_EQ(p[0]->stance, nm::brace);
    EXPECT_EQ(p[6]->stance, nm::idle);
    EXPECT_EQ(p[17]->row, 2);
    // Yaw is atan2 of x over z, so 0 looks along +z; this officer is turned toward (0, 10), where
    // the crowd is centred.
    EXPECT_NEAR(p[0]->yaw, std::atan2(0 - p[0]->pos.x, 10 - p[0]->pos.y), 1e-12);
    EXPECT_EQ(p[0]->home, p[0]->pos);
    const Squad* s1 = three.sim.squads[0];
    EXPECT_EQ(s1->formation, nm::line);
    EXPECT_EQ(three.sim.squads[1]->formation, nm::rank2);
    EXPECT_EQ(s1->name_fa, "یگان سپر");
    EXPECT_EQ(s1->stance, nm::brace);
    EXPECT_EQ(s1->c_bang, 3);
    EXPECT_EQ(three.sim.crowd.size(), 24u);
    for (const Agent* c : three.sim.crowd) {
        EXPECT_LE(std::abs(c->pos.x), 3.1);
        EXPECT_NEAR(c->pos.y, 10.0, 3.4 * 0.8 + 1e-9);
    }
    // idx has to match the agent's place in the list; the separation and despawn tests below rely
    // on it.
    for (size_t i = 0; i < three.sim.agents.size(); ++i) EXPECT_EQ(three.sim.agents[i]->idx, static_cast<int>(i));
}

TEST(GameSimSpawn, ProtesterLookHeldItemIsAdopted) {
    SlotRenderer r;
    r.protester_look = {{"slots", {{"held_item", "flag"}}}};
    Battle b(3, 7, &r, false);
    Agent* c = b.sim.spawn_agent(false, V2(0, 0), 0.0);
    EXPECT_EQ(c->held, nm::flag);
    EXPECT_EQ(c->rid, 0);
    b.sim.drop_held(c);
    EXPECT_TRUE(c->held.empty());
    EXPECT_EQ(r.items.back(), std::make_pair(nm::held_item, nm::none));
}

TEST(GameSimTick, StepBeforeSpawnChangesNothing) {
    Battle b(3, 7, nullptr, false);
    b.ticks(5);
    EXPECT_EQ(b.sim.now, 0.0);
    EXPECT_EQ(b.sim.tick, 0);
    EXPECT_TRUE(b.sim.agents.empty());
}

TEST(GameSimTick, TimersRunInOrderAndDelayZeroRunsInTheSameTick) {
    Battle b;
    std::vector<int> order;
    // Queued out of order: entries run by due time, not by the order of the calls.
    b.sim.later(0.05, [&] { order.push_back(2); });
    b.sim.later(0.01, [&] {
        order.push_back(1);
        // Added while the timers are being run, this entry is already due and must still run
        // before the tick ends.
        b.sim.later(0.0, [&] { order.push_back(3); });
    });
    b.sim.later(1.0, [&] { order.push_back(9); });
    b.ticks(1);  // now = 1/30: only the 0.01 entry and its child are due
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    b.ticks(1);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(b.sim.pending_timers(), 1);
}

TEST(GameSimTick, ThrottleAllowsOncePerGap) {
    Battle b;
    EXPECT_TRUE(b.sim.due(Name("k"), 0.5));
    EXPECT_FALSE(b.sim.due(Name("k"), 0.5));
    b.ticks(16);  // now just past 0.5
    EXPECT_TRUE(b.sim.due(Name("k"), 0.5));
}

TEST(GameSimTick, DespawnKeepsIndicesUntilTheEndOfTheTick) {
    SlotRenderer r;
    Battle b(3, 7, &r);
    Agent* victim = b.sim.crowd[3];
    Agent* after = b.sim.agents[static_cast<size_t>(victim->idx + 1)];
    // Saved now because despawn sets rid to -1 and the index is taken over by the next agent.
    const int vidx = victim->idx, vrid = victim->rid;
    int seen_idx = -2;
    b.sim.later(0.0, [&] {
        b.sim.despawn(victim);
        b.sim.despawn(victim);
        seen_idx = after->idx;  // unchanged inside the tick
    });
    b.ticks(1);
    EXPECT_EQ(seen_idx, vidx + 1);
    EXPECT_EQ(after->idx, vidx);
    EXPECT_EQ(victim->rid, -1);
    EXPECT_EQ(r.despawned, std::vector<int>{vrid});
    EXPECT_EQ(b.sim.crowd.size(), 23u);
    for (size_t i = 0; i < b.sim.agents.size(); ++i) EXPECT_EQ(b.sim.agents[i]->idx, static_cast<int>(i));
    for (const Agent* a : b.sim.live_crowd) EXPECT_FALSE(a->gone);
    b.ticks(3);
    EXPECT_EQ(r.despawned.size(), 1u);  // told once
}

TEST(GameSimTick, StatsTickOnTicksOneNineSeventeen) {
    Battle b;
    std::vector<int64_t> at;
    b.sim.stats_tick.connect([&] { at.push_back(b.sim.tick); });
    // Signals come on ticks 1 + 8k: k runs from 0 to 37 within 300 ticks, which makes 38, the last
    // on 297.
    b.ticks(300);
    ASSERT_EQ(at.size(), 38u);
    EXPECT_EQ(at[0], 1);
    EXPECT_EQ(at[1], 9);
    EXPECT_EQ(at[2], 17);
    EXPECT_EQ(at.back(), 297);
}

TEST(GameSimTick, SmallServices) {
    Battle b;
    GameSim& s = b.sim;
    std::vector<Agent*> list = {s.crowd[0], s.crowd[1], s.crowd[2]};
    s.crowd[0]->pos = V2(3, 0);
    s.crowd[1]->pos = V2(0, 3);
    s.crowd[2]->pos = V2(1, 0);
    s.crowd[2]->down = true;
    EXPECT_EQ(s.nearest_live(list, V2(0, 0), 5.0), s.crowd[0]);  // equal distances: the earlier
    EXPECT_EQ(s.nearest_live(list, V2(0, 0), 5.0, s.crowd[0]), s.crowd[1]);
    EXPECT_EQ(s.nearest_live(list, V2(0, 0), 3.0), nullptr);  // strictly closer than max_d
    // The fallen third agent still counts here, unlike in nearest_live: (3 + 0 + 1) / 3 and (0 + 3
    // + 0) / 3.
    EXPECT_EQ(s.centroid(list), V2(4.0 / 3.0, 1.0));
    EXPECT_EQ(s.centroid({}), V2(0, 0));
    Agent* c = s.crowd[0];
    c->yaw = 3.0;
    s.turn(c, -3.0, 0.5);  // the short way round, across pi
    // The raw difference is -6, which wraps to 2 pi - 6, about 0.283; half of that is added.
    EXPECT_NEAR(c->yaw, 3.0 + (2 * PI - 6.0) * 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(s.time_left(), s.win_time);
    EXPECT_DOUBLE_EQ(s.zoom(), 9.0);
}

// ------------------------------------------------------------------------- sites and end

// The capture rule is driven directly so the controllers cannot move anyone in between.
struct SiteBattle : Battle {
    SiteBattle() : Battle(3) {
        // pos, prev and safe are set together so that no leftover movement shows between them. The
        // crowd's indices start at 18, so it waits from x = 48 on, far from the sites.
        for (Agent* c : sim.crowd) c->pos = c->prev = c->safe = V2(30.0 + c->idx, 50);
    }
    void place(int n, V2 at) {
        for (int i = 0; i < n; ++i) {
            // Four to a row at 0.7 m, wider than the 0.58 m at which separation pushes, so the
            // bodies stay where they are put.
            Agent* c = sim.crowd[static_cast<size_t>(i)];
            c->pos = c->prev = c->safe = at + V2(0.7 * (i % 4), 0.7 * (i / 4));
        }
    }
    void run_sites(int n) {
        sim.separation();  // indexes everyone where they stand
        for (int i = 0; i < n; ++i) sim.sites_step(GC::DT);
    }
};

TEST(GameSimSites, CaptureRateDependsOnTheCount) {
    struct Case {
        int n;
        double rate;  // progress per second
    };
    // From 4 protesters on the rate is n / 240 a second: 4 gives 1/60, 6 gives 1/40 and 12 gives
    // 1/20, where it stops growing. With 3 the site recovers at 1/40.
    for (const Case c : {Case{3, -1.0 / 40}, Case{4, 1.0 / 60}, Case{6, 1.0 / 40}, Case{12, 1.0 / 20},
                         Case{16, 1.0 / 20}}) {
        SiteBattle b;
        b.sim.sites[0].prog = 0.5;
        b.place(c.n, V2(-7.0, -13.0));
        b.run_sites(30);
        EXPECT_NEAR(b.sim.sites[0].prog, 0.5 + c.rate, 1e-9) << c.n;
        EXPECT_EQ(b.sim.sites[0].n, c.n) << c.n;
        // Each tick closes 15 % of the gap to 1, so after 30 ticks hot is 1 - 0.85^30, about
        // 0.992.
        EXPECT_NEAR(b.sim.sites[0].hot, c.n >= 4 ? 1.0 - std::pow(0.85, 30) : 0.0, 1e-9);
    }
    SiteBattle empty;
    empty.sim.sites[1].prog = 0.01;
    // 0.01 is gone after 0.4 s at 1/40 a second; the rest of the 40 s would take it below 0
    // without the floor.
    empty.run_sites(30 * 40);
    EXPECT_EQ(empty.sim.sites[1].prog, 0.0);  // never below 0
}

TEST(GameSimSites, OnlyLiveStandingProtestersCount) {
    SiteBattle b;
    b.place(7, V2(-7.0, -13.0));
    b.sim.crowd[0]->mv = true;
    b.sim.crowd[1]->ar_ph = nm::hold;
    b.sim.crowd[2]->down = true;
    b.sim.police[0]->pos = V2(-5.6, -12.0);  // officers never count
    b.run_sites(1);
    EXPECT_EQ(b.sim.sites[0].n, 4);
    b.sim.crowd[3]->mv = true;
    b.run_sites(1);
    EXPECT_EQ(b.sim.sites[0].n, 3);
    // The first tick, with four, added 1/1800; the second, with three, takes off 1/1200 and stops
    // at 0.
    EXPECT_LT(b.sim.sites[0].prog, 1.0 / 1800 + 1e-12);
}

TEST(GameSimSites, FallenSiteEndsTheStageOnceNamingTheFirst) {
    SiteBattle b;
    std::vector<std::pair<bool, std::string>> ends;
    b.sim.ended.connect([&](bool w, std::string n) { ends.emplace_back(w, n); });
    // Six protesters add 1/1200 in one tick, enough to carry 0.9999 past 1 at both sites in the
    // same step.
    b.sim.sites[0].prog = 0.9999;
    b.sim.sites[1].prog = 0.9999;
    b.place(6, V2(-7.0, -13.0));
    for (int i = 6; i < 12; ++i) b.sim.crowd[static_cast<size_t>(i)]->pos = V2(-8.0 + 0.7 * (i - 6), -36.0);
    b.run_sites(1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].first);
    EXPECT_EQ(ends[0].second, b.sim.sites[0].name);
    EXPECT_TRUE(b.sim.sites[0].lost);
    EXPECT_TRUE(b.sim.sites[1].lost);
    const BattleResult r = b.sim.result();
    EXPECT_EQ(r.sites, 1);
    EXPECT_EQ(r.hold, 0);
    EXPECT_EQ(r.calm, 0);
    // A lost site keeps its last values and is not looked at again.
    const double hot = b.sim.sites[0].hot;
    b.run_sites(5);
    EXPECT_EQ(b.sim.sites[0].hot, hot);
}

TEST(GameSimSites, TimeOutWinsAndCalmNeedsOutrageBelow35) {
    Battle b(1);
    int ends = 0;
    b.sim.ended.connect([&](bool w, std::string n) {
        ++ends;
        EXPECT_TRUE(w);
        EXPECT_TRUE(n.empty());
    });
    b.sim.now = b.sim.win_time - 0.01;  // the next HUD tick finds the time up
    b.ticks(9);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(b.sim.won);
    for (const double outrage : {34.9, 35.0}) {
        b.sim.outrage = outrage;  // the crowd moves outrage every tick: read the result at once
        const BattleResult r = b.sim.result();
        EXPECT_EQ(r.sites, 1);  // stage 1 has one site in play
        EXPECT_EQ(r.hold, 1);
        EXPECT_EQ(r.calm, outrage < 35 ? 1 : 0);
    }
    // The stage is already won: a late loss must neither raise the count nor reach the listener,
    // which expects a win.
    b.sim.end_game(false, &b.sim.sites[0]);  // ended once only
    EXPECT_EQ(ends, 1);
}

TEST(GameSimSelection, SelectPrunesAndSignals) {
    Battle b;
    GameSim& s = b.sim;
    int changed = 0;
    s.selection_changed.connect([&] { ++changed; });
    for (Agent* o : s.squads[2]->units) o->down = true;
    s.select({s.squads[2]});
    // A squad with nobody left to command is dropped from the request, yet the signal is still
    // sent.
    EXPECT_TRUE(s.selected.empty());
    EXPECT_EQ(changed, 1);
    s.select({s.squads[0], s.squads[1], s.squads[0]});
    EXPECT_EQ(s.selected.size(), 2u);
    // Passing true adds to the selection instead of replacing it, and a squad already in it is not
    // entered twice.
    s.select({s.squads[1]}, true);
    EXPECT_EQ(s.selected.size(), 2u);
    EXPECT_TRUE(s.live_officers_selected());
    for (Agent* o : s.squads[0]->units) o->ar_ph = nm::hold;
    changed = 0;
    // Held officers do not count as available, so the tick removes their squad by itself and
    // signals the change once, not again on the next tick.
    b.ticks(1);
    EXPECT_EQ(s.selected, std::vector<Squad*>{s.squads[1]});
    EXPECT_EQ(changed, 1);
    b.ticks(1);
    EXPECT_EQ(changed, 1);
    s.select_all();
    EXPECT_EQ(s.selected, std::vector<Squad*>{s.squads[1]});
    s.deselect();
    EXPECT_TRUE(s.selected.empty());
    EXPECT_EQ(s.squad_by_id(2), s.squads[1]);
    EXPECT_EQ(s.squad_by_id(7), nullptr);
}

// ------------------------------------------------------------------------- bodies

// Separation and the momentum limit are driven directly on bodies the test places.
struct BodyBattle : Battle {
    BodyBattle() : Battle(3) {
        for (Agent* a : sim.agents) a->down = true;  // out of the way: not indexed, not moved
    }
    Agent* body(int i, V2 p, bool officer = false) {
        Agent* a = officer ? sim.police[static_cast<size_t>(i)] : sim.crowd[static_cast<size_t>(i)];
        a->down = false;
        a->vis = true;
        a->pos = a->prev = a->safe = p;
        return a;
    }
    void pass(int64_t tick) {
        // The tick number is set by hand because it decides when an off-screen body takes its turn
        // to push.
        sim.tick = tick;
        sim.separation();
    }
};

TEST(GameSimBodies, SeparationPushesOverlapsApart) {
    {
        BodyBattle b;
        Agent* a = b.body(0, V2(5, 5));
        Agent* c = b.body(1, V2(5, 5));
        b.pass(2);
        // Two bodies on one spot give no direction to push in, yet each must move half of 0.58 m
        // and end at the full distance.
        EXPECT_NEAR(distance(a->pos, V2(5, 5)), 0.29, 1e-6);
        EXPECT_NEAR(distance(c->pos, V2(5, 5)), 0.29, 1e-6);
        EXPECT_NEAR(distance(a->pos, c->pos), GC::SEP_D, 1e-6);
    }
    {
        BodyBattle b;
        Agent* a = b.body(0, V2(5, 5));
        Agent* c = b.body(1, V2(5.5, 5));
        b.pass(2);
        // At 0.5 m apart they overlap by 0.08 m, and each gives way by half: 5 - 0.04 and 5.5 +
        // 0.04.
        EXPECT_NEAR(a->pos.x, 4.96, 1e-6);
        EXPECT_NEAR(c->pos.x, 5.54, 1e-6);
        EXPECT_EQ(a->safe, a->pos);
        // The index now holds the pushed positions.
        EXPECT_EQ(b.sim.hash.query(5.54, 5, 0.001), 1);
    }
    {
        // The lower-indexed body is off screen: it pushes only when (idx + tick / 2) % 3 == 0,
        // even though the other body is on screen (which never pushes lower indices itself).
        BodyBattle b;
        Agent* a = b.body(0, V2(5, 5));
        Agent* c = b.body(1, V2(5.5, 5));
        // The 18 officers come first in the list, so crowd[0] has index 18; the turns worked out
        // in the passes below rest on it.
        ASSERT_EQ(a->idx, 18);
        a->vis = false;
        b.pass(2);  // (18 + 1) % 3 != 0
        b.pass(4);  // (18 + 2) % 3 != 0
        EXPECT_NEAR(distance(a->pos, c->pos), 0.5, 1e-6);
        b.pass(6);  // (18 + 3) % 3 == 0
        EXPECT_NEAR(distance(a->pos, c->pos), GC::SEP_D, 1e-6);
    }
}

TEST(GameSimBodies, ArrestsAreNeitherPushedNorPushing) {
    BodyBattle b;
    Agent* o = b.body(0, V2(5, 5), true);
    Agent* p = b.body(0, V2(5.3, 5));
    Agent* q = b.body(1, V2(4.7, 5));
    p->ar_ph = nm::lead;
    o->grabbing = p;
    b.pass(2);
    EXPECT_EQ(o->pos, V2(5, 5));
    EXPECT_EQ(p->pos, V2(5.3, 5));
    EXPECT_EQ(q->pos, V2(4.7, 5));
}

TEST(GameSimBodies, SeparatedBodiesLeaveWallsAndBounds) {
    BodyBattle b;
    // The west block spans x -26..-18; a body stepped 0.1 m into its padded face from the east.
    Agent* a = b.body(0, V2(-17.5, 0));
    // Only pos is moved, so prev and safe still hold the free spot at -17.5, as after a step
    // toward the wall.
    a->pos = V2(-17.8, 0);
    b.pass(2);
    EXPECT_NEAR(a->pos.x, -18.0 + GC::BODY_R + NavGrid::WALL_PAD, 1e-5);
    EXPECT_EQ(a->safe, a->pos);
    Agent* c = b.body(1, V2(0, 0));
    c->pos = V2(50, -70);
    b.pass(4);
    EXPECT_NEAR(c->pos.x, 43.99, 1e-9);
    EXPECT_DOUBLE_EQ(c->pos.y, -56.0);
}

TEST(GameSimBodies, MomentumRampsOnScreenOnly) {
    BodyBattle b;
    Agent* o = b.body(0, V2(0, -30), true);
    std::vector<double> speeds;
    for (int i = 0; i < 12; ++i) {
        // The limiter measures the step from prev to pos, so prev has to be renewed before each
        // move.
        o->prev = o->pos;
        o->pos += V2(GC::RUN * GC::DT, 0);
        b.sim.momentum_limit(GC::DT);
        speeds.push_back(length(o->vel));
    }
    EXPECT_NEAR(speeds[0], 0.3, 1e-9);
    EXPECT_NEAR(speeds[1], 0.6, 1e-9);
    EXPECT_LT(speeds[8], 3.0);
    // Speed grows by 0.3 m/s a tick, so the ninth tick is at 2.7 and the tenth reaches 3.0, where
    // it stays.
    EXPECT_NEAR(speeds[9], 3.0, 1e-9);
    EXPECT_NEAR(speeds[11], 3.0, 1e-9);

    // Off screen: full speed at once, no velocity kept.
    Agent* f = b.body(1, V2(10, -30), true);
    f->vis = false;
    f->pos += V2(GC::RUN * GC::DT, 0);
    b.sim.momentum_limit(GC::DT);
    EXPECT_NEAR(f->pos.x, 10 + GC::RUN * GC::DT, 1e-9);
    EXPECT_EQ(f->vel, V2(0, 0));

    // Protesters only when fleeing.
    Agent* p = b.body(0, V2(0, 0));
    // 0.1 m in one tick passes untouched while mv is false; with mv set the same step is cut to
    // 0.3 m/s, that is 0.01 m, and p ends at 0.11.
    p->pos = V2(0.1, 0);
    b.sim.momentum_limit(GC::DT);
    EXPECT_EQ(p->pos, V2(0.1, 0));
    p->mv = true;
    p->prev = p->pos;
    p->pos = V2(0.2, 0);
    b.sim.momentum_limit(GC::DT);
    EXPECT_NEAR(p->pos.x, 0.1 + 0.3 * GC::DT, 1e-12);
}

TEST(GameSimBodies, WoundedOfficersSlowAndPlacementsPass) {
    BodyBattle b;
    Agent* o = b.body(0, V2(0, -30), true);
    o->vel = V2(5, 0);  // already at speed: only the wound holds him back
    o->hp = 30;
    o->pos = V2(0.1, -30);
    b.sim.momentum_limit(GC::DT);
    EXPECT_NEAR(o->pos.x, 0.09, 1e-12);
    o->prev = o->pos;
    // Almost 5 m in one tick counts as a placement, not a stride: it passes whole and clears the
    // velocity.
    o->pos = V2(5, -30);
    b.sim.momentum_limit(GC::DT);
    EXPECT_EQ(o->pos, V2(5, -30));
    EXPECT_EQ(o->vel, V2(0, 0));
}

// ------------------------------------------------------------------------- whole battle

std::string fingerprint(const GameSim& s) {
    // std::to_string writes six decimals, so differences far below a millionth do not show in the
    // comparison.
    std::string f = std::to_string(s.tick) + " " + std::to_string(s.now) + " " + std::to_string(s.wind_dir);
    for (const Agent* a : s.agents) f += " " + std::to_string(a->pos.x) + "," + std::to_string(a->pos.y);
    for (const Site& site : s.sites) f += " " + std::to_string(site.prog);
    return f;
}

TEST(GameSimBattle, SixtySecondsOnTheFixtureRepeatForASeed) {
    std::string prints[2];
    for (std::string& print : prints) {
        Battle b(1, 1);
        bool nan = false;
        // The small allowance stops rounding in now from adding a tick; the battle may also end
        // before the minute is up.
        while (b.sim.now < 60.0 - 1e-9 && !b.sim.over) {
            b.sim.step(GC::DT);
            for (const Agent* a : b.sim.agents) nan |= !std::isfinite(a->pos.x) || !std::isfinite(a->pos.y);
        }
        EXPECT_FALSE(nan);
        if (b.sim.over) {
            EXPECT_TRUE(std::any_of(b.sim.sites.begin(), b.sim.sites.end(),
                                    [](const Site& s) { return s.prog >= 1.0; }));
        } else {
            EXPECT_NEAR(b.sim.now, 60.0, 1e-6);
        }
        print = fingerprint(b.sim);
    }
    // Two separate battles with the same stage and seed must end in the same state; a random
    // source shared between them, or an order that depends on addresses, could break this.
    EXPECT_EQ(prints[0], prints[1]);
}

}  // namespace
}  // namespace zk
