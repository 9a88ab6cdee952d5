// Road-closure placement: the layout across the street, rotation, the two-good-spots rule,
// commit, cancel, and the closure's barriers, keep-off circles and note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/crowd_ctl.h"
#include "sim/ops_ctl.h"
#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;

// A street along z: building walls on both sides, their faces half_width from x = 0
void street(Battle& b, double half_width) {
    b.sim.nav.add_box(-half_width - 3.0, 0.0, 3.0, 30.0, 0.0, true);
    b.sim.nav.add_box(half_width + 3.0, 0.0, 3.0, 30.0, 0.0, true);
    b.sim.nav.refresh();
}

int good_spots(const OpsCtl& ops) {
    int n = 0;
    for (const PlaceSpot& sp : ops.place_pts) n += sp.flag;
    return n;
}

// Across streets of several widths: the five spots 2.2 m apart run across the street, those
// within the walls' clearance are rejected, and fewer than two good spots refuse the commit with
// a warning, leaving the tool open and the operation ready.
TEST(OpsClosure, GoodSpotsAcrossTheStreetDecideTheCommit) {
    struct Case {
        double half_width;
        int good;        // across the street
        int good_along;  // rotated a quarter turn, along it
    };
    for (const Case& c : {Case{5.0, 3, 5}, Case{1.5, 1, 5}, Case{8.0, 5, 5}}) {
        SCOPED_TRACE(c.half_width);
        Battle b;
        b.clear_field();
        street(b, c.half_width);
        OpsCtl& ops = *b.sim.ops;
        ASSERT_TRUE(ops.use_op(nm::road_closed));
        EXPECT_TRUE(ops.placing);
        EXPECT_EQ(ops.state_of(nm::road_closed).state, nm::ready);

        ops.layout_placing(V2(0.0, 0.0));
        ASSERT_EQ(ops.place_pts.size(), 5u);
        EXPECT_DOUBLE_EQ(ops.place_yaw, 0.0);
        EXPECT_DOUBLE_EQ(ops.place_pts[0].x, -4.4);
        EXPECT_DOUBLE_EQ(ops.place_pts[4].x, 4.4);
        EXPECT_DOUBLE_EQ(ops.place_pts[4].z, 0.0);
        EXPECT_EQ(good_spots(ops), c.good);
        EXPECT_EQ(ops.place_ok, c.good >= 2);
        // The outer spots are the ones rejected first
        if (c.good < 5) {
            EXPECT_EQ(ops.place_pts[0].flag, 0);
            EXPECT_EQ(ops.place_pts[4].flag, 0);
        }

        ops.rotate_placing();
        EXPECT_DOUBLE_EQ(ops.place_yaw, PI / 2);
        EXPECT_DOUBLE_EQ(ops.place_pts[0].z, -4.4);
        EXPECT_EQ(good_spots(ops), c.good_along);
        ops.rotate_placing();
        EXPECT_DOUBLE_EQ(ops.place_yaw, 0.0);
        EXPECT_EQ(good_spots(ops), c.good);

        if (c.good >= 2) continue;  // a good commit is followed below
        const int warned = b.audio.count("ui_warning");
        ops.commit_placing();
        EXPECT_EQ(b.audio.count("ui_warning"), warned + 1);
        EXPECT_TRUE(ops.placing);
        EXPECT_TRUE(ops.props.empty());
        EXPECT_EQ(ops.state_of(nm::road_closed).state, nm::ready);
    }
}

// A 10 m street with site A out of reach and site B site_x along x from the middle spot.
void street_before_site_b(Battle& b, double site_x) {
    b.clear_field();
    street(b, 5.0);
    b.sim.sites[0].p = V2(40.0, 40.0);
    b.sim.sites[1].p = V2(site_x, 0.0);
}

TEST(OpsClosure, CommitBuildsBarriersAtTheGoodSpotsForSixtySeconds) {
    Battle b;
    street_before_site_b(b, 13.5);  // the middle good spot (0, 0) lies 13.5 m from site B
    OpsCtl& ops = *b.sim.ops;
    std::vector<std::string> notes;
    b.sim.note.connect([&](std::string, std::string en) { notes.push_back(std::move(en)); });
    std::vector<std::string> hints;
    b.sim.hint.connect([&](std::string fa, std::string, double) { hints.push_back(std::move(fa)); });

    ASSERT_TRUE(ops.use_op(nm::road_closed));
    ops.layout_placing(V2(0.0, 0.0));
    const int boxes = b.sim.nav.count();
    ops.commit_placing();
    EXPECT_FALSE(ops.placing);
    EXPECT_TRUE(ops.place_pts.empty());
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), "");
    ASSERT_EQ(ops.props.size(), 3u);
    EXPECT_EQ(b.sim.nav.count(), boxes + 3);
    EXPECT_DOUBLE_EQ(ops.props[0]->p.x, -2.2);
    EXPECT_DOUBLE_EQ(ops.props[2]->p.x, 2.2);
    EXPECT_EQ(ops.props[1]->model, Name("jersey_barrier"));
    ASSERT_EQ(b.sim.cro->blocks.size(), 3u);
    EXPECT_DOUBLE_EQ(b.sim.cro->blocks[1].r, 1.7);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Road to the " + std::string(GC::OBJECTIVES[1].name_en) + " closed");
    EXPECT_EQ(ops.state_of(nm::road_closed).state, nm::active);
    // The barriers' boxes close the street to walking from the next tick
    b.sim.step(GC::DT);
    EXPECT_TRUE(b.sim.nav.blocked(1.0, 0.0, 0.05));

    b.run(60.1);
    EXPECT_TRUE(ops.props.empty());
    EXPECT_TRUE(b.sim.cro->blocks.empty());
    EXPECT_EQ(b.sim.nav.count(), boxes);
    EXPECT_EQ(ops.state_of(nm::road_closed).state, nm::cool);
}

TEST(OpsClosure, ASiteWithoutAnEnglishNameIsNamedThroughTheObjectivesWhateverItsJoiners) {
    struct Case {
        std::string name_fa, en;
    };
    const std::string telecom = GC::OBJECTIVES[1].name;
    // The same name with a zero-width non-joiner after its first letter, and a name of its own
    for (const Case& c : {Case{telecom.substr(0, 2) + "\u200c" + telecom.substr(2), GC::OBJECTIVES[1].name_en},
                          Case{"میدان تازه", "میدان تازه"}}) {
        Battle b;
        street_before_site_b(b, 10.0);
        b.sim.sites[1].name = c.name_fa;
        b.sim.sites[1].name_en.clear();
        std::vector<std::string> fa, en;
        b.sim.note.connect([&](std::string a, std::string e) {
            fa.push_back(std::move(a));
            en.push_back(std::move(e));
        });
        OpsCtl& ops = *b.sim.ops;
        ASSERT_TRUE(ops.use_op(nm::road_closed));
        ops.layout_placing(V2(0.0, 0.0));
        ops.commit_placing();
        ASSERT_EQ(en.size(), 1u);
        EXPECT_EQ(en[0], "Road to the " + c.en + " closed");
        EXPECT_EQ(fa[0], "مسیر «" + c.name_fa + "» بسته شد");
    }
}

TEST(OpsClosure, CancelClosesTheToolAndKeepsTheOperationReady) {
    Battle b;
    b.clear_field();
    OpsCtl& ops = *b.sim.ops;
    std::vector<std::string> hints;
    b.sim.hint.connect([&](std::string fa, std::string, double) { hints.push_back(std::move(fa)); });
    ASSERT_TRUE(ops.use_op(nm::road_closed));
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0], "محل بستن مسیر را انتخاب کنید — کلیک: ساخت · R: چرخش · راست‌کلیک: لغو");
    ops.layout_placing(V2(0.0, 0.0));
    ops.cancel_placing();
    EXPECT_FALSE(ops.placing);
    EXPECT_TRUE(ops.place_pts.empty());
    EXPECT_EQ(hints.back(), "");
    EXPECT_EQ(ops.state_of(nm::road_closed).state, nm::ready);
    // Cancelling a closed tool does nothing
    ops.cancel_placing();
    EXPECT_EQ(hints.size(), 2u);
    // A commit after the stage ended builds nothing but closes the tool
    ASSERT_TRUE(ops.use_op(nm::road_closed));
    ops.layout_placing(V2(0.0, 0.0));
    b.sim.end_game(true, nullptr);
    ops.commit_placing();
    EXPECT_FALSE(ops.placing);
    EXPECT_TRUE(ops.props.empty());
}

}  // namespace
}  // namespace zk
