// Command bar: geometry at full and smallest size, and button states from the selection.
#include <gtest/gtest.h>

#include "hud/cmd_bar.h"
#include "sim/squad.h"

namespace zk {
namespace {

// Each test gets a fresh bar, so no layout or selection carries over. lay_out fixes the geometry
// for one button size; apply_selection sets on, badge and disabled from the squads passed.
struct Bar : ::testing::Test {
    CmdBar bar;
    // Must stay below bar: members are initialised in declaration order and build() needs a
    // constructed bar.
    std::vector<CmdButton*> btns = bar.build();
    // The tests use the result unchecked, so the key must be one that build() made.
    CmdButton* get(const char* key) {
        for (CmdButton* b : btns)
            if (b->key == key) return b;
        return nullptr;
    }
};

TEST_F(Bar, WidthsAndButtonPlacesRunRightToLeft) {
    EXPECT_FLOAT_EQ(bar.width_for(50), 875.0f);
    EXPECT_NEAR(bar.width_for(30), 527.0f, 1e-3);
    bar.lay_out(50);
    EXPECT_FLOAT_EQ(bar.size().y, 66.0f);
    // At the right edge 875 - 813 - 50 leaves 12 px beyond "all", matching the 12 px left of
    // "box".
    const std::pair<const char*, float> lefts[] = {{"all", 813},  {"idle", 744},  {"arrest", 528}, {"fire", 459},
                                                   {"bang", 297}, {"line", 228},  {"wedge", 120},  {"box", 12}};
    for (auto [key, x] : lefts) {
        EXPECT_NEAR(get(key)->position().x, x, 1e-3) << key;
        EXPECT_NEAR(get(key)->position().y, 8.0f, 1e-3) << key;
    }
    bar.lay_out(30);
    EXPECT_NEAR(bar.size().x, 527.0f, 1e-3);
    EXPECT_NEAR(bar.size().y, 40.4f, 1e-3);
    EXPECT_NEAR(get("box")->position().x, 0.22f * 30 + 1, 1e-3);  // equal outer margins
}

TEST_F(Bar, StatesFollowTheSelectedFootSquads) {
    // With nothing selected the badge is -1, no count at all, as opposed to 0 for squads that have
    // run out.
    bar.apply_selection({});
    for (CmdButton* b : btns) {
        EXPECT_EQ(b->disabled(), b->key != "all") << b->key;
        EXPECT_FALSE(b->on);
        EXPECT_EQ(b->badge, -1);
    }

    Squad a, b;
    a.stance = Name("brace");
    a.c_gas = 2;
    b.c_gas = 1;
    // Gas counts add up, 2 + 1 = 3, but a stance button stays off until both squads share the
    // stance.
    bar.apply_selection({&a, &b});
    EXPECT_FALSE(get("brace")->on);  // one braced, one standing
    EXPECT_FALSE(get("idle")->on);
    EXPECT_FALSE(get("brace")->disabled());
    EXPECT_EQ(get("teargas")->badge, 3);
    EXPECT_TRUE(get("rank2")->on);  // both in the default formation

    b.stance = Name("brace");
    a.c_gas = b.c_gas = 0;
    bar.apply_selection({&a, &b});
    EXPECT_TRUE(get("brace")->on);
    EXPECT_EQ(get("teargas")->badge, 0);
    EXPECT_TRUE(get("teargas")->disabled());

    Squad truck;
    truck.vehicle = true;
    // A vehicle is no foot squad, so the bar ends up as with an empty selection.
    bar.apply_selection({&truck});
    for (CmdButton* btn : btns) {
        if (btn->key == "all") continue;
        EXPECT_TRUE(btn->disabled()) << btn->key;
        EXPECT_EQ(btn->badge, -1) << btn->key;
    }
}

}  // namespace
}  // namespace zk
