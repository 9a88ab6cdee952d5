// Aerial surveillance: drone targets over the crowd groups, the identification cards and their
// timing, scares after a card, fear, and the end of the surveillance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/crowd_ctl.h"
#include "sim/id_names.h"
#include "sim/ops_ctl.h"
#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;

struct Cards {
    std::vector<IdCard> list;
    std::vector<double> at;
    Cards(GameSim& s) {
        s.id_card.connect([this, &s](const IdCard& c) {
            list.push_back(c);
            at.push_back(s.now);
        });
    }
};

void block(Battle& b, V2 c, int n, double step = 0.6) {
    for (int i = 0; i < n; ++i) b.protester(c + V2((i % 4) * step, (i / 4) * step));
}

TEST(OpsDrones, DronesShareOutTheLargestGroups) {
    Battle b;
    b.clear_field();
    block(b, V2(0, 10), 8);
    block(b, V2(20, 10), 3);
    b.protester(V2(-20, 30));  // a loner founds a group of one, which is dropped
    b.sim.step(GC::DT);
    OpsCtl& ops = *b.sim.ops;
    const double fear = b.sim.fear;
    ASSERT_TRUE(ops.use_op(nm::drone));
    EXPECT_NEAR(b.sim.fear, fear + 12.0, 1e-9);
    ASSERT_EQ(ops.drones.size(), 3u);
    EXPECT_DOUBLE_EQ(ops.drones[2].h, 11.4);
    // They start 24 m out and 8 m above cruise height
    const V2 mid = b.sim.centroid(b.sim.live_crowd);
    EXPECT_NEAR(ops.drones[0].pos.x, mid.x + 24.0, 1e-9);
    EXPECT_NEAR(ops.drones[0].pos.y, 17.0, 1e-9);

    b.sim.step(GC::DT);
    // The crowd may shuffle a little during the tick
    const V2 big = V2(0.9, 10.3), small = V2(20.6, 10.0);
    EXPECT_LT(distance(ops.drones[0].tgt, big), 0.5);
    EXPECT_LT(distance(ops.drones[1].tgt, small), 0.5);
    EXPECT_NEAR(distance(ops.drones[2].tgt, ops.drones[0].tgt), 2.2, 1e-9);
    EXPECT_GE(ops.drones[0].tr, 1.6);
    EXPECT_LE(ops.drones[0].tr, 5.0);
}

TEST(OpsDrones, WithoutACrowdTheyHoverOverTheRallyPointAndIdentifyNobody) {
    Battle b;
    b.clear_field();
    // Nobody new arrives while the internet is cut
    ASSERT_TRUE(b.sim.ops->use_op(nm::net_off));
    b.sim.cro->cs_rally = V2(3, 4);
    Cards cards(b.sim);
    ASSERT_TRUE(b.sim.ops->use_op(nm::drone));
    b.sim.step(GC::DT);
    ASSERT_TRUE(b.sim.live_crowd.empty());
    for (const Drone& d : b.sim.ops->drones) EXPECT_NEAR(distance(d.tgt, b.sim.cro->cs_rally + d.off), 0.0, 1e-9);
    b.run(39.5);
    EXPECT_TRUE(cards.list.empty());
}

TEST(OpsDrones, FearRisesWhileTheyFlyUntil85) {
    Battle b;
    b.clear_field();
    ASSERT_TRUE(b.sim.ops->use_op(nm::net_off));
    ASSERT_TRUE(b.sim.ops->use_op(nm::drone));
    // Keep the crowd's own decay at its slow rate, so the drones' climb shows
    b.sim.fear = 80.0;
    for (int i = 0; i < 30; ++i) {
        b.sim.last_fear = b.sim.now;
        b.sim.step(GC::DT);
    }
    EXPECT_GT(b.sim.fear, 80.0 + 0.9);
    b.sim.fear = 84.9;
    for (int i = 0; i < 60; ++i) {
        b.sim.last_fear = b.sim.now;
        b.sim.step(GC::DT);
        ASSERT_LE(b.sim.fear, 85.0 + 1e-9) << "tick " << i;
    }
    EXPECT_NEAR(b.sim.fear, 85.0, 1e-9);
    // Above the cap the drones add nothing
    b.sim.fear = 90.0;
    b.sim.last_fear = b.sim.now;
    b.sim.step(GC::DT);
    EXPECT_LT(b.sim.fear, 90.0);
}

TEST(OpsDrones, CardsArriveApartAndNameWomenWithWomensNames) {
    Battle b;
    b.clear_field();
    for (int i = 0; i < 40; ++i) {
        Agent* p = b.protester(V2((i % 8) * 0.7 - 2.5, 10.0 + (i / 8) * 0.7));
        p->female = i % 2 == 0;
    }
    b.sim.step(GC::DT);
    Cards cards(b.sim);
    OpsCtl& ops = *b.sim.ops;
    const double t = b.sim.now;
    ASSERT_TRUE(ops.use_op(nm::drone));
    b.run(40.0);
    ASSERT_GE(cards.list.size(), 8u);
    EXPECT_EQ(cards.list[0].count, 1);
    for (size_t i = 0; i < cards.list.size(); ++i) {
        const IdCard& c = cards.list[i];
        EXPECT_EQ(c.count, static_cast<int>(i) + 1);
        EXPECT_TRUE(c.agent->identified);
        EXPECT_GE(c.match, 72);
        EXPECT_LE(c.match, 98);
        EXPECT_EQ(c.phone.substr(0, 12), "TEL " + std::string(IdNames::PHONE_MASK));
        EXPECT_EQ(c.phone.size(), 15u);
        // Persian and Latin forms come from one row
        const auto given = std::find_if(IdNames::given.begin(), IdNames::given.end(),
                                        [&](const IdNames::Pair& g) { return g.fa == c.first; });
        ASSERT_NE(given, IdNames::given.end());
        EXPECT_EQ(given->en, c.first_en);
        EXPECT_EQ(given - IdNames::given.begin() >= IdNames::MALE, c.agent->female) << c.first_en;
        if (i > 0) {
            const double gap = cards.at[i] - cards.at[i - 1];
            EXPECT_GE(gap, 1.6 - 1e-6);
            EXPECT_LE(gap, 3.0 + GC::DT + 1e-6);
        }
    }
    // Every card lies within the operation
    EXPECT_LE(cards.at.back(), t + 40.0);

    // The end: the loop fades over 4 s, the feed hides 4 s later, the drones climb away
    b.run(0.2);
    EXPECT_FALSE(ops.active(nm::drone));
    EXPECT_NEAR(ops.id_hide_at, t + 40.0 + 4.0, GC::DT + 1e-6);
    const auto* fade = b.audio.last_set_loop("drone_loop");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->a, 0.0);
    EXPECT_DOUBLE_EQ(fade->b, 4.0);
    const size_t n = cards.list.size();
    b.run(8.0);
    EXPECT_TRUE(ops.drones.empty());
    EXPECT_EQ(cards.list.size(), n);
    EXPECT_EQ(ops.state_of(nm::drone).state, nm::cool);
}

TEST(OpsDrones, AQueuedProtesterIsScaredJustAfterItsCard) {
    Battle b;
    b.clear_field();
    block(b, V2(0, 10), 12);
    b.sim.step(GC::DT);
    OpsCtl& ops = *b.sim.ops;
    Cards cards(b.sim);
    ASSERT_TRUE(ops.use_op(nm::drone));
    // Everyone has a scare far in the future, so each identified protester takes its own
    ops.id_queue.clear();
    for (Agent* p : b.sim.live_crowd) ops.id_queue.emplace_back(b.sim.now + 100.0, p);
    while (cards.list.empty() && b.sim.now < 20.0) b.sim.step(GC::DT);
    ASSERT_EQ(cards.list.size(), 1u);
    Agent* p = cards.list[0].agent;
    EXPECT_EQ(ops.id_queue.size(), 11u);
    for (const auto& e : ops.id_queue) EXPECT_NE(e.second, p);
    const double t = b.sim.now;
    EXPECT_FALSE(p->mv);
    while (b.sim.now < t + 0.9 - 1e-6) {
        b.sim.step(GC::DT);
        if (b.sim.now < t + 0.9 - 1e-6) {
            EXPECT_FALSE(p->mv);
        }
    }
    b.sim.step(GC::DT);
    EXPECT_TRUE(p->mv);
}

}  // namespace
}  // namespace zk
