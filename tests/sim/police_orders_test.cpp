// Squad commands: move orders and line-ups, formations, stances, volleys, throws and bangs.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "sim/ops_ctl.h"
#include "tests/sim/police_crowd_fixture.h"

namespace zk::pctest {
namespace {

TEST(PoliceOrders, MoveOrderWithoutLiveSquadDoesNothing) {
    Battle b;
    GameSim& s = b.sim;
    Squad* sq = b.squad(1);
    s.select({sq});
    // The squad falls after it was selected, so the order does reach a selection, but one without
    // a live officer.
    b.thin(sq, 0);
    int markers = 0;
    auto c = s.marker.connect([&](V2, const std::string&) { ++markers; });
    s.pol->move_order(V2(5, 5));
    EXPECT_EQ(markers, 0);
    // An order that goes through empties the selection; one that does nothing has to leave it as
    // it was.
    ASSERT_EQ(s.selected.size(), 1u);
    for (const Agent* o : sq->units) EXPECT_FALSE(o->has_order);
    // The slot writes to a local counter, so it is cut off before that counter goes out of scope.
    c.disconnect();
}

// Centre of a squad's order slots along a direction.
double along(const Squad& sq, V2 dir) {
    double sum = 0;
    int n = 0;
    for (const Agent* o : sq.units)
        if (o->has_order) {
            // While an order is in force, leash holds the officer's slot, so the mean of these
            // projections is the centre of the line-up.
            sum += glm::dot(o->leash, dir);
            ++n;
        }
    // With no orders the result is NAN, which fails every EXPECT_NEAR; a 0 could pass for a real
    // position.
    return n ? sum / n : NAN;
}

TEST(PoliceOrders, SquadsLineUpSideBySideKeepingTheirOrder) {
    Battle b;
    GameSim& s = b.sim;
    Squad* a = b.squad(1);  // line, front row
    Squad* r = b.squad(2);  // rank2, behind
    ASSERT_EQ(a->formation, nm::line);
    ASSERT_EQ(r->formation, nm::rank2);
    // Put squad 2 to the east of squad 1 so its slot must be the eastern one when moving north.
    for (Agent* o : r->units) o->pos.x += 10;
    s.select({a, r});
    int markers = 0;
    auto c = s.marker.connect([&](V2, const std::string& col) {
        ++markers;
        EXPECT_EQ(col, "#5dff8a");
    });
    const V2 dest(0, 30);
    s.pol->move_order(dest);
    EXPECT_EQ(markers, 1);
    EXPECT_TRUE(s.selected.empty());

    // The group's centre lies south-east of dest, so the travel direction d and side (d.z, -d.x).
    V2 mid(0, 0);
    for (const Agent* o : s.police)
        if (o->squad == a || o->squad == r) mid += o->pos;
    // Two squads of six officers, all still standing, make the twelve.
    mid /= 12.0;
    const V2 d = glm::normalize(dest - mid);
    // The side vector is the travel direction turned to its right: going north, d = (0, 1) gives
    // (1, 0), which is east.
    const V2 sd(d.y, -d.x);
    // The line is 4.5 m wide, the double rank 2.25 m, with a 1.6 m gap: 8.35 m in all. Centred on
    // dest, squad 1 sits at -4.175 + 2.25 = -1.925 and squad 2 at 4.175 - 1.125 = 3.05 along the
    // side vector.
    const double total = 4.5 + 2.25 + 1.6;
    EXPECT_NEAR(along(*a, sd) - glm::dot(dest, sd), -total / 2 + 4.5 / 2, 1e-6);
    EXPECT_NEAR(along(*r, sd) - glm::dot(dest, sd), total / 2 - 2.25 / 2, 1e-6);
    for (const Agent* o : a->units) EXPECT_NEAR(o->order_face, std::atan2(d.x, d.y), 1e-9);
    c.disconnect();
}

TEST(PoliceOrders, RunsBeyondSevenMetresAndWalksWhenReforming) {
    struct Case {
        double dist;
        bool walk;
        double speed;
        Name anim;
    };
    const Case cases[] = {{7.5, false, GC::RUN, nm::run}, {6.9, false, GC::WALK, nm::walk}, {7.5, true, GC::WALK, nm::walk}};
    for (const Case& k : cases) {
        Battle b;
        Squad* sq = b.squad(1);
        // With one officer left his slot is the destination itself, so the distance he has to
        // cover is exactly the case's value.
        b.thin(sq, 1);
        Agent* o = sq->units[0];
        b.sim.pol->order_squad(*sq, o->pos + V2(k.dist, 0), 0.0, k.walk);
        EXPECT_TRUE(o->has_order);
        EXPECT_DOUBLE_EQ(o->order_speed, k.speed) << k.dist;
        EXPECT_EQ(o->order_anim, k.anim);
        EXPECT_NEAR(distance(o->leash, o->pos), k.dist, 1e-9);
    }
}

TEST(PoliceOrders, AimingSquadBracesOnAMoveButNotOnAFormationChange) {
    Battle b;
    GameSim& s = b.sim;
    Squad* sq = b.squad(1);
    s.select({sq});
    s.pol->set_stance(nm::aim);
    // The formation change sends out orders too, at a walk, and must leave both the stance and the
    // selection alone, as the move order below relies on that same selection.
    s.pol->set_formation(nm::box);
    EXPECT_EQ(sq->stance, nm::aim);
    for (const Agent* o : sq->units) {
        EXPECT_EQ(o->stance, nm::aim);
        EXPECT_EQ(o->weapon, nm::shotgun);
        EXPECT_EQ(o->order_anim, nm::walk);
    }
    s.pol->move_order(V2(0, 20));
    EXPECT_EQ(sq->stance, nm::brace);
    for (const Agent* o : sq->units) EXPECT_EQ(o->stance, nm::brace);
}

TEST(PoliceOrders, BoxAndWedgeSlots) {
    Battle b;
    Squad* sq = b.squad(1);
    // The formation is written straight to the squad; order_squad reads it when it lays out the
    // slots.
    sq->formation = nm::box;
    b.sim.pol->order_squad(*sq, V2(0, 20), 0.0, false);
    // A ring of radius 0.95 facing out at 60 degree steps.
    std::vector<double> faces;
    for (const Agent* o : sq->units) {
        EXPECT_NEAR(distance(o->leash, V2(0, 20)), 0.95, 1e-9);
        faces.push_back(o->order_face);
    }
    // Which officer takes which side of the ring is not part of the rule, so the headings are
    // sorted before they are compared.
    std::sort(faces.begin(), faces.end());
    // The expected headings run from 0 to 5 * PI / 3, so they must be stored without wrapping the
    // upper half to negative angles.
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_NEAR(faces[i], i * PI / 3, 1e-9);
    EXPECT_NEAR(GC::formation_width(nm::box, 6), 2.7, 1e-9);

    // Wedge of 5: the tip goes to the officer nearest it.
    Battle w;
    Squad* q = w.squad(1);
    w.thin(q, 5);
    q->formation = nm::wedge;
    // The last live officer is put 0.5 m from the tip, so a layout that filled the slots in list
    // order would fail here.
    Agent* lead = q->units[4];
    lead->pos = V2(0, 19.5);
    w.sim.pol->order_squad(*q, V2(0, 20), 0.0, true);
    EXPECT_NEAR(distance(lead->leash, V2(0, 20)), 0.0, 1e-9);
}

TEST(PoliceOrders, FireSpendsChargesOnlyWithEligibleOfficersAndHonoursTheCooldown) {
    Battle b;
    GameSim& s = b.sim;
    Squad* sq = b.squad(1);
    s.select({sq});
    // Officers under a move order can't fire, so the whole squad is ineligible and neither a
    // charge nor a shot timer may be used.
    for (Agent* o : sq->units) o->has_order = true;
    const int timers = s.pending_timers();
    s.pol->fire();
    EXPECT_EQ(sq->c_fire, 3);
    EXPECT_EQ(s.pending_timers(), timers);

    // One officer left standing means one shot, hence exactly one new timer for one charge.
    b.thin(sq, 1);
    sq->units[0]->has_order = false;
    s.pol->fire();
    EXPECT_EQ(sq->c_fire, 2);
    EXPECT_EQ(s.pending_timers(), timers + 1);
    s.pol->fire();  // within the 2 s cooldown
    EXPECT_EQ(sq->c_fire, 2);
    b.run(0.1);
    EXPECT_TRUE(sq->units[0]->firing);
    EXPECT_EQ(sq->units[0]->anim, nm::shoot);
    EXPECT_EQ(sq->units[0]->weapon, nm::shotgun);
    // Together with the 0.1 s above this makes 2.1 s since the shot, just past the cooldown.
    b.run(2.0);
    s.select({sq});
    s.pol->fire();
    EXPECT_EQ(sq->c_fire, 1);
}

TEST(PoliceOrders, ThrowIsPulledBackToTwentyTwoMetres) {
    Battle b;
    GameSim& s = b.sim;
    Squad* sq = b.squad(1);
    s.select({sq});
    const V2 from = sq->units[0]->pos;
    s.pol->throw_at(nm::teargas, from + V2(0, 30));
    Agent* t = nullptr;
    // The order picks the thrower itself, so he is found by his animation, and the range is then
    // measured from his own position.
    for (Agent* o : sq->units)
        if (o->anim == nm::toss) t = o;
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(distance(t->toss_target, t->pos), GC::THROW_RANGE, 1e-9);
    EXPECT_EQ(sq->c_gas, 1);
    EXPECT_EQ(t->throw_kind, nm::teargas);
}

TEST(PoliceOrders, AutoThrowHintsOnlyWhenSomeSquadHadChargesButNoCrowd) {
    Battle b;
    GameSim& s = b.sim;
    std::vector<std::string> hints;
    auto c = s.hint.connect([&](const std::string&, const std::string& en, double) { hints.push_back(en); });
    Squad* near = b.squad(1);
    Squad* far = b.squad(2);
    for (Agent* o : far->units) o->pos += V2(0, -60);
    s.select({near, far});
    s.pol->auto_throw(nm::smoke);
    // The near squad threw, so the far squad's lack of targets stays silent, and its charges stay
    // at 2.
    EXPECT_TRUE(hints.empty());
    EXPECT_EQ(near->c_smoke, 1);
    EXPECT_EQ(far->c_smoke, 2);

    // No charges: nothing at all.
    near->c_gas = far->c_gas = 0;
    s.pol->auto_throw(nm::teargas);
    EXPECT_TRUE(hints.empty());

    // Charges but nobody within 24 m.
    s.select({far});
    s.pol->auto_throw(nm::smoke);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0], "No crowd within throwing range");
    c.disconnect();
}

TEST(PoliceOrders, ShieldBangNeedsBangersAndScaresTheFront) {
    Battle b;
    GameSim& s = b.sim;
    Squad* sq = b.squad(1);
    s.select({sq});
    s.pol->set_stance(nm::aim);  // shotguns out: nobody may bang
    s.pol->shield_bang();
    EXPECT_EQ(sq->c_bang, 3);

    // No tick runs between the refused bang and the next one, so the success below also shows that
    // a refusal starts no cooldown.
    s.pol->set_stance(nm::brace);
    const double fear = s.fear;
    s.pol->shield_bang();
    EXPECT_EQ(sq->c_bang, 2);
    EXPECT_NEAR(s.fear, fear + 14, 1e-9);
    for (const Agent* o : sq->units) EXPECT_EQ(o->anim, nm::bang);
    s.pol->shield_bang();  // cooldown
    EXPECT_EQ(sq->c_bang, 2);
}

}  // namespace
}  // namespace zk::pctest
