/*
 * Checks the simulation's lookup tables, geometry helpers and small record methods by direct
 * calls, with no tick run. The formation cases pin exact offsets and widths, so a change to a
 * spacing constant fails here first. The record cases build agents and a squad by hand and change
 * their state in sequence, so the later checks rest on the earlier assignments.
 */
#include "sim/gc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/agent.h"
#include "sim/squad.h"

namespace zk {
namespace {

TEST(GC, FormationSlots) {
    // Five split into three in front and two behind, 0.75 apart; each row is centred on its own,
    // so the rear pair stands in the gaps.
    const auto rank2 = GC::formation_slots(nm::rank2, 5);
    ASSERT_EQ(rank2.size(), 5u);
    const double lat[5] = {-0.75, 0.0, 0.75, -0.375, 0.375};
    const double dep[5] = {0, 0, 0, -0.95, -0.95};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(rank2[static_cast<size_t>(i)].lateral, lat[i], 1e-12) << i;
        EXPECT_NEAR(rank2[static_cast<size_t>(i)].depth, dep[i], 1e-12) << i;
    }
    const auto box = GC::formation_slots(nm::box, 4);
    // Four stand on a ring of radius 0.95, each turned a quarter circle further than the one
    // before.
    for (int i = 0; i < 4; ++i) {
        const FormationSlot& s = box[static_cast<size_t>(i)];
        EXPECT_NEAR(std::hypot(s.lateral, s.depth), 0.95, 1e-12);
        EXPECT_NEAR(s.facing, i * PI / 2, 1e-12);
    }
    // Slot 0 is the tip, then the sides alternate left and right; slot 3 is the second step on the
    // left, at 2 x 0.72 across and 1.6 back.
    const auto wedge = GC::formation_slots(nm::wedge, 4);
    EXPECT_EQ(GC::formation_slots(nm::wedge, 1)[0].lateral, 0.0);
    EXPECT_EQ(GC::formation_slots(nm::wedge, 1)[0].depth, 0.0);
    EXPECT_NEAR(wedge[1].lateral, -0.72, 1e-12);
    EXPECT_NEAR(wedge[2].lateral, 0.72, 1e-12);
    EXPECT_NEAR(wedge[3].lateral, -1.44, 1e-12);
    EXPECT_NEAR(wedge[3].depth, -1.6, 1e-12);
    const auto column = GC::formation_slots(nm::column, 3);
    EXPECT_NEAR(column[2].lateral, -0.375, 1e-12);
    EXPECT_NEAR(column[2].depth, -0.9, 1e-12);
    // An unknown formation name falls back to the line layout.
    const auto line = GC::formation_slots(Name("unknown"), 3);
    EXPECT_NEAR(line[0].lateral, -0.75, 1e-12);
    EXPECT_TRUE(GC::formation_slots(nm::line, 0).empty());
}

TEST(GC, FormationWidths) {
    struct Case {
        Name type;
        int n;
        double w;
    };
    // A box is its ring's diameter plus 0.8. Twelve need a radius of 12 x 0.78 / TAU, about 1.49,
    // while four would need only 0.50 and so get the minimum 0.95: 2 x 0.95 + 0.8 = 2.7. A column
    // keeps its width at any count.
    for (const Case& c : {Case{nm::line, 6, 4.5}, Case{nm::rank2, 5, 2.25}, Case{nm::wedge, 5, 4.32},
                          Case{nm::column, 1, 1.5}, Case{nm::column, 30, 1.5}, Case{nm::box, 4, 2.7},
                          Case{nm::box, 12, 2 * 12 * 0.78 / TAU + 0.8}, Case{Name("x"), 2, 1.5}})
        EXPECT_NEAR(GC::formation_width(c.type, c.n), c.w, 1e-12) << c.type.str() << c.n;
}

// Within the campaign's fourteen stages the fallback records agree with the campaign's (checked
// where both are seen, in the campaign source's tests); past them the table's default row and the
// rising hardness hold.
TEST(GC, FallbackLoadouts) {
    const ForceAllocation s20 = GC::fallback_loadout(20);
    EXPECT_EQ(s20.time, 4);
    EXPECT_EQ(s20.sites, 3);
    EXPECT_EQ(s20.squads, 3);
    EXPECT_EQ(s20.fire, 3);
    EXPECT_EQ(s20.teargas, 2);
    EXPECT_NEAR(s20.hard, 2.52, 1e-12);
    EXPECT_EQ(GC::fallback_loadout(1).bang, 3);
}

TEST(GC, NamesClipsAndAngles) {
    EXPECT_EQ(GC::sq_name(1), "یگان سپر");
    // Numbers past 4 share the name of 4.
    EXPECT_EQ(GC::sq_name(5), GC::sq_name(4));
    EXPECT_EQ(GC::sq_name(9), GC::sq_name(4));
    EXPECT_NE(GC::WC_NAME.find("\u200c"), std::string_view::npos);  // "آب‌پاش" keeps its non-joiner
    EXPECT_EQ(GC::clip_len(nm::shoot), 1.5);
    EXPECT_EQ(GC::clip_len(nm::cough_knees), 2.0);
    EXPECT_EQ(GC::clip_len(Name("dance")), 1.0);
    EXPECT_EQ(GC::step_times(nm::run), (std::vector<double>{0.0, 0.36}));
    EXPECT_TRUE(GC::step_times(nm::idle).empty());
    // The half turn comes out as plus PI, not minus PI.
    EXPECT_NEAR(GC::wrapa(3 * PI), PI, 1e-12);
    EXPECT_NEAR(GC::yaw_to(1, 0), PI / 2, 1e-12);
    EXPECT_EQ(GC::smooth01(-1), 0.0);
    EXPECT_EQ(GC::smooth01(0.5), 0.5);
    EXPECT_EQ(GC::smooth01(2), 1.0);
}

TEST(Records, LiveStandingAndCharges) {
    Agent a;
    a.ar_ph = nm::hold;
    EXPECT_FALSE(a.live());
    EXPECT_TRUE(a.standing());
    a.ar_ph = Name();
    a.down = true;
    EXPECT_FALSE(a.standing());
    Squad sq;
    EXPECT_EQ(sq.charge(nm::fire), 3);
    EXPECT_EQ(sq.charge(nm::water), 0);
    // Water has no counter, so using it must leave the others untouched.
    sq.use_charge(nm::water);
    sq.use_charge(nm::teargas);
    EXPECT_EQ(sq.c_gas, 1);
    EXPECT_EQ(sq.c_fire + sq.c_smoke + sq.c_bang, 8);
    Agent b, c;
    c.down = true;
    sq.units = {&a, &b, &c};
    // Its ar_ph was cleared above, so this makes the first agent live again; only the third is
    // left out.
    a.down = false;
    // Starts with a stale entry to show that live_units replaces the buffer's contents instead of
    // appending.
    std::vector<Agent*> out = {&c};
    EXPECT_EQ(sq.live_units(out).size(), 2u);
    EXPECT_EQ(sq.live_count(), 2);
}

}  // namespace
}  // namespace zk
