// Crowd moods, the police-event table, the megaphone call and flight, through the real tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/ops_ctl.h"
#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;

TEST(Moods, BumpScalesRisesByDifficultyOnly) {
    struct Case {
        double hard, start, v, want;
        bool stamps;
    };
    const Case cases[] = {
        {2.04, 10, 10, 26.24, true},   // 1 + 1.04 x 0.6 = 1.624
        {2.04, 10, -5, 5, false},      // falls are never scaled and leave the stamp alone
        {1.0, 95, 10, 100, true},      // clamped
        {1.0, 3, -5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        Battle b;
        GameSim& s = b.sim;
        b.run(1.0);
        s.HARD = c.hard;
        s.anger = c.start;
        s.last_event = -1;
        s.bump(c.v);
        EXPECT_NEAR(s.anger, c.want, 1e-9);
        EXPECT_EQ(s.last_event == s.now, c.stamps);
    }
    Battle b;
    GameSim& s = b.sim;
    b.run(1.0);
    s.fear = 2;
    s.last_fear = -1;
    s.frighten(-4);
    EXPECT_DOUBLE_EQ(s.fear, 0.0);
    EXPECT_DOUBLE_EQ(s.last_fear, -1.0);
    s.outrage = 99;
    s.outraged(5);
    EXPECT_DOUBLE_EQ(s.outrage, 100.0);
}

TEST(Moods, PhaseBoundaries) {
    Battle b;
    const std::pair<double, int> cases[] = {{0, 0}, {34.99, 0}, {35, 1}, {64.99, 1}, {65, 2}, {100, 2}};
    for (auto [a, ph] : cases) {
        b.sim.anger = a;
        EXPECT_EQ(b.sim.phase(), ph) << a;
    }
}

TEST(Moods, EventTable) {
    struct Case {
        const char* type;
        HookInfo d;
        double anger, fear, outrage;
        bool acts;
    };
    HookInfo down;
    down.down = true;
    HookInfo far_away;  // reactions of shots and gas are left out: nobody stands near
    far_away.from = far_away.at = V2(40, -50);
    const Case cases[] = {
        {"shot", far_away, 2.5, 7, 0, true},     {"shotHit", HookInfo{}, 9, 10, 8, false},
        {"baton", down, 5, 7, 3.5, true},        {"baton", HookInfo{}, 2, 4, 1, true},
        {"gas", far_away, 4, 12, 2.5, true},     {"smoke", far_away, 1.2, 5, 0, true},
        {"policeDown", HookInfo{}, 1, -4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Battle b;
        GameSim& s = b.sim;
        b.run(0.5);
        s.anger = 50;
        s.fear = 20;
        s.outrage = 10;
        s.last_act = -1;
        s.hook(Name(c.type), c.d);
        EXPECT_NEAR(s.anger, 50 + c.anger, 1e-9);
        EXPECT_NEAR(s.fear, 20 + c.fear, 1e-9);
        EXPECT_NEAR(s.outrage, 10 + c.outrage, 1e-9);
        EXPECT_EQ(s.last_act == s.now, c.acts);
    }
}

TEST(Moods, PublicWarningHalvesTheAngerAndOutrageOfForce) {
    Battle b;
    GameSim& s = b.sim;
    b.run(0.5);
    ASSERT_TRUE(s.ops->use_op(nm::warning));
    ASSERT_TRUE(s.ops->active(nm::warning));
    s.HARD = 2.04;  // rises are scaled after the warning's halving: x 1.624
    s.anger = 40;
    s.fear = 10;
    s.outrage = 20;
    HookInfo far_away;
    far_away.from = V2(40, -50);
    s.hook(nm::shot, far_away);
    s.hook(nm::shotHit, {});
    EXPECT_NEAR(s.anger, 40 + (2.5 * 0.5 + 9 * 0.5) * 1.624, 1e-9);
    EXPECT_NEAR(s.fear, 10 + 17, 1e-9);
    EXPECT_NEAR(s.outrage, 20 + 4, 1e-9);
    HookInfo down;
    down.down = true;
    s.hook(nm::baton, down);
    EXPECT_NEAR(s.outrage, 24 + 1.75, 1e-9);
    s.hook(nm::gas, far_away);  // tear gas is not softened
    EXPECT_NEAR(s.outrage, 25.75 + 2.5, 1e-9);
}

TEST(Moods, ShotHitSpreadsNewsOnceAndPoliceDownGroupsItsNote) {
    Battle b;
    GameSim& s = b.sim;
    std::vector<std::string> notes;
    std::vector<std::string> groups;
    s.note.connect([&](std::string fa, std::string en) { notes.push_back(fa + "|" + en); });
    s.note_group.connect([&](Name key, Name) { groups.push_back(std::string(key.str())); });
    b.run(0.5);
    s.hook(nm::shotHit, {});
    s.hook(nm::shotHit, {});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0],
              "خبر تیراندازی در شبکه‌ها پخش شد — افراد بیشتری می‌آیند|"
              "News of the shooting spread online — more people are coming");
    HookInfo gear;
    gear.gear = true;
    s.hook(nm::policeDown, gear);
    s.hook(nm::policeDown, {});
    EXPECT_EQ(groups, std::vector<std::string>{"policeDown"});
}

// Protesters standing in rings around a point, far from the police.
std::vector<Agent*> ring(Battle& b, V2 c, double r, int n) {
    std::vector<Agent*> out;
    for (int i = 0; i < n; ++i) {
        const double a = TAU * i / n;
        out.push_back(b.protester(c + V2(std::cos(a), std::sin(a)) * r));
    }
    return out;
}

TEST(Moods, GasReactionsSpareTheInnerRingAndSticksNeverRetaliate) {
    Battle b(3);
    b.clear_field();
    GameSim& s = b.sim;
    const V2 at(0, -30);
    auto inner = ring(b, at, 5.0, 12);
    auto outer = ring(b, at, 15.0, 40);
    for (size_t i = 0; i < outer.size(); i += 2) outer[i]->stick = nm::pipe;
    b.run(0.1);
    s.anger = 100;  // the largest retaliation share, 0.2
    HookInfo d;
    d.at = at;
    s.hook(nm::gas, d);
    for (Agent* p : inner) EXPECT_EQ(p->retaliate, 0.0);
    int retaliating = 0;
    for (size_t i = 0; i < outer.size(); ++i)
        if (outer[i]->retaliate > s.now) {
            ++retaliating;
            EXPECT_NE(i % 2, 0u) << "a protester with a stick retaliated";
        }
    b.run(1.0);
    for (Agent* p : inner) EXPECT_FALSE(p->mv);
    int fled = 0;
    for (Agent* p : outer) fled += p->mv ? 1 : 0;
    EXPECT_EQ(fled + retaliating, static_cast<int>(outer.size()));
    EXPECT_GT(fled, 20);
}

TEST(Moods, FleeIgnoresTheUnableAndRunsAwayWithoutPolice) {
    Battle b(5);
    b.clear_field();
    GameSim& s = b.sim;
    Agent* down = b.protester(V2(-10, -30));
    Agent* arrested = b.protester(V2(-5, -30));
    Agent* gone = b.protester(V2(0, -30));
    Agent* free = b.protester(V2(5, -30));
    b.run(0.1);
    s.fall(down, V2(-10, -29));
    arrested->ar_ph = nm::hold;
    s.despawn(gone);
    for (Agent* p : {down, arrested, gone}) {
        s.flee(p, p->pos + V2(0, 1));
        EXPECT_FALSE(p->mv);
    }
    arrested->ar_ph = Name();
    // No live officer: away from the source, bent by at most the jitter.
    s.flee(free, free->pos + V2(0, 1));
    ASSERT_TRUE(free->mv);
    EXPECT_LT(free->mv_dir.y, -0.9);
    EXPECT_NEAR(length(free->mv_dir), 1.0, 1e-9);
    EXPECT_GE(free->mv_left, 7.0);
    EXPECT_LE(free->mv_left, 11.0);
    EXPECT_EQ(free->anim, nm::run);
    const V2 dir = free->mv_dir;
    s.flee(free, free->pos + V2(1, 0), true);  // already fleeing: nothing changes
    EXPECT_EQ(free->mv_dir, dir);
}

TEST(Moods, ContagionSpreadsOneGenerationOnly) {
    Battle b(11);
    b.clear_field();
    GameSim& s = b.sim;
    const V2 c(0, -30);
    Agent* first = b.protester(c);
    auto near = ring(b, c, 1.6, 12);
    auto mid = ring(b, c, 2.3, 16);
    auto far = ring(b, c, 4.2, 40);  // beyond 2.5 m of the first, within 2.5 m of the rings
    // Out of the crowd's lists, so only the panic itself moves them (its neighbour search runs
    // over the index of every agent).
    for (Agent* p : std::vector<Agent*>(s.crowd)) std::erase(s.crowd, p);
    b.run(0.2);
    s.fear = 100;
    s.flee(first, c + V2(0, 1), false);
    b.run(1.5);
    int caught = 0;
    for (auto* list : {&near, &mid})
        for (Agent* p : *list) caught += p->mv ? 1 : 0;
    EXPECT_GT(caught, 0);
    for (Agent* p : far) EXPECT_FALSE(p->mv) << "panic spread a second generation";
    for (Agent* p : s.agents) EXPECT_FALSE(p->contagion);
}

TEST(Moods, FlightPennedInADeadEndStopsAfterFourTurns) {
    for (uint64_t seed : {13u, 14u, 15u}) {
        SCOPED_TRACE(seed);
        // A closed pen barely larger than a body: every way out grinds against a wall.
        Battle b(seed, true, false,
                 {GroundRect{-1.35, -15.85, 1, 2.7}, GroundRect{0.35, -15.85, 1, 2.7},
                  GroundRect{-1.35, -14.15, 2.7, 1}, GroundRect{-1.35, -15.85, 2.7, 1}});
        b.clear_field();
        GameSim& s = b.sim;
        Agent* p = b.protester(V2(0, -14.5));
        b.run(0.1);
        s.flee(p, V2(0, -30), true);
        ASSERT_TRUE(p->mv);
        int max_turns = 0;
        for (int i = 0; i < 600 && p->mv; ++i) {
            s.step(GC::DT);
            max_turns = std::max(max_turns, p->mv_turns);
            ASSERT_TRUE(std::isfinite(p->pos.x) && std::isfinite(p->pos.y));
            ASSERT_TRUE(std::isfinite(p->mv_dir.x) && std::isfinite(p->mv_dir.y));
        }
        EXPECT_FALSE(p->mv);
        EXPECT_EQ(max_turns, 4);
        EXPECT_LT(std::abs(p->pos.x), 0.36);  // still in the pen
        EXPECT_LT(std::abs(p->pos.y + 14.5), 0.36);
    }
}

TEST(Moods, GrazingAWallWithTheSlideTurnedBackStaysAUnitDirection) {
    // Running along a wall's face while the turn away from the police reverses the slide: the
    // halfway direction vanishes, and the run must still have a direction.
    Battle b(29, true, false, {GroundRect{-10, -31, 20, 1}});
    b.clear_field();
    GameSim& s = b.sim;
    Agent* p = b.protester(V2(0, -29.64));
    b.run(0.1);
    s.flee(p, V2(0, -20));
    ASSERT_TRUE(p->mv);
    p->mv_dir = V2(1, 0);
    p->mv_avoid = V2(1, 0);
    for (int i = 0; i < 10; ++i) {
        // Just inside the wall's clearance, with the point ahead still free.
        p->pos = p->safe = V2(p->pos.x, -29.64);
        s.step(GC::DT);
        ASSERT_TRUE(std::isfinite(p->mv_dir.x) && std::isfinite(p->mv_dir.y)) << i;
        EXPECT_NEAR(length(p->mv_dir), 1.0, 1e-9);
        ASSERT_TRUE(std::isfinite(p->pos.x) && std::isfinite(p->pos.y));
    }
}

TEST(Moods, GasFlightEndsCoughing) {
    Battle b(17);
    b.clear_field();
    GameSim& s = b.sim;
    Agent* p = b.protester(V2(0, -30));
    b.run(0.1);
    s.flee(p, V2(0, -31), true, true, true, 4.0, 0.85);
    for (int i = 0; i < 300 && p->mv; ++i) s.step(GC::DT);
    ASSERT_FALSE(p->mv);
    s.step(GC::DT);
    EXPECT_TRUE(p->knees);
    EXPECT_GE(p->cough_until - s.now, 4.5);
    EXPECT_GE(b.audio.count_prefix("cough"), 1);
}

TEST(Moods, MegaphoneCallTurnsTheCrowdInItsCone) {
    Battle b(19);
    b.clear_field();
    GameSim& s = b.sim;
    Agent* o = b.officer(V2(0, -30), 0.0);
    // He turns to the crowd's centre first; two flanks keep it ahead of him.
    std::vector<Agent*> ps = {b.protester(V2(0, -22)), b.protester(V2(8, -30)), b.protester(V2(-8, -30))};
    // They join the crowd only while he calls, so the crowd's own turning stays out of the way.
    auto leave_crowd = [&] {
        for (Agent* p : ps) std::erase(s.crowd, p);
    };
    leave_crowd();
    b.run(0.1);
    int megaphones = 0;
    s.fx.connect([&](Name t, V3, V3, double) { megaphones += t == Name("megaphone") ? 1 : 0; });
    int turned_in = 0, turned_out = 0, in_cone = 0;
    for (int k = 0; k < 20; ++k) {  // the call turns each one it reaches with probability 0.8
        // Facing straight away from him: the call turns them by half a circle in one tick,
        // which the crowd's own turning never does.
        for (Agent* p : ps) p->yaw = yaw_to(o->pos, p->pos);
        s.crowd.insert(s.crowd.end(), ps.begin(), ps.end());
        s.megaphone_call();
        leave_crowd();
        EXPECT_DOUBLE_EQ(o->megaphone_until, s.now + 3.8);
        EXPECT_DOUBLE_EQ(o->rest_yaw, o->yaw);
        std::vector<bool> cone;
        for (Agent* p : ps) {
            const double d = distance(p->pos, o->pos);
            cone.push_back(d >= 0.5 && d <= 20.0 && std::abs(GC::wrapa(yaw_to(o->pos, p->pos) - o->yaw)) <= 0.45);
            in_cone += cone.back() ? 1 : 0;
        }
        for (int i = 0; i < 45; ++i) {
            std::vector<double> before;
            for (Agent* p : ps) before.push_back(p->yaw);
            s.step(GC::DT);
            for (size_t j = 0; j < ps.size(); ++j)
                if (std::abs(GC::wrapa(ps[j]->yaw - before[j])) > 2.0) {
                    ++(cone[j] ? turned_in : turned_out);
                }
        }
    }
    EXPECT_GE(in_cone, 15);
    EXPECT_GT(turned_in, in_cone / 2);
    EXPECT_EQ(turned_out, 0);
    EXPECT_EQ(megaphones, 20);
    EXPECT_EQ(b.audio.count("megaphone_call_01") + b.audio.count("megaphone_call_02"), 20);
}

}  // namespace
}  // namespace zk
