// Missiles, canisters and clouds, through the real tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;
using test::isolate;

TEST(Projectiles, MissileDamageWithAndWithoutAShield) {
    struct Case {
        Name kind;
        bool shield;
        double dmg;
    };
    const Case cases[] = {
        {nm::rock, false, 16}, {nm::brick, false, 19}, {nm::bottle, false, 13},
        {nm::rock, true, 3},   {nm::brick, true, 3},   {nm::bottle, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.str()) + (c.shield ? " shielded" : ""));
        Battle b(21);
        // A dry street to start with.
        b.district.wet = 0;
        b.clear_field();
        GameSim& s = b.sim;
        Agent* o = s.spawn_agent(true, V2(0, -30), PI);
        isolate(s, o);
        b.run(0.1);
        o->has_shield = c.shield;
        s.set_anim(o, c.shield ? nm::brace : nm::idle);
        Proj pr;
        pr.kind = c.kind;
        pr.a = V3(0, 1.7, -24);
        pr.b = V3(0, 1.2, -30);
        pr.t0 = s.now;
        pr.dur = 0.5;
        // The flight carries the target as well as the end point b, and a hit is settled by the
        // target.
        pr.target = o;
        s.projectiles.push_back(pr);
        // The officer steps away: the missile still reaches him.
        o->pos = V2(3, -31);
        // He now stands about 3.2 m from the missile's end point, so the loss of health measured
        // from here can't come from a test of where it lands.
        const double hp = o->hp;
        for (int i = 0; i < 60 && !s.projectiles.empty(); ++i) s.step(GC::DT);
        EXPECT_TRUE(s.projectiles.empty());
        // The tolerance is tight because the damage must be the plain table value, with no random
        // spread.
        EXPECT_NEAR(hp - o->hp, c.dmg, 1e-9);
        // A bottle leaves its puddle only when no shield stops it; stones never do.
        const bool puddle = c.kind == nm::bottle && !c.shield;
        EXPECT_EQ(b.district.wet_sources.size(), puddle ? 1u : 0u);
        if (puddle) {
            EXPECT_DOUBLE_EQ(b.district.wet_sources[0].ttl, 14.0);
        }
    }
}

TEST(Projectiles, MissileAtAFallenOrRemovedTargetOnlyLittersTheStreet) {
    for (bool removed : {false, true}) {
        for (Name kind : {nm::rock, nm::bottle}) {
            SCOPED_TRACE(std::string(kind.str()) + (removed ? " removed" : " fallen"));
            Battle b(23);
            b.clear_field();
            GameSim& s = b.sim;
            Agent* o = b.officer(V2(0, -30), PI);
            Agent* p = b.protester(V2(0, -20), PI);
            isolate(s, p);
            p->throwable = kind;
            b.run(0.1);
            // The throw is released directly, without playing the animation, so the projectile
            // exists at once and can be examined before the officer is taken out.
            s.release_throw(p);
            ASSERT_EQ(s.projectiles.size(), 1u);
            // The aim is copied now, because the projectile is gone by the time the litter is
            // compared with it.
            const V3 aim = s.projectiles[0].b;
            if (removed)
                s.despawn(o);
            else
                s.fall(o, V2(0, -29));
            // Health is read after the fall, so whatever the fall itself costs is not counted as a
            // hit.
            const double hp = o->hp;
            std::vector<std::pair<Name, V3>> fxs;
            // Connecting only here keeps effects of the release and the fall out of the record;
            // what follows comes from the flight's end.
            s.fx.connect([&](Name t, V3 a, V3, double) { fxs.emplace_back(t, a); });
            b.run(1.5);
            EXPECT_DOUBLE_EQ(o->hp, hp);
            if (kind == nm::bottle) {
                EXPECT_TRUE(fxs.empty());
            } else {
                ASSERT_EQ(fxs.size(), 1u);
                EXPECT_EQ(fxs[0].first, nm::litter);
                EXPECT_EQ(fxs[0].second, aim);
            }
        }
    }
}

// An officer throwing a canister to a point; returns the canister's flight record at release.
struct Throw {
    // A value of -1 means the event has not happened yet. Callers check for a positive time before
    // they rely on one.
    double released = -1, arc_end = -1, settled = -1;
    Proj at_release;
    int hops = 0;
    bool bounced_off = false;  // turned back by an obstacle at least once
    V2 cloud{INF, INF};
};

Throw throw_canister(Battle& b, Agent* o, V2 target, Name kind) {
    GameSim& s = b.sim;
    o->toss_target = target;
    o->throw_kind = kind;
    // Calling toss directly skips the pull-back to throwing range that throw_at applies, so the 30
    // m case really flies 30 m.
    s.toss(o);
    Throw t;
    s.fx.connect([&t, &s](Name type, V3 a, V3, double) {
        if (type == nm::cloud) {
            t.cloud = V2(a.x, a.z);
            t.settled = s.now;
        }
    });
    // The loop stops at the cloud or after 360 ticks. A canister that never settles leaves settled
    // at -1 for the caller to catch.
    for (int i = 0; i < 30 * 12 && t.settled < 0; ++i) {
        s.step(GC::DT);
        // Times are read after each step, so they fall on whole ticks; this is why the checks on
        // them allow one GC::DT.
        if (t.released < 0 && !s.projectiles.empty()) {
            t.released = s.now;
            t.at_release = s.projectiles.back();
        }
        // Phase 1 is the roll after the arc, so its first tick marks the landing.
        if (t.arc_end < 0 && !s.projectiles.empty() && s.projectiles.back().phase == 1) t.arc_end = s.now;
        if (!s.projectiles.empty()) {
            // Taking the last projectile is enough because the field is empty and the thrower is
            // isolated: the canister is the only one in the air.
            const Proj& pr = s.projectiles.back();
            t.hops = std::max(t.hops, pr.hops);
            // The throws here go towards +z, so a roll heading with a negative z part (the V2's y)
            // means an obstacle has turned the canister back.
            if (pr.phase == 1 && pr.heading.y < 0.0) t.bounced_off = true;
        }
    }
    return t;
}

TEST(Projectiles, CanisterFlightTimeBoundsAndRoll) {
    // Flight time, roll speed after landing and the arc's apex height
    struct Case {
        double dist, dur, vh, h;
    };
    // The rows fit these relations: time is distance / 9 held between 0.8 and 2.2 s, roll speed is
    // 0.36 * distance / time up to 4.32, and apex is 1.2 + 1.3 * time. For 12.6 m that gives 1.4
    // s, 0.36 * 9 = 3.24 and 1.2 + 1.82 = 3.02. At 30 m the roll would be 4.91, so the cap
    // applies.
    const Case cases[] = {
        {4.0, 0.8, 1.8, 2.24},    // shortest flight
        {22.0, 2.2, 3.6, 4.06},   // longest
        {12.6, 1.4, 3.24, 3.02},
        {30.0, 2.2, 4.32, 4.06},  // roll speed capped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        Battle b(31);
        b.clear_field();
        GameSim& s = b.sim;
        Agent* o = s.spawn_agent(true, V2(0, -50), 0.0);
        isolate(s, o);
        b.run(0.1);
        const double t0 = s.now;
        // The canister leaves the hand 0.4 m ahead of him.
        const Throw t = throw_canister(b, o, V2(0, -49.6 + c.dist), nm::smoke);
        ASSERT_GT(t.released, 0);
        EXPECT_NEAR(t.released - t0, 0.4, GC::DT + 1e-9);  // 0.4 s into "toss"
        EXPECT_DOUBLE_EQ(t.at_release.t0, t.released);      // launched now, not at time 0
        EXPECT_NEAR(t.at_release.dur, c.dur, 1e-9);
        EXPECT_NEAR(t.at_release.vh, c.vh, 1e-9);
        EXPECT_NEAR(t.at_release.h, c.h, 1e-9);
        EXPECT_NEAR(t.arc_end - t.released, c.dur, GC::DT + 1e-9);
        ASSERT_GT(t.settled, 0);
        // The roll has a time limit of 4 s, so a canister that keeps moving must still open its
        // cloud then.
        EXPECT_LE(t.settled - t.arc_end, 4.0 + GC::DT + 1e-9);
        EXPECT_LE(t.hops, 4);
    }
}

TEST(Projectiles, CanisterBouncingOffAWallSettlesOutsideIt) {
    // Short throws landing just short of a wall: they roll into it slowly and may stop on the
    // tick they bounce off it.
    int blocked_ticks = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        Battle b(seed, true, false, {GroundRect{-6, -44.0, 12, 2}});
        b.clear_field();
        GameSim& s = b.sim;
        Agent* o = s.spawn_agent(true, V2(0, -50), 0.0);
        isolate(s, o);
        b.run(0.1);
        // The wall's near face is at z = -44. The landing point runs from -44.2 (seed 8) to -44.9
        // (seed 7), and the 24 seeds cover each of the eight distances three times.
        const double land = -44.0 - 0.2 - 0.1 * static_cast<double>(seed % 8);
        const Throw t = throw_canister(b, o, V2(0, land), seed % 2 ? nm::teargas : nm::smoke);
        ASSERT_GT(t.settled, 0);
        // The cloud's centre must be clear of the wall by the 0.06 m radius, also when the roll
        // ends on the very tick of a bounce.
        EXPECT_FALSE(s.nav.blocked(t.cloud.x, t.cloud.y, 0.06)) << t.cloud.x << "," << t.cloud.y;
        EXPECT_LE(t.settled - t.arc_end, 4.0 + GC::DT + 1e-9);
        blocked_ticks += t.bounced_off ? 1 : 0;
    }
    // At least one throw must have been turned back, or the test could pass without the wall ever
    // being touched.
    EXPECT_GT(blocked_ticks, 0);
}

TEST(Projectiles, CloudsLiveDriftAndExpire) {
    for (Name kind : {nm::teargas, nm::smoke}) {
        SCOPED_TRACE(kind.str());
        Battle b(41);
        b.clear_field();
        GameSim& s = b.sim;
        b.run(0.1);
        const double t0 = s.now;
        s.gas_land(V2(-20, -45), kind);
        ASSERT_EQ(s.clouds.size(), 1u);
        // This is a copy taken at landing, so the drift rate stays at hand while the live cloud
        // moves.
        const Cloud c = s.clouds[0];
        const bool smoke = kind == nm::smoke;
        EXPECT_DOUBLE_EQ(c.until - t0, smoke ? 30.0 : 13.0);
        EXPECT_DOUBLE_EQ(c.r, smoke ? 10.0 : 7.5);
        EXPECT_DOUBLE_EQ(c.drift, smoke ? 0.4 : 0.55);
        b.run(3.0);
        EXPECT_NEAR(distance(s.clouds[0].p, s.clouds[0].p0 + s.wind_v * c.drift * (s.now - t0)), 0.0, 1e-9);
        b.run(5.0);  // past 6 s the offset only follows the wind: 6 s of drift
        // The factors are 6 s times the drift rate: 6 * 0.4 = 2.4 for smoke and 6 * 0.55 = 3.3 for
        // tear gas. At this age of 8 s an uncapped drift would give 3.2 and 4.4.
        EXPECT_NEAR(distance(s.clouds[0].p, s.clouds[0].p0 + s.wind_v * (smoke ? 2.4 : 3.3)), 0.0, 1e-9);
        // This brings the cloud to 0.2 s before its end, at 29.8 s for smoke or 12.8 s for tear
        // gas; the next 0.3 s carries it 0.1 s past.
        b.run((smoke ? 30.0 : 13.0) - 8.0 - 0.2);
        EXPECT_EQ(s.clouds.size(), 1u);
        b.run(0.3);
        EXPECT_TRUE(s.clouds.empty());
    }
}

TEST(Projectiles, InSmokeBoundary) {
    Battle b(43);
    b.clear_field();
    GameSim& s = b.sim;
    EXPECT_FALSE(s.any_smoke());
    s.gas_land(V2(0, -40), nm::teargas);
    EXPECT_FALSE(s.any_smoke());
    EXPECT_FALSE(s.in_smoke(V2(0, -40)));  // tear gas hides nobody
    s.gas_land(V2(10, -40), nm::smoke);
    EXPECT_TRUE(s.any_smoke());
    // No tick has run since the landing. The cloud's r is 10 m, yet cover ends between 6.47 and
    // 6.5 m, so the hiding radius is well inside the nominal one.
    const std::pair<double, bool> cases[] = {{0.0, true}, {6.4, true}, {6.47, true}, {6.5, false}, {9.9, false}};
    for (auto [d, in] : cases) EXPECT_EQ(s.in_smoke(V2(10 + d, -40)), in) << d;
}

// Scripted battle: the standard start, a tear-gas toss from squad 1 into the crowd.
TEST(Projectiles, TearGasTossMakesACloudAndMovesTheMoods) {
    Battle b(47);
    GameSim& s = b.sim;
    b.run(1.0);
    Agent* o = s.squads.at(0)->units.at(0);
    const V2 crowd = s.centroid(s.crowd);
    std::vector<double> clouds;
    s.fx.connect([&](Name t, V3, V3, double extra) {
        if (t == nm::cloud) clouds.push_back(extra);
    });
    // The moods are read after the first second of battle, so only changes from the toss onwards
    // are compared.
    const double anger = s.anger, fear = s.fear;
    o->toss_target = crowd;
    o->throw_kind = nm::teargas;
    s.toss(o);
    // Stopping on the tick the cloud appears leaves the moods little time to drift before they are
    // checked.
    for (int i = 0; i < 30 * 8 && clouds.empty(); ++i) s.step(GC::DT);
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0], 0.0);
    ASSERT_EQ(s.clouds.size(), 1u);
    EXPECT_EQ(s.clouds[0].kind, nm::teargas);
    EXPECT_GT(s.anger, anger);
    EXPECT_GT(s.fear, fear + 8.0);
    EXPECT_EQ(b.audio.count("gas_launch"), 1);
    // The gas needs some time to act on people, so the crowd is counted only after a further 1.2
    // s.
    b.run(1.2);
    int gassed = 0;
    for (Agent* p : s.crowd) gassed += p->gassed > 0.0 ? 1 : 0;
    EXPECT_GT(gassed, 0);
    EXPECT_EQ(b.audio.count("gas_hiss"), 1);
}

}  // namespace
}  // namespace zk
