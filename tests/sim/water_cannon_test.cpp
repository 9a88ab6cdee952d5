// Water-cannon truck: entry reach, the summons through the real tick, reversing, sliding and
// backing off walls, pushing people, a jammed departure, and the turret and jet.
#include "sim/water_cannon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "sim/ops_ctl.h"
#include "sim/street_fire_sim.h"
#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;

const Name drive{"drive"};
const Name deploy{"deploy"};

// Puts the truck on the field by hand, driving toward a path.
void place(WaterCannon& wc, V2 p, double yaw, std::vector<V2> path) {
    wc.on = true;
    wc.pos = wc.from = p;
    wc.yaw = yaw;
    wc.path = std::move(path);
    wc.phase = drive;
    wc.speed = wc.steer = 0.0;
    wc.s.nav.truck_on = true;
}

void wall(Battle& b, double cx, double cz, double hx, double hz) {
    b.sim.nav.add_box(cx, cz, hx, hz, 0.0, true);
    b.sim.nav.refresh();
}

TEST(WaterCannonDrive, EntryReachFollowsTheZoomWithinItsClamps) {
    struct Case {
        double zoom, reach;
    };
    for (const Case& c : {Case{9.0, 15.11}, Case{8.3, 14.0}, Case{4.0, 14.0}, Case{20.3, 34.0}, Case{40.0, 34.0}})
        EXPECT_NEAR(WaterCannon::entry_reach(c.zoom), c.reach, 0.01) << c.zoom;
}

TEST(WaterCannonDrive, SummonArriveDeploySprayLeaveAndGo) {
    Battle b;
    ForceAllocation L = GC::fallback_loadout(3);
    b.sim.ops->apply_stage(L);
    // The truck's grid is built during set-up, not by the summons
    EXPECT_TRUE(b.sim.nav.keep_wide);
    EXPECT_TRUE(b.sim.nav.wide_ready);
    b.sim.step(GC::DT);
    WaterCannon& wc = *b.sim.wc;
    const int top = b.sim.squads.back()->id;
    std::vector<Agent*> front;
    for (Agent* o : b.sim.live_police)
        if (o->row != 2) front.push_back(o);
    const V2 pc = b.sim.centroid(front);

    const double summoned = b.sim.now;
    ASSERT_TRUE(b.sim.ops->use_op(nm::water_cannon));
    ASSERT_TRUE(wc.active());
    EXPECT_EQ(wc.status(), Name("moving"));
    ASSERT_NE(wc.squad, nullptr);
    EXPECT_TRUE(wc.squad->vehicle);
    EXPECT_EQ(wc.squad->id, top + 1);
    EXPECT_EQ(wc.squad->name_fa, GC::WC_NAME);
    EXPECT_TRUE(b.sim.squad_alive(wc.squad));
    // It enters from behind the police line (the crowd stands at larger z)
    EXPECT_LT(wc.from.y, pc.y);
    const double d = distance(wc.from, pc);
    EXPECT_GE(d, 12.0 - 1e-9);
    EXPECT_LE(d, 2.2 * WaterCannon::entry_reach(9.0) + 1e-9);
    EXPECT_FALSE(wc.path.empty());
    const V2 dest = wc.path.back();

    // Drives to its spot behind the line and deploys
    while (wc.phase == drive && b.sim.now < 60.0) b.sim.step(GC::DT);
    ASSERT_EQ(wc.phase, deploy);
    EXPECT_LT(distance(wc.pos, dest), 2.0);
    EXPECT_GT(wc.t_arrived, 0.0);

    // The stay runs from the summons: it leaves at 120 s and is removed at the entry
    while (!wc.leaving && b.sim.now < 130.0) b.sim.step(GC::DT);
    ASSERT_TRUE(wc.leaving);
    EXPECT_NEAR(wc.t_left, summoned + WaterCannon::STAY, GC::DT * 1.5);
    EXPECT_FALSE(b.sim.squad_alive(wc.squad));
    wc.move_to({V2(0, 0)});
    EXPECT_EQ(wc.path.size() == 1 ? wc.path[0] : V2(0, 0), wc.from);
    while (wc.active() && b.sim.now < 200.0) b.sim.step(GC::DT);
    EXPECT_FALSE(wc.active());
    EXPECT_FALSE(b.sim.nav.truck_on);
    EXPECT_FALSE(b.sim.nav.keep_wide);  // called once per stage
    for (const Squad* sq : b.sim.squads) EXPECT_NE(sq, wc.squad);
    EXPECT_FALSE(wc.ever_overlapped);
    EXPECT_EQ(b.sim.ops->state_of(nm::water_cannon).state, nm::locked);
}

TEST(WaterCannonDrive, AWaypointFarBehindMakesItBackUpWithABeep) {
    Battle b;
    b.clear_field();
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {V2(1.0, -12.0)});
    const int beeps = b.audio.count("ui_warning");
    for (int i = 0; i < 30; ++i) b.sim.step(GC::DT);
    EXPECT_TRUE(wc.rev);
    EXPECT_LT(wc.speed, -0.5);
    EXPECT_LT(wc.pos.y, -0.2);
    EXPECT_EQ(b.audio.count("ui_warning"), beeps + 1);
}

TEST(WaterCannonDrive, SlidesAlongAWallAndBacksOffOneItFacesSquarely) {
    {
        // Heading into a wall along z at an angle: it slides along the wall
        Battle b;
        b.clear_field();
        wall(b, 6.0, 0.0, 2.0, 40.0);
        WaterCannon& wc = *b.sim.wc;
        place(wc, V2(1.0, -20.0), 0.35, {V2(3.5, 30.0)});
        for (int i = 0; i < 8 * 30; ++i) b.sim.step(GC::DT);
        EXPECT_FALSE(wc.ever_overlapped);
        EXPECT_GT(wc.pos.y, -12.0);
        EXPECT_LT(wc.pos.x, 4.0);
    }
    {
        // Square against a wall: blocked for 0.35 s, then a 0.9 s reverse
        Battle b;
        b.clear_field();
        wall(b, 0.0, 8.0, 10.0, 1.0);
        WaterCannon& wc = *b.sim.wc;
        place(wc, V2(0, 0), 0.0, {V2(0, 30)});
        double min_speed = 0.0;
        for (int i = 0; i < 6 * 30 && wc.jams == 0; ++i) b.sim.step(GC::DT);
        ASSERT_EQ(wc.jams, 1);
        EXPECT_GT(wc.reverse_t, 0.0);
        for (int i = 0; i < 20; ++i) {
            b.sim.step(GC::DT);
            min_speed = std::min(min_speed, wc.speed);
        }
        EXPECT_LT(min_speed, -0.5);
        EXPECT_FALSE(wc.ever_overlapped);
        EXPECT_LT(wc.pos.y + 3.95, 7.0);
    }
}

TEST(WaterCannonDrive, PushesPeopleAheadAndAsideButNotWhenDeployed) {
    Battle b;
    b.clear_field();
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {V2(0, 40)});
    Agent* ahead = b.protester(V2(0.2, 3.6));
    Agent* beside = b.protester(V2(1.0, 0.0));
    b.sim.step(GC::DT);
    b.sim.step(GC::DT);  // the neighbour index holds them now
    // Back where the test wants them, in case the crowd moved them
    ahead->pos = V2(0.2, 3.6);
    beside->pos = V2(1.0, 0.0);
    wc.speed = 3.0;
    wc.push_people();
    // Ahead: nearer the front face than the sides, pushed forward by 0.05 x speed
    EXPECT_NEAR(ahead->pos.y, 3.6 + 0.15, 1e-9);
    EXPECT_NEAR(ahead->pos.x, 0.2, 1e-9);
    // Beside: sideways, at most 0.12 m
    EXPECT_NEAR(beside->pos.x, 1.12, 1e-9);
    EXPECT_NEAR(beside->pos.y, 0.0, 1e-9);
    // Backing up, the one ahead is pushed aside instead
    wc.speed = -2.0;
    ahead->pos = V2(0.2, 3.6);
    wc.push_people();
    EXPECT_NEAR(ahead->pos.x, 0.32, 1e-9);

    // A deployed truck does not drive, so its update pushes nobody
    wc.phase = deploy;
    wc.path.clear();
    ahead->pos = V2(0.0, 3.0);
    beside->pos = V2(1.0, 0.0);
    wc.update(GC::DT);
    EXPECT_EQ(ahead->pos, V2(0.0, 3.0));
    EXPECT_EQ(beside->pos, V2(1.0, 0.0));
}

TEST(WaterCannonDrive, AJammedDepartureNeverDeploys) {
    Battle b;
    b.clear_field();
    // Boxed in on every side: it can neither reach its entry nor drive anywhere
    wall(b, 0.0, 6.0, 6.0, 1.0);
    wall(b, 0.0, -6.0, 6.0, 1.0);
    wall(b, 3.5, 0.0, 1.0, 6.0);
    wall(b, -3.5, 0.0, 1.0, 6.0);
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {V2(0, 30)});
    wc.from = V2(0, 30);
    wc.stay = 0.01;
    wc.squad = b.sim.make_squad();
    wc.squad->vehicle = true;
    b.sim.squads.push_back(wc.squad);
    bool deployed = false;
    while (wc.active() && b.sim.now < 90.0) {
        b.sim.step(GC::DT);
        deployed = deployed || wc.phase == deploy || wc.firing;
    }
    EXPECT_TRUE(wc.leaving);
    EXPECT_FALSE(deployed);
    EXPECT_FALSE(wc.active());
    EXPECT_FALSE(b.sim.nav.truck_on);
    EXPECT_FALSE(b.sim.nav.keep_wide);  // called once per stage
}

// A last waypoint inside the truck's turning circle (beside it, a few metres off) can never be
// driven within 1.2 m: the truck rocks around it. Once it gets no closer for 6 s the point counts
// as reached, so the drive ends: a leaving truck is removed, an arriving one deploys. A point it
// can reach still ends the drive within 1.2 m.
TEST(WaterCannonDrive, APointItCannotReachStillEndsTheDrive) {
    struct Case {
        V2 to;
        bool leaving;
        double within;  // m from the point where the drive ends
    };
    for (const Case& c : {Case{V2(3.0, 0.0), true, 5.0}, Case{V2(5.5, 0.0), false, 6.0},
                          Case{V2(-4.5, -1.0), true, 6.0}, Case{V2(0.0, 12.0), false, 1.3}}) {
        Battle b;
        b.clear_field();
        WaterCannon& wc = *b.sim.wc;
        place(wc, V2(0, 0), 0.0, {c.to});
        wc.leaving = c.leaving;
        wc.stay = c.leaving ? -1.0 : 100.0;
        V2 last = wc.pos;
        while (wc.active() && wc.phase == drive && b.sim.now < 60.0) {
            b.sim.step(GC::DT);
            if (wc.active()) last = wc.pos;
        }
        if (c.leaving) {
            EXPECT_FALSE(wc.active()) << c.to.x << " " << c.to.y;
        } else {
            EXPECT_EQ(wc.phase, deploy) << c.to.x << " " << c.to.y;
        }
        EXPECT_LT(b.sim.now, 40.0) << c.to.x << " " << c.to.y;
        EXPECT_LT(distance(last, c.to), c.within) << c.to.x << " " << c.to.y;
    }
}

TEST(WaterCannonJet, PitchAndLandingAtThreeRanges) {
    Battle b;
    b.clear_field();
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {});
    struct Case {
        double d, pitch, land;
    };
    for (const Case& c : {Case{7, -0.26, 6.4}, Case{20, 0.10, 21.5}, Case{30, 0.26, 32.0}}) {
        wc.pitch = WaterCannon::aim_pitch(c.d);
        EXPECT_NEAR(wc.pitch, c.pitch, 0.01) << c.d;
        const V3 lp = wc.landing();
        ASSERT_TRUE(std::isfinite(lp.x));
        EXPECT_NEAR(lp.z - WaterCannon::TURRET_FWD, c.land, 0.1) << c.d;
        EXPECT_NEAR(lp.x, 0.0, 1e-9);
    }
    // Out of reach: the barrel goes to 0.6 rad
    EXPECT_DOUBLE_EQ(WaterCannon::aim_pitch(200.0), 0.6);
}

TEST(WaterCannonJet, TheJetStopsAtAWall) {
    Battle b;
    b.clear_field();
    // A building from 20 m to 40 m ahead: the stream aimed at 30 m flies over its front but
    // comes down on it once it sinks below 3 m, short of the aim
    wall(b, 0.0, 30.0, 10.0, 10.0);
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {});
    wc.pitch = WaterCannon::aim_pitch(30.0);
    const V3 lp = wc.landing();
    ASSERT_TRUE(std::isfinite(lp.x));
    EXPECT_GT(lp.z, 26.0);
    EXPECT_LT(lp.z, 28.0);
    // Nothing in the way: it lands past the aim
    b.sim.nav.remove_box(b.sim.nav.ob_id.back());
    b.sim.nav.refresh();
    EXPECT_GT(wc.landing().z, 31.0);
}

TEST(WaterCannonJet, TargetsOnlyInRangeAndAhead) {
    Battle b;
    ASSERT_TRUE(b.sim.ops->use_op(nm::net_off));  // nobody arrives
    b.clear_field();
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {});
    // Too close (6.9 m) and beside the truck (off the forward cone)
    std::vector<std::pair<Agent*, V2>> at;
    for (int i = 0; i < 4; ++i) {
        const V2 p(0.3 * i - 0.45, std::sqrt(6.9 * 6.9 - std::pow(0.3 * i - 0.45, 2)));
        at.emplace_back(b.protester(p), p);
    }
    for (int i = 0; i < 4; ++i) at.emplace_back(b.protester(V2(10.0, 0.5 * i)), V2(10.0, 0.5 * i));
    b.sim.step(GC::DT);
    b.sim.step(GC::DT);
    for (auto& [a, p] : at) a->pos = p;
    EXPECT_TRUE(is_unset(wc.pick_target()));
    Agent* pair = b.protester(V2(0.0, 12.0));
    at.emplace_back(pair, V2(0.0, 12.0));
    at.emplace_back(b.protester(V2(0.4, 12.3)), V2(0.4, 12.3));
    b.sim.step(GC::DT);
    b.sim.step(GC::DT);
    for (auto& [a, p] : at) a->pos = p;
    const V2 t = wc.pick_target();
    ASSERT_FALSE(is_unset(t));
    EXPECT_GT(t.y, 11.9);
}

TEST(WaterCannonJet, SprayCadenceWetsDousesAndSplashes) {
    struct WetLog : test::TestDistrict {
        GameSim* sim = nullptr;
        std::vector<double> at;
        WetLog() { wet = 0; }
        std::vector<V3> fire_spots() const override { return {V3(0.0, 0.0, 16.5)}; }
        void add_wet_source(V3, double r, double ttl) override {
            EXPECT_GE(r, 0.9);
            EXPECT_LE(r, 1.8);
            EXPECT_DOUBLE_EQ(ttl, 90.0);
            at.push_back(sim->now);
        }
    };
    Battle b;
    ASSERT_TRUE(b.sim.ops->use_op(nm::net_off));
    b.clear_field();
    WetLog wet;
    wet.sim = &b.sim;
    b.sim.district = &wet;
    b.sim.fires->setup(&wet);
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {});
    for (int i = 0; i < 12; ++i) b.protester(V2((i % 4) * 0.6 - 0.9, 14.0 + (i / 4) * 0.6));
    b.sim.step(GC::DT);
    b.sim.step(GC::DT);
    wc.phase = deploy;
    wc.retarget = 0.0;
    wc.fire_t = 0.8;
    std::vector<double> splash;
    int plays = 0;
    double fired_at = -1.0;
    for (int i = 0; i < 8 * 30; ++i) {
        b.sim.step(GC::DT);
        if (wc.firing && fired_at < 0.0) fired_at = b.sim.now;
        const int n = b.audio.count("wc_splash");
        if (n > plays) splash.push_back(b.sim.now);
        plays = n;
    }
    // The first switch comes 0.8 s after deploying, once the turret is aligned
    ASSERT_GT(fired_at, 0.0);
    EXPECT_GE(wc.jets, 1);
    // The jet is followed every 0.15 s counted in whole ticks (5 ticks at 30 Hz, the timer
    // restarting without the remainder); the ground gets wet every third evaluation within a
    // burst, and later after a pause.
    const double eval = std::ceil(0.15 / GC::DT - 1e-9) * GC::DT;
    ASSERT_GE(wet.at.size(), 3u);
    int in_burst = 0;
    for (size_t i = 1; i < wet.at.size(); ++i) {
        const double gap = wet.at[i] - wet.at[i - 1];
        EXPECT_GE(gap, 3 * eval - 1e-6);
        in_burst += std::abs(gap - 3 * eval) < 1e-6 ? 1 : 0;
    }
    EXPECT_GE(in_burst, 2);
    ASSERT_FALSE(splash.empty());
    for (size_t i = 1; i < splash.size(); ++i) EXPECT_GE(splash[i] - splash[i - 1], 1.1 - 1e-6);
    // The landing point reached the fire beside the crowd
    EXPECT_LT(b.sim.fires->pw[0], 1.0f);
    EXPECT_GT(b.sim.fear, 0.0);
}

// Eight protesters some 14 m behind a truck at the origin facing +z, with the spots they are
// held at.
using Held = std::vector<std::pair<Agent*, V2>>;
Held crowd_behind(Battle& b) {
    Held at;
    for (int i = 0; i < 8; ++i) {
        const V2 p((i % 4) * 0.6 - 0.9, -14.0 - (i / 4) * 0.6);
        at.emplace_back(b.protester(p), p);
    }
    return at;
}

// One tick with the crowd put back where it is held.
void step_holding(Battle& b, const Held& at) {
    for (const auto& [a, p] : at) a->pos = p;
    b.sim.step(GC::DT);
}

TEST(WaterCannonJet, ADeployedTruckSwingsRoundToACrowdBehindItAndSprays) {
    Battle b;
    ASSERT_TRUE(b.sim.ops->use_op(nm::net_off));
    b.clear_field();
    WaterCannon& wc = *b.sim.wc;
    place(wc, V2(0, 0), 0.0, {});
    const Held at = crowd_behind(b);
    b.sim.step(GC::DT);
    b.sim.step(GC::DT);
    ASSERT_EQ(wc.phase, deploy);
    for (int i = 0; i < 30 * 20 && wc.jets == 0; ++i) step_holding(b, at);
    EXPECT_GT(wc.jets, 0);
    EXPECT_GT(std::abs(GC::wrapa(wc.yaw)), 1.6);  // it faces the crowd now
    EXPECT_NEAR(b.sim.nav.tr_s, std::sin(wc.yaw), 1e-9);
}

TEST(WaterCannonJet, ASwingStopsShortOfABuilding) {
    Battle b;
    ASSERT_TRUE(b.sim.ops->use_op(nm::net_off));
    b.clear_field();
    WaterCannon& wc = *b.sim.wc;
    wall(b, 3.2, 0.0, 0.5, 6.0);  // a wall right beside the truck
    place(wc, V2(0, 0), 0.0, {});
    const Held at = crowd_behind(b);
    for (int i = 0; i < 30 * 10; ++i) step_holding(b, at);
    const double c = std::cos(wc.yaw), sn = std::sin(wc.yaw);
    for (double lz : {-3.95, 3.95})
        for (double lx : {-1.2, 1.2}) EXPECT_LT(lx * c + lz * sn, 2.7) << lx << " " << lz;
}

}  // namespace
}  // namespace zk
