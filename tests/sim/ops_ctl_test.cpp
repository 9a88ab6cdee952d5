// Special operations: states and timers, refusals, the force allocation, and the effects of
// negotiation, aid route, reinforcements and checkpoint.
#include "sim/ops_ctl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sim/crowd_ctl.h"
#include "sim/water_cannon.h"
#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;

// Collects both texts of each note sent after construction, so fa[i] and en[i] belong to the same
// note. The handler captures this, so a Notes must stay where it was built while the sim can still
// send notes. Tests build it after their setup steps, which keeps earlier notes out of the counts.
struct Notes {
    std::vector<std::string> fa, en;
    explicit Notes(GameSim& s) {
        s.note.connect([this](std::string a, std::string b) {
            fa.push_back(std::move(a));
            en.push_back(std::move(b));
        });
    }
};

// Steps to the first tick at or just past t
void run_until(Battle& b, double t) {
    while (b.sim.now < t + 1e-6) b.sim.step(GC::DT);
}

TEST(OpsStates, ForceAllocationLocksTheWaterCannonButNotTheDrones) {
    Battle b;
    ForceAllocation L = GC::fallback_loadout(1);
    L.waterCannon = 0;
    b.sim.ops->apply_stage(L);
    const OpView wc = b.sim.ops->state_of(nm::water_cannon);
    EXPECT_EQ(wc.state, nm::locked);
    // A lock from the allocation leaves used false; a spent once-only operation is also locked but
    // reports used as true, as reinforce does in the next test.
    EXPECT_FALSE(wc.used);
    EXPECT_DOUBLE_EQ(wc.ring, 0.0);
    EXPECT_FALSE(b.sim.ops->use_op(nm::water_cannon));
    EXPECT_FALSE(b.sim.wc->active());
    EXPECT_EQ(b.sim.ops->state_of(nm::drone).state, nm::ready);

    // Applying a second allocation to the same OpsCtl replaces the first: the water cannon comes
    // back, so its lock was not sticky.
    L.drone = 0;
    L.waterCannon = 1;
    b.sim.ops->apply_stage(L);
    EXPECT_EQ(b.sim.ops->state_of(nm::drone).state, nm::locked);
    EXPECT_EQ(b.sim.ops->state_of(nm::water_cannon).state, nm::ready);
}

TEST(OpsStates, TimelinesOfCooldownOnlyDurationAndOnceOperations) {
    Battle b;
    b.clear_field();
    OpsCtl& ops = *b.sim.ops;
    // No tick runs between the three uses below, so all their timers start from this same t.
    const double t = b.sim.now;

    // Negotiate has no running phase: it goes straight to its 150 s cooldown, with the ring
    // starting at 0.
    ASSERT_TRUE(ops.use_op(nm::negotiate));
    OpView v = ops.state_of(nm::negotiate);
    EXPECT_EQ(v.state, nm::cool);
    EXPECT_NEAR(v.secs, 150.0, 1e-9);
    EXPECT_NEAR(v.ring, 0.0, 1e-9);

    ASSERT_TRUE(ops.use_op(nm::curfew));
    v = ops.state_of(nm::curfew);
    EXPECT_EQ(v.state, nm::active);
    EXPECT_NEAR(v.ring, 1.0, 1e-9);
    EXPECT_TRUE(ops.active(nm::curfew));

    // Used here but checked only at the end, to show that 240 s of waiting does not bring a
    // once-only operation back.
    ASSERT_TRUE(ops.use_op(nm::reinforce));

    // Halfway through the 90 s curfew, so the ring has fallen from 1 to 45 / 90 = 0.5. The wide
    // tolerance covers the part of a tick by which run_until overshoots.
    run_until(b, t + 45.0);
    EXPECT_NEAR(ops.state_of(nm::curfew).ring, 0.5, 0.01);
    // A second use while it runs or cools is refused and changes nothing
    const double anger = b.sim.anger;
    EXPECT_FALSE(ops.use_op(nm::curfew));
    EXPECT_FALSE(ops.use_op(nm::negotiate));
    EXPECT_DOUBLE_EQ(b.sim.anger, anger);
    // The end time still counts from the first use, so the refused one did not restart the curfew.
    EXPECT_NEAR(ops.state(nm::curfew)->active_until, t + 90.0, 1e-9);

    run_until(b, t + 90.0);
    v = ops.state_of(nm::curfew);
    EXPECT_EQ(v.state, nm::cool);
    EXPECT_NEAR(v.secs, 150.0, 0.05);
    EXPECT_FALSE(ops.use_op(nm::curfew));

    // Negotiate has cooled since t and is ready at t + 150. Curfew began to cool only at t + 90,
    // so it needs 90 + 150 = 240 s in all.
    run_until(b, t + 150.0);
    EXPECT_EQ(ops.state_of(nm::negotiate).state, nm::ready);
    EXPECT_EQ(ops.state_of(nm::curfew).state, nm::cool);
    run_until(b, t + 240.0);
    EXPECT_EQ(ops.state_of(nm::curfew).state, nm::ready);

    v = ops.state_of(nm::reinforce);
    EXPECT_EQ(v.state, nm::locked);
    EXPECT_TRUE(v.used);
    EXPECT_FALSE(ops.use_op(nm::reinforce));
}

TEST(OpsStates, UnknownIdsAndAnEndedStageRefuse) {
    Battle b;
    OpsCtl& ops = *b.sim.ops;
    EXPECT_FALSE(ops.use_op(Name("teargas")));
    EXPECT_FALSE(ops.can_use(Name("nothing")));
    // An unknown id yields a definition whose own id is empty, which is how a caller can tell that
    // nothing was found.
    EXPECT_TRUE(ops.op_def(Name("nothing")).id.empty());
    EXPECT_EQ(ops.op_def(nm::drone).dur, 40.0);
    b.sim.end_game(true, nullptr);
    EXPECT_FALSE(ops.use_op(nm::warning));
    // The ended stage is refused by use_op alone; state_of still reports ready.
    EXPECT_EQ(ops.state_of(nm::warning).state, nm::ready);
}

TEST(OpsEffects, NegotiationOddsClampAndOutcome) {
    Battle b;
    b.clear_field();
    OpsCtl& ops = *b.sim.ops;
    struct Case {
        double anger, outrage, fear, odds;
    };
    // The first case lands on the lower limit 0.05 and the second on the upper limit 0.8; the
    // third lies between them at 0.35, so it checks the unclamped sum.
    for (const Case& c : {Case{100, 100, 0, 0.05}, Case{0, 0, 100, 0.8}, Case{50, 26, 40, 0.55 - 0.2 - 0.1 + 0.1}}) {
        b.sim.anger = c.anger;
        b.sim.outrage = c.outrage;
        b.sim.fear = c.fear;
        EXPECT_NEAR(ops.negotiate_odds(), c.odds, 1e-12);
    }

    for (int i = 0; i < 20; ++i) b.protester(V2(-5.0 + i * 0.5, 10.0));
    b.sim.step(GC::DT);
    // Set after the step, so that nothing the tick does to these values shifts the exact numbers
    // checked below.
    b.sim.anger = 40;
    b.sim.outrage = 20;
    Notes notes(b.sim);
    int n = 0, before = 0;
    for (Agent* p : b.sim.crowd) before += p->leaving ? 1 : 0;
    for (Agent* p : b.sim.live_crowd) n += p->assault ? 0 : 1;
    ASSERT_TRUE(ops.use_op(nm::negotiate));
    // Starting from minus the earlier leavers makes the sum count only those whom the talks sent
    // away.
    int leaving = -before;
    for (Agent* p : b.sim.crowd) leaving += p->leaving ? 1 : 0;
    ASSERT_EQ(notes.en.size(), 1u);
    // Either outcome is accepted; whether anyone left decides which effects and which note must
    // follow.
    if (leaving > 0) {
        // 30 to 40 % of those not attacking walk out
        EXPECT_GE(leaving, std::lround(0.3 * n) - 1);
        // With n = 20 the accepted range is 5 to 8 people.
        EXPECT_LE(leaving, std::lround(0.4 * n));
        EXPECT_DOUBLE_EQ(b.sim.anger, 32.0);
        EXPECT_EQ(notes.en[0], "Talks worked — " + std::to_string(leaving) + " people are leaving the district");
    } else {
        EXPECT_GT(b.sim.anger, 40.0);
        EXPECT_EQ(notes.en[0], "Talks failed — the crowd is angrier");
    }
}

TEST(OpsEffects, AidRouteTakesTheInjuredAway) {
    struct Case {
        double anger, anger_after;
    };
    // Anger falls by 3 + 1.5 per injured, never below 5
    for (const Case& c : {Case{20, 12.5}, Case{10, 5}}) {
        // With three injured the fall is 3 + 3 * 1.5 = 7.5: 20 becomes 12.5, while 10 would become
        // 2.5 and is held at 5.
        Battle b;
        b.clear_field();
        for (int i = 0; i < 3; ++i) b.protester(V2(i, 10.0))->down = true;
        Agent* standing = b.protester(V2(5, 10.0));
        b.sim.step(GC::DT);
        b.sim.anger = c.anger;
        b.sim.outrage = 20;
        Notes notes(b.sim);
        ASSERT_TRUE(b.sim.ops->use_op(nm::aid_route));
        EXPECT_DOUBLE_EQ(b.sim.anger, c.anger_after);
        EXPECT_DOUBLE_EQ(b.sim.outrage, 8.0);
        ASSERT_EQ(notes.fa.size(), 1u);
        EXPECT_EQ(notes.fa[0], "مسیر امدادی باز شد — 3 زخمی منتقل شدند");
        // The injured are looked for only after another tick; the standing protester must still be
        // in the crowd then.
        b.sim.step(GC::DT);
        for (Agent* p : b.sim.crowd) EXPECT_FALSE(p->down);
        EXPECT_NE(std::find(b.sim.crowd.begin(), b.sim.crowd.end(), standing), b.sim.crowd.end());
    }
    // With nobody injured the note carries no count.
    Battle b;
    b.clear_field();
    Notes notes(b.sim);
    ASSERT_TRUE(b.sim.ops->use_op(nm::aid_route));
    EXPECT_EQ(notes.en.back(), "Aid route opened");
}

TEST(OpsEffects, ReinforcementsFormANewSquadFacingTheRally) {
    Battle b;
    b.sim.reinforce_pts = {V2(0.0, -30.0)};
    // The new id is compared with that of the last squad in the list, where the new squad is also
    // appended.
    const int top = b.sim.squads.back()->id;
    int changed = 0;
    b.sim.selection_changed.connect([&] { ++changed; });
    ASSERT_TRUE(b.sim.ops->use_op(nm::reinforce));
    const Squad* sq = b.sim.squads.back();
    EXPECT_EQ(sq->id, top + 1);
    EXPECT_EQ(sq->formation, nm::rank2);
    EXPECT_EQ(sq->name_fa, GC::sq_name(sq->id));
    EXPECT_EQ(sq->c_fire, 2);
    EXPECT_EQ(sq->c_gas, 1);
    EXPECT_EQ(sq->c_bang, 2);
    // Must stop the test on failure, because units[3] is read below.
    ASSERT_GE(sq->units.size(), 4u);
    EXPECT_LE(sq->units.size(), 6u);
    EXPECT_EQ(changed, 1);
    const Agent* first = sq->units[0];
    EXPECT_NEAR(first->pos.x, -0.8, 1e-9);
    EXPECT_NEAR(first->pos.y, -30.0, 1e-9);
    EXPECT_EQ(first->row, 1);
    EXPECT_NEAR(first->yaw, yaw_to(first->pos, b.sim.cro->cs_rally), 1e-9);
    EXPECT_DOUBLE_EQ(sq->face, first->yaw);
    EXPECT_NEAR(sq->units[3]->pos.y, -30.95, 1e-9);  // the second rank
}

TEST(OpsEffects, CheckpointBlocksTheFirstNearestSpawnAndClearsItsPropsOnce) {
    Battle b;
    b.clear_field();
    OpsCtl& ops = *b.sim.ops;
    b.sim.cro->cs_rally = V2(0.0, 5.0);
    // The last two spawns are both 10 m from the rally point, and the earlier one in the list wins
    // the tie; the first is about 40 m away.
    b.sim.spawns = {V2(20.0, 40.0), V2(10.0, 5.0), V2(-10.0, 5.0)};
    EXPECT_TRUE(is_unset(ops.checkpoint_spawn()));
    int changed = 0;
    ops.props_changed.connect([&] { ++changed; });
    const int boxes = b.sim.nav.count();
    ASSERT_TRUE(ops.use_op(nm::checkpoint));
    EXPECT_EQ(ops.checkpoint_spawn(), V2(10.0, 5.0));
    ASSERT_EQ(ops.props.size(), 4u);
    EXPECT_EQ(b.sim.nav.count(), boxes + 4);
    // Placing signals once per prop, whereas the clearing below signals once for all four.
    EXPECT_EQ(changed, 4);
    // Barriers either side of the road into the district, cones farther out
    EXPECT_EQ(ops.props[0]->model, Name("crowd_barrier"));
    EXPECT_NEAR(ops.props[0]->p.y, 5.0 - 1.3, 1e-9);
    // The road from the spawn to the rally point runs along negative x, a heading of -PI / 2; the
    // added quarter turn brings the barrier's yaw to 0.
    EXPECT_NEAR(ops.props[0]->yaw, -PI / 2 + PI / 2, 1e-9);
    EXPECT_EQ(ops.props[3]->model, Name("traffic_cone"));
    EXPECT_NEAR(ops.props[3]->p.y, 5.0 + 3.0, 1e-9);

    const double t = b.sim.now;
    // The two runs stop 0.1 s either side of the 120 s expiry, so props cleared too early or too
    // late both fail.
    run_until(b, t + 120.0 - 0.1);
    EXPECT_EQ(ops.props.size(), 4u);
    changed = 0;
    run_until(b, t + 120.0 + 0.1);
    EXPECT_TRUE(ops.props.empty());
    // The props are listed both in ops and in the operation's own state, and expiry must empty
    // both.
    EXPECT_TRUE(ops.state(nm::checkpoint)->props.empty());
    EXPECT_EQ(b.sim.nav.count(), boxes);
    EXPECT_EQ(changed, 1);
    // The blocked spawn is remembered; only the active check makes it block
    EXPECT_EQ(ops.checkpoint_spawn(), V2(10.0, 5.0));
    EXPECT_FALSE(ops.active(nm::checkpoint));
}

TEST(OpsEffects, TimedOperationsNoteTheirStart) {
    Battle b;
    b.clear_field();
    Notes notes(b.sim);
    const double anger = b.sim.anger;
    for (Name id : {nm::curfew, nm::warning, nm::net_off}) ASSERT_TRUE(b.sim.ops->use_op(id));
    ASSERT_EQ(notes.fa.size(), 3u);
    EXPECT_EQ(notes.fa[0], "منع رفت‌وآمد اعلام شد");
    EXPECT_EQ(notes.fa[2], "اینترنت منطقه قطع شد — تا ۱ دقیقه کسی اضافه نمی‌شود");
    EXPECT_GT(b.sim.anger, anger);
    EXPECT_TRUE(b.sim.ops->active(nm::net_off));
    // One sound for each of the three operations.
    EXPECT_EQ(b.audio.count("radio_static_short"), 3);
}

}  // namespace
}  // namespace zk
