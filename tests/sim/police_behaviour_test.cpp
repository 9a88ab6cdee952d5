// Officer behaviour: arrests and their interruptions, the search budget, watchdog and stances.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/police_crowd_fixture.h"

namespace zk::pctest {
namespace {

// One arresting officer of squad 1 standing at the origin, facing +z; the crowd cleared.
struct ArrestScene : Battle {
    Squad* sq = nullptr;
    Agent* cop = nullptr;
    ArrestScene() {
        // Clearing the crowd runs one tick, so the poses and homes are set after it; home is then
        // the spot each officer really stands on, with no way back left to walk.
        clear_crowd();
        sq = squad(1);
        for (Agent* o : sq->units) {
            o->stance = nm::brace;
            o->yaw = o->rest_yaw = 0.0;
            o->home = o->pos;
        }
        cop = sq->units[0];
        // Only this officer gets the arrest stance. His squad mates stay braced, so a seizure in
        // these tests can be traced to him.
        cop->stance = nm::arrest;
    }
    void step() { sim.step(GC::DT); }
};

TEST(PoliceArrest, SeizesOnlyLiveProtestersInFrontAndOutOfSmoke) {
    struct Case {
        const char* what;
        double angle;  // off the officer's heading
        bool fleeing;
        bool smoke;
        bool seized;
    };
    const Case cases[] = {
        {"in front", 0.3, false, false, true},
        {"70 degrees off", 70 * PI / 180, false, false, false},
        {"fleeing", 0.0, true, false, false},
        {"in smoke", 0.0, false, true, false},
    };
    // Each case builds its own scene, so a prisoner taken in one case can't keep the officer busy
    // in the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ArrestScene a;
        // The officer's yaw is 0, so the case angle is also the bearing in the world; each
        // protester stands 4 m from him.
        const V2 at = a.cop->pos + forward(k.angle) * 4.0;
        Agent* p = a.protester(at);
        p->mv = k.fleeing;
        if (k.smoke) a.sim.clouds.push_back(Cloud{at, at, a.sim.now, a.sim.now + 30, nm::smoke, 10.0, 0.4});
        // Only the first officer is close enough to reach it.
        a.sim.pol->update(GC::DT);
        // Both ends of the link are checked: the officer's pointer to his prisoner and the
        // prisoner's own arrest phase.
        EXPECT_EQ(a.cop->grabbing == p, k.seized);
        EXPECT_EQ(p->ar_ph == nm::go, k.seized);
    }
}

TEST(PoliceArrest, ThirdOfficerWaitsWhileTwoSquadMatesHoldPrisoners) {
    ArrestScene a;
    // The two prisoners are about 40 m off, so their arrests are still open when the third officer
    // has to choose.
    Agent* p1 = a.protester(V2(40, 40));
    Agent* p2 = a.protester(V2(-40, 40));
    a.sim.pol->arrest(a.sq->units[1], p1);
    a.sim.pol->arrest(a.sq->units[2], p2);
    // 3 m straight ahead is a target he would take if his squad mates were free, so only the two
    // open arrests hold him back.
    Agent* p = a.protester(a.cop->pos + V2(0, 3));
    a.sim.pol->update(GC::DT);
    EXPECT_EQ(a.cop->grabbing, nullptr);
    EXPECT_TRUE(p->live());
}

TEST(PoliceArrest, FullArrestEndsWithThePrisonerRemoved) {
    ArrestScene a;
    Agent* p = a.protester(a.cop->pos + V2(0, 3));
    const double anger = a.sim.anger = 40;
    // The limit of 600 ticks makes a stalled arrest fail the checks below instead of hanging the
    // test.
    for (int i = 0; i < 30 * 20 && !p->gone; ++i) a.step();
    EXPECT_TRUE(p->gone);
    EXPECT_TRUE(p->cuffed);
    EXPECT_EQ(a.cop->grabbing, nullptr);
    EXPECT_EQ(a.cop->busy_until, 0.0);
    EXPECT_GT(a.cop->arrest_cool, 0.0);
    EXPECT_LT(a.sim.anger, anger);
    EXPECT_TRUE(a.sim.pol->arrests.empty());
    EXPECT_EQ(a.sim.pol->arrests_made, 1);
}

// An arrest cut short before the hold: the prisoner kneels at once and leaves 1.5 s later.
TEST(PoliceArrest, InterruptedArrestRemovesThePrisonerSoon) {
    for (const bool by_fall : {true, false}) {
        SCOPED_TRACE(by_fall ? "officer falls" : "officer ordered away");
        ArrestScene a;
        Agent* p = a.protester(a.cop->pos + V2(0, 3));
        a.sim.pol->arrest(a.cop, p);
        for (int i = 0; i < 60; ++i) a.step();  // past the approach
        // The phase must be past the approach and before the hold, or the interruption below would
        // not be the thing that brings the hold on.
        ASSERT_TRUE(p->ar_ph != nm::go && p->ar_ph != nm::hold) << p->ar_ph.c_str();
        if (by_fall) {
            // Setting down by hand doesn't go through the fall code, so the grab has to be
            // released explicitly. In the other branch move_order alone must free him.
            a.cop->down = true;
            a.sim.pol->release_grab(a.cop);
        } else {
            a.sim.select({a.sq});
            a.sim.pol->move_order(V2(0, -30));
            EXPECT_EQ(a.cop->busy_until, 0.0);
        }
        a.step();
        EXPECT_EQ(p->ar_ph, nm::hold);
        EXPECT_EQ(a.cop->grabbing, nullptr);
        // The clock starts after the tick that showed the hold; the 0.1 s tolerance on the 1.5 s
        // wait covers such whole-tick offsets.
        const double t = a.sim.now;
        while (!p->gone && a.sim.now < t + 5) a.step();
        EXPECT_NEAR(a.sim.now - t, 1.5, 0.1);
        // He may have finished the move by now, so either an order still in force or a place
        // within 1 m of home is accepted.
        if (!by_fall) {
            EXPECT_TRUE(a.cop->has_order || distance(a.cop->pos, a.cop->home) < 1.0);
        }
    }
}

TEST(PoliceMovement, OnlySixPathSearchesPerTick) {
    // A wall between the officers and their goal, so nobody has a straight line.
    Battle b(3, ForceAllocation{}, {GroundRect{-20, 5, 40, 1}});
    b.clear_crowd();
    GameSim& s = b.sim;
    // go_toward is called directly and not through a tick, so the shared budget is set here by
    // hand.
    s.nav_budget = 6;
    int planned = 0;
    for (Agent* o : s.police) {
        // An unset goal before the call makes a set one afterwards the sign that this officer got
        // a search.
        o->path_goal = unset_v2();
        s.pol->go_toward(o, V2(0, 20), GC::WALK, GC::DT);
        if (!is_unset(o->path_goal)) ++planned;
    }
    EXPECT_EQ(planned, 6);
    EXPECT_EQ(s.nav_budget, 0);
}

TEST(PoliceMovement, BlockedWayHomeIsGivenUp) {
    Battle b(4, ForceAllocation{}, {GroundRect{-1, 3, 2, 2}});
    b.clear_crowd();
    Agent* o = b.squad(1)->units[0];
    o->stance = nm::idle;
    o->pos = V2(0, 0);
    // The box covers x -1 to 1 and z 3 to 5, so home is at its centre and can't be reached from
    // the origin. The test passes when home has moved to the officer, not the officer to home.
    o->home = V2(0, 4);  // inside the box
    for (int i = 0; i < 30 * 8; ++i) b.sim.step(GC::DT);
    EXPECT_LT(distance(o->home, o->pos), 0.5);
    EXPECT_NE(o->anim, nm::walk);
}

TEST(PoliceStances, AimKeepsItsTargetAndBatonRespectsItsLeash) {
    Battle b;
    b.clear_crowd();
    GameSim& s = b.sim;
    Agent* o = b.squad(1)->units[0];
    o->stance = nm::aim;
    o->pos = o->home = V2(0, 0);
    Agent* far = b.protester(V2(0, 12));
    s.pol->update(GC::DT);
    EXPECT_EQ(o->aim_tgt, far);
    Agent* nearer = b.protester(V2(1, 11));  // only 1 m closer: no switch
    // Clearing aim_re lets the very next update choose again; without it, keeping the old target
    // would prove nothing about the distance rule.
    o->aim_re = 0;
    s.pol->update(GC::DT);
    EXPECT_EQ(o->aim_tgt, far);
    nearer->pos = V2(0, 6);
    // The position was changed by hand, so the neighbour index still holds the old place until it
    // is rebuilt.
    b.relist();
    o->aim_re = 0;
    s.pol->update(GC::DT);
    EXPECT_EQ(o->aim_tgt, nearer);
    EXPECT_EQ(o->weapon, nm::shotgun);

    // Baton: a protester 9 m away is ignored; one within 8 m but 10+ m from the anchor too.
    Battle c;
    c.clear_crowd();
    Agent* q = c.squad(1)->units[0];
    q->stance = nm::baton;
    q->pos = V2(0, 0);
    q->leash = V2(0, -5);
    // 7 m from the officer but 12 m from the leash point at z = -5, so the leash alone rules this
    // target out.
    Agent* p = c.protester(V2(0, 7));
    c.sim.pol->update(GC::DT);
    EXPECT_NE(q->anim, nm::run);
    // Now 3 m from him and 8 m from the leash point: both limits are met and he charges.
    p->pos = V2(0, 3);
    c.relist();
    c.sim.pol->update(GC::DT);
    EXPECT_EQ(q->anim, nm::run);
}

}  // namespace
}  // namespace zk::pctest
