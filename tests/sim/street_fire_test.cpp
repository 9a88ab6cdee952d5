// Street fires: dousing until out, the shrinking reach of a weakened fire, relighting 4 s after
// the last dousing, and the spot's obstacle box that stays for the whole battle.
#include "sim/street_fire_sim.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/street_fire_view.h"
#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

struct RecordingFires : StreetFireView {
    std::vector<V3> out, lit;
    void extinguish(V3 pos, double r) override {
        out.push_back(pos);
        EXPECT_DOUBLE_EQ(r, 0.8);
    }
    void start_fire(V3 pos) override { lit.push_back(pos); }
};

struct FireDistrict : test::TestDistrict {
    RecordingFires view;
    bool with_view = true;
    std::vector<V3> fire_spots() const override { return {V3(0, 0.3, 0), V3(20, 0, 0)}; }
    StreetFireView* fires() override { return with_view ? &view : nullptr; }
};

struct FireBattle : test::Battle {
    FireDistrict fd;
    StreetFireSim fires{sim};
    FireBattle() {
        clear_field();
        fires.setup(&fd);
        sim.nav.refresh();
    }
};

TEST(StreetFire, SetupBlocksEverySpot) {
    FireBattle b;
    ASSERT_EQ(b.fires.spots.size(), 2u);
    EXPECT_EQ(b.fires.spots[0], V2(0, 0));
    EXPECT_FLOAT_EQ(b.fires.pw[1], 1.0f);
    EXPECT_TRUE(b.sim.nav.blocked(0.5, 0.5, 0.05));
    EXPECT_FALSE(b.sim.nav.blocked(0.7, 0.0, 0.05));
    // No district: nothing to douse
    StreetFireSim none(b.sim);
    none.setup(nullptr);
    EXPECT_FALSE(none.douse(V2(0, 0), 2.4, 0.14));
}

TEST(StreetFire, ADirectJetPutsItOutOnTheSeventhCallAndItRelightsFourSecondsLater) {
    FireBattle b;
    StreetFireSim& f = b.fires;
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(f.douse(V2(0, 0), 2.4, 0.14)) << i;
    EXPECT_TRUE(f.douse(V2(0, 0), 2.4, 0.14));
    EXPECT_FLOAT_EQ(f.pw[0], 0.0f);
    EXPECT_FLOAT_EQ(f.pw[1], 1.0f);
    ASSERT_EQ(b.fd.view.out.size(), 1u);
    EXPECT_EQ(b.fd.view.out[0], V3(0, 0, 0));
    EXPECT_EQ(f.doused, 1);

    // An out spot is skipped: more dousing does not hold off the relight
    double t = 0.0;
    while (b.fd.view.lit.empty() && t < 10.0) {
        EXPECT_FALSE(f.douse(V2(0, 0), 2.4, 0.14));
        f.update(GC::DT);
        t += GC::DT;
    }
    EXPECT_NEAR(t, 4.0, GC::DT * 1.5);
    ASSERT_EQ(b.fd.view.lit.size(), 1u);
    EXPECT_GT(f.pw[0], 0.0f);
    // A freshly relit fire is reached only from very close
    const float weak = f.pw[0];
    f.douse(V2(0.7, 0), 2.4, 0.14);
    EXPECT_FLOAT_EQ(f.pw[0], weak);
    // Back to full power 20 s later; the box never left
    for (int i = 0; i < 21 * 30; ++i) f.update(GC::DT);
    EXPECT_FLOAT_EQ(f.pw[0], 1.0f);
    EXPECT_TRUE(b.sim.nav.blocked(0.0, 0.0, 0.05));
}

TEST(StreetFire, AFarLandingWeakensItOnlyUntilItsReachShrinks) {
    FireBattle b;
    StreetFireSim& f = b.fires;
    int hit = 0;
    for (int i = 0; i < 10; ++i) {
        const float before = f.pw[0];
        f.douse(V2(2.9, 0), 2.4, 0.14);
        hit += f.pw[0] < before ? 1 : 0;
    }
    EXPECT_EQ(hit, 3);
    EXPECT_NEAR(f.pw[0], 0.94, 0.01);
}

TEST(StreetFire, WithoutAVisualNodeTheFireStillGoesOutAndRelights) {
    FireBattle b;
    b.fd.with_view = false;
    StreetFireSim f(b.sim);
    f.setup(&b.fd);
    for (int i = 0; i < 7; ++i) f.douse(V2(20, 0), 2.4, 0.14);
    EXPECT_FLOAT_EQ(f.pw[1], 0.0f);
    for (int i = 0; i < 5 * 30; ++i) f.update(GC::DT);
    EXPECT_GT(f.pw[1], 0.0f);
    EXPECT_TRUE(b.fd.view.out.empty());
}

}  // namespace
}  // namespace zk
