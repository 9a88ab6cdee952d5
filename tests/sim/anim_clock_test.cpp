// Animation clock and clip events, stepped through the real tick.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;
using test::isolate;

// The window is open at t0 and closed at t1. Two ticks that share a boundary therefore fire an
// event on it once: 0.50 to 0.55 misses 0.5, while 0.45 to 0.50 takes it.
TEST(AnimClock, CrossingTestLoopsAndWraps) {
    struct Case {
        double e, t0, t1, len;
        bool hit;
        const char* why;
    };
    // An event repeats at e plus whole multiples of len, and t0 and t1 may lie beyond len. In the
    // second loop 0.525 + 1.05 = 1.575 falls between 1.55 and 1.59. Across the wrap, 0.1 + 1.0 =
    // 1.1 is reached by 1.12, but 0.9 + 1.0 = 1.9 is not.
    const Case cases[] = {
        {0.5, 0.45, 0.52, 1.0, true, "inside one loop"},
        {0.5, 0.50, 0.55, 1.0, false, "event at t0 already fired"},
        {0.5, 0.45, 0.50, 1.0, true, "event at t1 fires"},
        {0.0, 0.00, 0.033, 1.05, false, "start event does not fire on the first tick"},
        {0.0, 1.04, 1.08, 1.05, true, "start event fires at the wrap"},
        {0.525, 1.55, 1.59, 1.05, true, "second loop, mid-clip event"},
        {0.1, 0.98, 1.12, 1.0, true, "wrap carries the event past the end"},
        {0.9, 0.98, 1.12, 1.0, false, "wrap does not refire an event behind"},
        {0.5, 0.4, 0.6, 0.0, false, "empty clip never fires"},
        {1.116, 1.10, 1.13, 1.8, true, "throw release of the fallback clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GameSim::crossed(c.e, c.t0, c.t1, c.len), c.hit);
    }
}

TEST(AnimClock, FallbackClipTableAndRendererData) {
    Battle b(1, true, true);
    // The values cover both ways a renderer length is set aside: kneel and walk are too short to
    // count, and the 9.0 for shoot gives way to the sim's own constant.
    b.clips.lengths = {{"kneel", 0.0}, {"idle", 3.3}, {"shoot", 9.0}, {"walk", 0.005}};
    b.clips.events["strike"] = engine::Json{{"strike", 0.25}};
    b.clips.events["walk"] = engine::Json{{"footsteps", {0.1, 0.6}}};
    b.clips.events["run"] = engine::Json::array();  // not a dictionary: counts as empty
    GameSim& s = b.sim;
    EXPECT_DOUBLE_EQ(s.clip_len(nm::protester_male, nm::kneel), 2.0);  // renderer has none
    EXPECT_DOUBLE_EQ(s.clip_len(nm::protester_male, nm::idle), 3.3);
    EXPECT_DOUBLE_EQ(s.clip_len(nm::police, nm::shoot), GC::SHOOT_DUR);
    EXPECT_DOUBLE_EQ(s.clip_len(nm::police, nm::walk), 1.05);          // 0.005 s counts as missing
    // A name found in neither the renderer's table nor the fallbacks gets one second, so the
    // length stays usable as a divisor.
    EXPECT_DOUBLE_EQ(s.clip_len(nm::police, Name("wave")), 1.0);
    // Cached per side: asking again does not reach the renderer.
    const int asked = b.clips.asked;
    // The male protester's idle was asked for above. The female one shares that cache entry, so
    // the renderer's counter must not move.
    s.clip_len(nm::protester_female, nm::idle);
    EXPECT_EQ(b.clips.asked, asked);

    EXPECT_DOUBLE_EQ(s.ev_times(nm::police, nm::strike)["strike"].get<double>(), 0.25);
    EXPECT_EQ(s.ev_times(nm::police, nm::walk)["footsteps"], (engine::Json{0.1, 0.6}));
    EXPECT_EQ(s.ev_times(nm::police, nm::run)["footsteps"], (engine::Json{0.0, 0.36}));
    // The release is a fraction of the clip length: 0.62 x 1.8 = 1.116 s, the event time used in
    // the last row of the crossing table.
    EXPECT_NEAR(s.ev_times(nm::protester_male, nm::throw_)["release"].get<double>(), 0.62 * 1.8, 1e-9);
    EXPECT_FALSE(s.ev_times(nm::police, nm::idle).contains("footsteps"));

    Battle plain(1);  // no renderer: every moment from the fallbacks
    EXPECT_NEAR(plain.sim.ev_times(nm::protester_male, nm::strike)["strike"].get<double>(), 0.53, 1e-9);
    // The second step falls halfway through the 1.05 s fallback walk, at 0.525 s.
    EXPECT_EQ(plain.sim.ev_times(nm::police, nm::walk)["footsteps"], (engine::Json{0.0, 0.525}));
}

TEST(AnimClock, SetAnimRules) {
    Battle b;
    b.clear_field();
    Agent* c = b.protester(V2(0, -30));
    GameSim& s = b.sim;
    s.set_anim(c, nm::idle, 0.7);
    s.set_anim(c, nm::walk);
    EXPECT_DOUBLE_EQ(c->at, 0.0);  // walk restarts
    // The clock is moved off zero by hand, so that keeping it and restarting it give different
    // results in the checks that follow.
    c->at = 0.4;
    s.set_anim(c, nm::walk, 0.9);
    EXPECT_DOUBLE_EQ(c->at, 0.4);  // same animation: nothing, phase ignored
    s.set_anim(c, nm::chant);
    EXPECT_DOUBLE_EQ(c->at, 0.4);  // chant keeps the clock
    // On a change to another animation, the phase passed in becomes the new clock value.
    s.set_anim(c, nm::idle, 1.25);
    EXPECT_DOUBLE_EQ(c->at, 1.25);
}

TEST(AnimClock, HeldThrowFiresOncePerClip) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    // The officer stands 8 units away as the target. The throw test with nobody in range puts him
    // about 72 units off instead.
    Agent* o = b.officer(V2(0, -24), 0.0);
    Agent* p = b.protester(V2(0, -16), PI);
    // Off the crowd list, no controller replaces the throw animation, while clip events still
    // reach him because they run over every agent.
    isolate(s, p);
    p->throwable = nm::rock;
    s.set_anim(p, nm::throw_, 0.0);
    int thrown = 0;
    size_t before = s.projectiles.size();
    // 108 ticks at 30 per second cover two loops of the 1.8 s clip, with releases at 1.116 s and
    // 2.916 s.
    for (int i = 0; i < 108; ++i) {  // 3.6 s
        s.step(GC::DT);
        // Sizes are compared tick by tick because a projectile may leave the list before the next
        // throw, so the final size would not give the number thrown.
        if (s.projectiles.size() > before) ++thrown;
        before = s.projectiles.size();
    }
    EXPECT_EQ(thrown, 2);
    (void)o;
}

TEST(AnimClock, ThrowWithNobodyInRangeThrowsNothing) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    b.officer(V2(30, -50));
    Agent* p = b.protester(V2(-30, -10));
    isolate(s, p);
    s.set_anim(p, nm::throw_, 0.0);
    // Two seconds take the clock past the 1.116 s release, so the empty projectile list is not
    // just a clip that has yet to reach its event.
    b.run(2.0);
    EXPECT_TRUE(s.projectiles.empty());
    // Finding no target does not cancel the clip; the animation goes on.
    EXPECT_EQ(p->anim, nm::throw_);
}

TEST(AnimClock, ShotFiresWhenTheClockPassesItsLength) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    Agent* o = s.spawn_agent(true, V2(0, -30), 0.0);
    isolate(s, o);
    int tracers = 0;
    double at_time = -1;
    s.fx.connect([&](Name type, V3, V3, double) {
        // Other effects arrive through the same signal, so they are filtered by type before
        // counting.
        if (type == nm::tracer) {
            ++tracers;
            at_time = s.now;
        }
    });
    // clear_field() has already run a tick, so the firing time is measured from here and not from
    // zero.
    const double start = s.now;
    // With this phase the clock reads 1.493 after 43 ticks and 1.527 after 44, well clear of 1.5
    // on both sides. From phase 0 it would land on 1.5 at tick 45, and rounding would choose the
    // tick.
    s.set_anim(o, nm::shoot, 0.06);
    // The run is 48 ticks long, which leaves four after the shot in which a repeat would show up.
    b.run(1.6);
    EXPECT_EQ(tracers, 1);
    // The clock passes 1.5 s on the 44th tick: 0.06 + 44/30 = 1.527.
    EXPECT_NEAR(at_time - start, 44.0 / 30.0, 1e-9);
    EXPECT_EQ(b.audio.count("shotgun_fire"), 1);
}

TEST(AnimClock, FallTurnsToLieAfterTheFullClipWithOneThud) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    std::vector<Agent*> fallen;
    for (int i = 0; i < 5; ++i) {
        Agent* p = b.protester(V2(i * 1.0, -30));
        isolate(s, p);
        fallen.push_back(p);
    }
    // All five fall with no tick in between, so their clocks run together and their thuds come due
    // at the same moment.
    for (Agent* p : fallen) s.fall(p, p->pos + V2(0, 1));
    int ticks = 0;
    // The cap of 100 ticks ends the loop if the animation never changes, so the test fails instead
    // of hanging.
    while (fallen[0]->anim == nm::fall && ticks < 100) {
        s.step(GC::DT);
        ++ticks;
    }
    // 1.2 s clip: "lie" on the first tick the clock exceeds it.
    EXPECT_GE(ticks, 36);
    // Thirty-six ticks of 1/30 s add up to the clip length itself, so rounding decides whether
    // tick 36 or 37 is the first to exceed it.
    EXPECT_LE(ticks, 37);
    EXPECT_EQ(fallen[0]->anim, nm::lie);
    EXPECT_DOUBLE_EQ(fallen[0]->at, 0.0);
    // They land together: the thud throttle lets one through.
    EXPECT_EQ(b.audio.count("body_fall"), 1);
}

TEST(AnimClock, FootstepsPerSideAtMostEvery022s) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    std::vector<Agent*> walkers;
    for (int i = 0; i < 6; ++i) {
        Agent* p = b.protester(V2(i * 1.5 - 4, -30));
        Agent* o = s.spawn_agent(true, V2(i * 1.5 - 4, -40), 0.0);
        isolate(s, p);
        isolate(s, o);
        // Staggered phases spread the steps of six runners over different ticks, so the throttle
        // has steps to drop.
        s.set_anim(p, nm::run, i * 0.1);
        s.set_anim(o, nm::walk, i * 0.15);
        walkers.push_back(p);
    }
    std::vector<double> boot, armor;
    for (int i = 0; i < 90; ++i) {
        // Sounds are appended during the step, so entries from n onward belong to this tick and
        // can be stamped with s.now.
        const size_t n = b.audio.plays.size();
        s.step(GC::DT);
        for (size_t k = n; k < b.audio.plays.size(); ++k) {
            const std::string& name = b.audio.plays[k].name;
            if (name.rfind("boot_step_0", 0) == 0) boot.push_back(s.now);
            if (name.rfind("armor_step_0", 0) == 0) armor.push_back(s.now);
        }
    }
    // Without enough steps the gap loops below would pass while checking nothing.
    ASSERT_GT(boot.size(), 5u);
    ASSERT_GT(armor.size(), 5u);
    // Steps fall on ticks, so the shortest gap that passes is 7 ticks, 0.233 s; 6 ticks give 0.2
    // s.
    for (size_t i = 1; i < boot.size(); ++i) EXPECT_GE(boot[i] - boot[i - 1], 0.22 - 1e-9);
    for (size_t i = 1; i < armor.size(); ++i) EXPECT_GE(armor[i] - armor[i - 1], 0.22 - 1e-9);
    // Volumes: protester running 0.45 x 0.45 x 1.2 x 0.3, officer walking 0.45 x 0.8 x 0.3.
    for (const auto& p : b.audio.plays) {
        if (p.name.rfind("boot_step_0", 0) == 0) {
            EXPECT_NEAR(p.vol, 0.45 * 0.45 * 1.2 * 0.3, 1e-9);
        }
        if (p.name.rfind("armor_step_0", 0) == 0) {
            EXPECT_NEAR(p.vol, 0.45 * 0.8 * 0.3, 1e-9);
        }
    }
}

TEST(AnimClock, WetFootstepsNeverRepeatAVariantAndOffScreenStaysSilent) {
    for (int wet : {1, 2}) {
        SCOPED_TRACE(wet);
        Battle b;
        // The sim asks the district for wetness while it runs, so setting it after construction
        // still takes effect.
        b.district.wet = wet;
        b.clear_field();
        GameSim& s = b.sim;
        Agent* p = b.protester(V2(0, -30));
        isolate(s, p);
        s.set_anim(p, nm::run, 0.0);
        b.run(6.0);
        const std::string prefix = wet == 2 ? "splash_step_0" : "wet_step_0";
        std::vector<std::string> names;
        for (const auto& pl : b.audio.plays)
            if (pl.name.rfind(prefix, 0) == 0) names.push_back(pl.name);
        ASSERT_GT(names.size(), 8u);
        for (size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i], names[i - 1]);
        // Splashes have four numbered variants and wet steps three; the last character of the name
        // is the variant digit.
        const int n = wet == 2 ? 4 : 3;
        for (const auto& nmx : names) {
            const int k = nmx.back() - '0';
            EXPECT_GE(k, 1);
            EXPECT_LE(k, n);
        }
        // Off screen (outside the ground footprint the scene reports): no footsteps at all.
        s.view_rect = GroundRect{100, 100, 10, 10};
        // The recording keeps the earlier steps, so silence shows as an unchanged count while the
        // runner's clip goes on.
        const int before = b.audio.count_prefix(prefix);
        b.run(2.0);
        EXPECT_EQ(b.audio.count_prefix(prefix), before);
    }
}

}  // namespace
}  // namespace zk
