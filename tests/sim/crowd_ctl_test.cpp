// The crowd controller: growth, throwing share, arming, the rally point and riot clustering.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/ops_ctl.h"
#include "tests/sim/police_crowd_fixture.h"

namespace zk::pctest {
namespace {

TEST(CrowdGrowth, StartWantsTwentySixAndSpawnsWithinTheInterval) {
    // At anger 10 the next arrival comes between about 1.97 and 5.07 s later; a harder stage
    // divides that by its hardness.
    for (double hard : {1.0, 2.0}) {
        SCOPED_TRACE(hard);
        Battle b(11);
        GameSim& s = b.sim;
        s.HARD = hard;
        ASSERT_EQ(s.CROWD_BASE, 24);
        EXPECT_EQ(s.cro->want(), 26);
        // The first arrival comes 4 s in.
        int ticks = 0;
        while (s.cro->spawned == 0 && ticks < 30 * 10) {
            s.anger = 10.0;
            b.sim.step(GC::DT);
            ++ticks;
        }
        ASSERT_EQ(s.cro->spawned, 1);
        EXPECT_GE(s.now, 4.0 - 1e-9);
        EXPECT_GE(s.cro->cs_spawn_t, 1.9727 / hard);
        EXPECT_LE(s.cro->cs_spawn_t, 5.0728 / hard);
    }
}

TEST(CrowdGrowth, OperationsShapeTheArrivals) {
    // A curfew stretches the wait for the next arrival 2.2 times; a cut internet stops arrivals
    // while it lasts; a checkpoint closes its entry, so arrivals come by the other ones.
    struct Case {
        Name op;
        double lo, hi;  // the wait after the first arrival, at anger 10
    };
    for (const Case& c : {Case{nm::curfew, 1.9727 * 2.2, 5.0728 * 2.2}, Case{nm::net_off, 0, 0},
                          Case{nm::checkpoint, 1.9727, 5.0728}}) {
        SCOPED_TRACE(c.op.str());
        Battle b(11);
        GameSim& s = b.sim;
        s.spawns = {V2(-30, 40), V2(30, 40)};
        s.cro->cs_rally = V2(-30, 30);  // the checkpoint closes the entry nearest the rally point
        ASSERT_TRUE(s.ops->use_op(c.op));
        int ticks = 0;
        while (s.cro->spawned == 0 && ticks < 30 * 20) {
            s.anger = 10.0;
            s.step(GC::DT);
            ++ticks;
        }
        if (c.op == nm::net_off) {
            EXPECT_EQ(s.cro->spawned, 0) << "an arrival while the internet was cut";
            continue;
        }
        ASSERT_EQ(s.cro->spawned, 1);
        EXPECT_GE(s.cro->cs_spawn_t, c.lo);
        EXPECT_LE(s.cro->cs_spawn_t, c.hi);
        if (c.op == nm::checkpoint) {
            ASSERT_EQ(s.ops->checkpoint_spawn(), V2(-30, 40));
            const Agent* last = s.crowd.back();
            EXPECT_GT(last->pos.x, 0.0) << "an arrival through the closed entry";
        }
    }
}

TEST(CrowdGrowth, NoArrivalsWhileEveryEntryIsWatched) {
    Battle b(12);
    GameSim& s = b.sim;
    s.spawns = {V2(0, 0)};  // the police stand there
    b.run(8);
    EXPECT_EQ(s.cro->spawned, 0);
}

TEST(CrowdMoods, ThrowingShare) {
    struct Case {
        double anger, fear;
        bool aimed;
        double share;
    };
    const Case cases[] = {{34, 0, false, 0.0},  {35, 0, false, 0.15},  {65, 0, false, 0.3808},
                          {100, 0, false, 0.65}, {65, 50, false, 0.2475}, {60, 0, true, 0.5423}};
    Battle b;
    for (const Case& k : cases) {
        b.sim.anger = k.anger;
        b.sim.fear = k.fear;
        EXPECT_NEAR(b.sim.cro->throw_share(k.aimed), k.share, 5e-4) << k.anger << " " << k.fear;
    }
}

// A lone protester with a looted baton first in the list must not stop the others' disarming.
TEST(CrowdArming, LootedBatonDoesNotStallDisarming) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    Agent* looter = b.protester(V2(0, 20));
    looter->stick = nm::baton;
    looter->g_baton = true;
    Agent* armed = b.protester(V2(2, 20));
    armed->stick = nm::branch;
    s.anger = 40;
    s.cro->_arming();
    EXPECT_EQ(looter->stick, nm::baton);
    EXPECT_TRUE(armed->stick.empty());
    s.cro->disarm(looter);
    EXPECT_EQ(looter->stick, nm::baton);
}

// The rally point's distance from the police centre after one rally step.
double rally_gap(double anger, double fear, bool after_aim) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    const V2 pc(0, 0);
    s.cro->cs_rally = V2(0, 1);
    s.anger = anger;
    s.fear = fear;
    s.cro->cs_back_until = after_aim ? s.now + 9 : 0;
    s.cro->_rally(true, pc);
    return distance(s.cro->cs_rally, pc);
}

TEST(CrowdRally, KeepsItsDistanceFromThePolice) {
    EXPECT_NEAR(rally_gap(0, 0, false), 12.0, 1e-6);
    EXPECT_NEAR(rally_gap(100, 0, false), 4.5, 1e-6);
    EXPECT_NEAR(rally_gap(50, 50, false), 11.1375, 1e-3);
    EXPECT_NEAR(rally_gap(50, 50, true), 18.1375, 1e-3);
}

TEST(CrowdRally, MarchesOnTheNearestSiteAndRetreatsInFear) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    s.cro->cs_rally = V2(20, 20);
    s.anger = 50;
    s.fear = 0;
    const int gen = s.cro->cs_gen;
    s.cro->_rally(false, V2());
    // Site A (-5.6, -12) is nearest; the step is (0.55 + 0.25) * 0.5 = 0.4 m toward it.
    const V2 A(-5.6, -12);
    EXPECT_NEAR(distance(s.cro->cs_rally, V2(20, 20)), 0.4, 1e-6);
    EXPECT_NEAR(distance(s.cro->cs_rally, A), distance(V2(20, 20), A) - 0.4, 1e-6);
    EXPECT_EQ(s.cro->cs_gen, gen + 1);
    // The shared lattice point is on the 4 m grid.
    EXPECT_NEAR(std::fmod(std::abs(s.cro->cs_rally_q.x), 4.0), 0.0, 1e-9);

    s.fear = 80;
    const V2 before = s.cro->cs_rally;
    s.cro->_rally(false, V2());
    EXPECT_NEAR(distance(s.cro->cs_rally, A), distance(before, A) + 0.08, 1e-6);
    EXPECT_TRUE(s.cro->cs_route.empty());
}

// Riot clustering over a hand-made live crowd: a tight group of 50 plus one more at a gap.
int riot_count(double gap) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    for (int i = 0; i < 50; ++i) b.protester(V2(-20 + (i % 10) * 0.25, 20 + (i / 10) * 0.25));
    // The group's easternmost member stands at x = -17.75; the extra one east of it by the gap.
    b.protester(V2(-17.75 + gap, 20));
    s.cro->_groups();
    return s.cro->cs_riot;
}

// The shared lattice point is put on free ground first and kept only when it sees the rally
// point; a wall between them leaves the rally point itself.
TEST(CrowdRally, LatticePointSnapsToFreeGroundThatSeesTheRally) {
    struct Case {
        double wall_z0, wall_z1;  // a wall along x over the lattice point (20, 20)
        bool snapped;             // the snapped lattice point lies on the rally point's side
    };
    for (const Case& c : {Case{19.8, 21.0, true}, Case{19.0, 20.2, false}}) {
        Battle b(1, ForceAllocation{}, {GroundRect{10.0, c.wall_z0, 20.0, c.wall_z1 - c.wall_z0}});
        b.clear_crowd();
        GameSim& s = b.sim;
        const V2 p(21.0, 18.2);  // rounds to (20, 20) on the 4 m lattice
        s.cro->cs_rally = p;
        s.anger = 0.0;
        s.fear = 200.0 / 3.0;  // the rally point neither advances nor retreats
        s.cro->_rally(false, V2());
        ASSERT_NEAR(distance(s.cro->cs_rally, p), 0.0, 1e-9);
        const V2 q = s.cro->cs_rally_q;
        if (c.snapped) {
            EXPECT_GT(distance(q, p), 0.5);
            EXPECT_FALSE(s.nav.blocked(q.x, q.y));
            EXPECT_LT(q.y, c.wall_z0);
            EXPECT_TRUE(s.nav.line_free(q, p));
        } else {
            EXPECT_NEAR(distance(q, p), 0.0, 1e-9) << q.x << " " << q.y;
        }
    }
}

TEST(CrowdRiot, FiftyIsNoRiotFiftyOneLinkedIs) {
    EXPECT_EQ(riot_count(40.0), 0);
    EXPECT_EQ(riot_count(5.9), 51);
    EXPECT_EQ(riot_count(6.0), 0);
}

TEST(CrowdRiot, RiotRaisesAngerAndAnnouncesOnce) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    int notes = 0;
    auto c = s.note.connect([&](const std::string&, const std::string&) { ++notes; });
    for (int i = 0; i < 60; ++i) b.protester(V2((i % 10) * 0.4, 20 + (i / 10) * 0.4));
    s.cro->_groups();
    s.cro->_groups();
    EXPECT_EQ(notes, 1);
    EXPECT_GE(s.anger, 80.0);
    EXPECT_TRUE(s.cro->riot_formed);
    c.disconnect();
}

TEST(CrowdKeepOff, PushesProtestersOutOfTheOfficersRing) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    Agent* o = b.squad(1)->units[0];
    o->pos = V2(20, 20);  // away from his squad-mates
    Agent* p = b.protester(o->pos + V2(0, 1.0));
    Agent* looter = b.protester(o->pos + V2(0, -1.0));
    LootItem item;
    looter->loot = &item;
    s.cro->keep_off();
    EXPECT_NEAR(distance(p->pos, o->pos), GC::KEEP, 1e-9);
    EXPECT_NEAR(distance(looter->pos, o->pos), 1.0, 1e-9);
    looter->loot = nullptr;
}

TEST(CrowdKeepOff, ARoadClosureAlongAWallNeverPushesAnyoneIntoIt) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    s.nav.add_box(24.0, 20.0, 2.0, 6.0, 0.0, true);  // a building whose face runs along x = 22
    s.nav.refresh();
    s.cro->blocks.assign(1, CrowdBlock(21.0, 20.0, 1.7));  // a barrier 1 m off the wall
    Agent* p = b.protester(V2(21.6, 20.3));
    s.live_crowd.assign(1, p);
    s.cro->keep_off();
    EXPECT_FALSE(s.nav.blocked(p->pos.x, p->pos.y)) << p->pos.x << " " << p->pos.y;
    EXPECT_LT(p->pos.x, 22.0);
    s.cro->blocks.clear();
}

}  // namespace
}  // namespace zk::pctest
