// One protester's decision: gas and jet reactions, leaving, walking pace, throwing, intervals.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/sim/police_crowd_fixture.h"

namespace zk::pctest {
namespace {

// A cleared battle with n protesters standing in a row north of the police.
struct CrowdScene : Battle {
    std::vector<Agent*> ps;
    // Clearing the field first makes n the whole crowd, and the leaving limits depend on that
    // number. Thirteen protesters, for example, stand from x = -10 to -2.8.
    explicit CrowdScene(int n, uint64_t seed = 5) : Battle(seed) {
        clear_crowd();
        for (int i = 0; i < n; ++i) ps.push_back(protester(V2(-10 + i * 0.6, 25)));
    }
    // Makes one decision without a tick, so sim.now stands still and a stamp set to now is exactly
    // zero seconds old.
    void decide(Agent* p, double dt = 0.1) { sim.cro->_decide(p, dt, 0.0, false, V2(), V2()); }
};

TEST(CrowdDecide, SmallGassedOrSoakedCrowdsNeverLeave) {
    struct Case {
        int n;
        bool gas;
        bool may_leave;
    };
    // The last crowd size that never leaves and the first that may: 12 and 13 for gas, 8 and 9 for
    // the jet.
    const Case cases[] = {{12, true, false}, {13, true, true}, {8, false, false}, {9, false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.n);
        CrowdScene c(k.n);
        int left = 0;
        // Leaving is a matter of chance, so the reaction is armed again for 20 rounds, 260
        // decisions with 13 protesters; only whether anyone left is compared, not how many.
        for (int round = 0; round < 20; ++round)
            for (Agent* p : c.ps) {
                p->leaving = false;
                if (k.gas) {
                    p->gassed = c.sim.now;
                    p->gas_done = false;
                } else {
                    p->soaked = c.sim.now;
                    p->soak_done = false;
                }
                c.decide(p);
                if (p->leaving) ++left;
                EXPECT_GE(p->regroup, k.gas ? 9.0 : 10.0);
            }
        EXPECT_EQ(left > 0, k.may_leave);
    }
}

// Three protesters are too few for anyone to leave, so p stays, and with both reactions armed anew
// it has 30 chances to drop the baton.
TEST(CrowdDecide, LootedBatonSurvivesGasAndJet) {
    CrowdScene c(3);
    Agent* p = c.ps[0];
    p->stick = nm::baton;
    p->g_baton = true;
    for (int i = 0; i < 30; ++i) {
        p->gassed = c.sim.now;
        p->gas_done = false;
        p->soaked = c.sim.now;
        p->soak_done = false;
        c.decide(p);
    }
    EXPECT_EQ(p->stick, nm::baton);
}

TEST(CrowdDecide, LeaverExitsAtTheSpawnFarthestFromThePolice) {
    CrowdScene c(3);
    GameSim& s = c.sim;
    s.spawns = {V2(0, 30), V2(30, 20), V2(-30, 20)};
    Agent* p = c.ps[0];
    p->leaving = true;
    p->fled_at = s.now - 5;
    // From here the three spawns are about 29, 7 and 55 m away, so the western one has to win.
    const V2 pc(25, 15);  // police near the eastern spawn
    s.cro->_leave(p, 0.1, true, pc, V2());
    EXPECT_EQ(p->exit, V2(-30, 20));
    EXPECT_EQ(p->anim, nm::walk);
    // Walking, it is removed within 2 m of the exit.
    for (int i = 0; i < 400 && !p->gone; ++i) s.cro->_leave(p, 0.1, true, pc, V2());
    EXPECT_TRUE(p->gone);
    EXPECT_LT(distance(p->pos, V2(-30, 20)), 2.0 + GC::P_WALK * 0.1);
    EXPECT_EQ(s.cro->left_field, 1);
}

// Gassed again on its way out and still leaving, a protester plans a new way instead of vanishing
// where it stands.
TEST(CrowdDecide, LeaverGassedAgainKeepsWalkingOut) {
    // More than 12 in the crowd, so gas can turn p into a leaver again; in a smaller crowd the
    // loop below would not get its case.
    CrowdScene c(20);
    GameSim& s = c.sim;
    Agent* p = c.ps[0];
    p->leaving = true;
    p->fled_at = s.now - 5;
    for (int i = 0; i < 5; ++i) s.cro->_leave(p, 0.1, false, V2(), V2());
    ASSERT_FALSE(is_unset(p->exit));
    bool tried = false;
    for (int round = 0; round < 40 && !tried; ++round) {
        p->gassed = s.now;
        p->gas_done = false;
        c.decide(p);
        // The gas reaction chose to stay: make p a leaver again and gas it anew, up to 40 times.
        if (!p->leaving) {
            p->leaving = true;
            continue;
        }
        tried = true;
        // Moves the flight back past the four-second wait, so the next decision has to act on
        // leaving.
        p->fled_at = s.now - 5;
        c.decide(p);
        EXPECT_FALSE(p->gone);
        EXPECT_FALSE(is_unset(p->exit));
        EXPECT_FALSE(p->path.empty());
    }
    EXPECT_TRUE(tried);
}

TEST(CrowdDecide, LeaverWaitsFourSecondsAfterItsFlight) {
    CrowdScene c(3);
    Agent* p = c.ps[0];
    p->leaving = true;
    p->fled_at = c.sim.now - 3.9;
    const V2 at = p->pos;
    c.decide(p);
    EXPECT_EQ(p->pos, at);
    EXPECT_TRUE(is_unset(p->exit));
}

TEST(CrowdDecide, RunsToAFarSlotAndWalksToANearOne) {
    for (const double d : {15.0, 12.0}) {
        CrowdScene c(1);
        Agent* p = c.ps[0];
        c.sim.cro->cs_rally = p->pos + V2(d, 0);
        // A zero slot puts the target on the rally point itself, and tgt_gen at -1 marks the
        // stored target as out of date, so d is the distance to cover. Exactly 12 m still walks.
        p->slot = V2(0, 0);
        p->tgt_gen = -1;
        p->regroup = 0;
        c.decide(p);
        EXPECT_EQ(p->anim, d > 12 ? nm::run : nm::walk) << d;
    }
}

TEST(CrowdDecide, TargetsStayOutOfClouds) {
    CrowdScene c(1);
    GameSim& s = c.sim;
    Agent* p = c.ps[0];
    p->slot = V2(0, 0);
    p->tgt_gen = -1;
    s.cro->cs_rally = p->pos + V2(0, 20);
    // The rally point lies only 3 m from the cloud's centre, so the plain target would be inside
    // and has to be moved out.
    const V2 centre = s.cro->cs_rally + V2(0, 3);
    s.clouds.push_back(Cloud{centre, centre, s.now, s.now + 30, nm::smoke, 10.0, 0.4});
    // One long step carries it all the way: to the target moved out to 5.5 m from the cloud.
    c.decide(p, 10.0);
    EXPECT_NEAR(distance(p->pos, centre), 5.5, 1e-6);
}

TEST(CrowdDecide, InPlaceWithoutPoliceNeverThrowsAndIsCalm) {
    CrowdScene c(1);
    GameSim& s = c.sim;
    for (Agent* o : s.police) o->pos += V2(0, -40);
    c.relist();
    Agent* p = c.ps[0];
    // Lowest rank, a throwing share of 1.0 and a running retaliate time all favour a throw, so the
    // missing officers are what prevents it.
    p->rank = 0.0;
    p->retaliate = s.now + 10;
    s.cro->cs_rally = p->pos;
    p->slot = V2(0, 0);
    p->tgt_gen = -1;
    s.cro->_decide(p, 0.1, 1.0, false, V2(), V2());
    EXPECT_NE(p->anim, nm::throw_);
    EXPECT_TRUE(p->calm);

    // With officers about 6 m away it throws and is visited more often.
    for (Agent* o : s.police) o->pos += V2(0, 40);
    c.relist();
    p->pos = V2(0, 5);
    s.cro->cs_rally = p->pos;
    p->tgt_gen = -1;
    s.cro->_decide(p, 0.1, 1.0, false, V2(), V2());
    EXPECT_EQ(p->anim, nm::throw_);
    EXPECT_FALSE(p->calm);
}

TEST(CrowdSchedule, IntervalsFollowThePhase) {
    CrowdScene c(1);
    GameSim& s = c.sim;
    Agent* p = c.ps[0];
    s.cro->cs_rally = p->pos;
    p->slot = V2(0, 0);
    p->tgt_gen = -1;
    for (Agent* o : s.police) o->pos += V2(0, -40);  // calm in place
    c.relist();
    struct Case {
        int64_t tick;
        bool cloud;
        int k;
    };
    // Index 0: the phase is tick mod 12.
    const Case cases[] = {{3, false, 3}, {9, false, 3}, {6, false, 6}, {12, false, 12}, {24, true, 6}};
    for (const Case& k : cases) {
        p->calm = true;
        p->lod_k = 3;
        s.clouds.clear();
        // The cloud is over 70 m from the protester: its mere presence shortens the longest
        // interval from 12 to 6.
        if (k.cloud) s.clouds.push_back(Cloud{V2(30, -40), V2(30, -40), s.now, s.now + 30, nm::smoke, 10.0, 0.4});
        s.tick = k.tick;
        s.cro->_schedule(GC::DT, 0.0, false, V2());
        EXPECT_EQ(p->lod_k, k.k) << k.tick;
    }
    // A 12-tick protester skips the visits between.
    p->lod_k = 12;
    p->g_dur = 0;
    s.tick = 15;
    // Tick 15 is phase 3, where a visit would have set 3 as in the first case; an unchanged 12
    // shows that p was passed over.
    s.cro->_schedule(GC::DT, 0.0, false, V2());
    EXPECT_EQ(p->lod_k, 12);
}

}  // namespace
}  // namespace zk::pctest
