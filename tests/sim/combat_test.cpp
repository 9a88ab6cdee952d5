// Close combat, injuries and dropped gear, through the real tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;
using test::isolate;

// A protester striking an officer in front of it until the officer falls; returns the blows.
struct BlowLog {
    int blows = 0;
    int blocked = 0;
    bool knocked = false;  // fell through his health
};

// Puts poses, positions and the shield flag back before each step, so the blows come from the real
// tick while nobody drifts. Health is compared across the step, which turns each loss into one
// counted blow.
BlowLog strike_until_down(uint64_t seed, bool bracing, bool armed) {
    Battle b(seed);
    b.clear_field();
    GameSim& s = b.sim;
    Agent* o = b.officer(V2(0, -30), PI);  // faces the protester
    Agent* p = b.protester(V2(0, -29), PI);
    isolate(s, p);
    if (armed) p->stick = nm::pipe;
    b.run(0.1);
    BlowLog log;
    // 6000 ticks, or 200 s at 30 ticks a second, is the limit; a run that reaches it with him
    // still standing fails at the check after the loop.
    for (int i = 0; i < 40 * 30 * 5 && !o->down; ++i) {
        // Held poses, as the controllers would hold them.
        if (bracing && o->anim != nm::brace) s.set_anim(o, nm::brace);
        o->has_shield = bracing;
        if (p->anim != nm::strike) s.set_anim(p, nm::strike);
        o->pos = V2(0, -30);
        p->pos = V2(0, -29);
        p->yaw = PI;
        const double hp = o->hp;
        s.step(GC::DT);
        if (o->hp < hp) {
            ++log.blows;
            // Blocked blows cost 3 or 7 and unblocked ones 22 or 34, so a limit of 10 tells them
            // apart. A tick that mixed two, such as 3 + 22 = 25, matches no allowed loss and
            // fails.
            const double lost = hp - o->hp;
            if (lost < 10) ++log.blocked;
            EXPECT_TRUE(lost == (armed ? 7.0 : 3.0) || lost == (armed ? 34.0 : 22.0)) << lost;
        }
        // He can go down with health left; the caller checks the exact number of blows only when
        // his health ran out.
        if (o->down) log.knocked = o->hp <= 0.0;
    }
    EXPECT_TRUE(o->down);
    return log;
}

TEST(Combat, BlowCountsUntilAnOfficerFalls) {
    // Blocked blows only wear 3 (7 armed); unblocked ones 22 (34 armed) and may fell him early.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const BlowLog open = strike_until_down(seed, false, false);
        EXPECT_EQ(open.blocked, 0);
        EXPECT_LE(open.blows, 5);  // 5 x 22 = 110
        if (open.knocked) {
            EXPECT_EQ(open.blows, 5);
        }
        const BlowLog armed = strike_until_down(seed, false, true);
        EXPECT_LE(armed.blows, 3);  // 3 x 34 = 102
        if (armed.knocked) {
            EXPECT_EQ(armed.blows, 3);
        }
    }
    // Behind a shield most blows are blocked; a run of blocked blows alone takes 34.
    const BlowLog shield = strike_until_down(3, true, false);
    EXPECT_GT(shield.blocked, 0);
}

TEST(Combat, HealthReturnsAfterSixQuietSeconds) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    Agent* o = b.officer(V2(0, -30));
    b.run(0.1);
    o->hp = 50;
    // The quiet time is measured from hp_hit, so setting it together with the health starts the
    // six seconds here.
    o->hp_hit = s.now;
    b.run(6.0);
    EXPECT_NEAR(o->hp, 50.0, 0.1);
    b.run(12.5);
    // Health comes back at 2 a second: 12.5 s adds 25. Another 13 s would add 26 and reach 101, so
    // the last check also shows the cap at 100.
    EXPECT_NEAR(o->hp, 75.0, 0.2);
    b.run(13.0);
    EXPECT_DOUBLE_EQ(o->hp, 100.0);
}

TEST(Combat, FallenOfficerDropsGearBesideHimNeverInsideAWall) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        // A wall right next to him: some drops must fall back to his own spot.
        Battle b(seed, true, false, {GroundRect{0.3, -33, 2, 6}});
        b.clear_field();
        GameSim& s = b.sim;
        Agent* o = b.officer(V2(0, -30));
        o->has_shield = seed % 2 == 0;
        b.run(0.1);
        s.fall(o, V2(0, -31));
        b.run(0.3);
        EXPECT_TRUE(s.loot.empty());  // not before 0.35 s
        b.run(0.1);
        ASSERT_TRUE(o->dropped);
        ASSERT_GE(s.loot.size(), 1u);
        ASSERT_LE(s.loot.size(), 3u);
        EXPECT_EQ(s.loot.front()->kind, o->has_shield ? nm::shield : nm::baton);
        for (const LootItem* it : s.loot) {
            EXPECT_EQ(it->from, o->pos);
            const double d = distance(it->p, it->from);
            // An item either lands 0.45 to 1.05 m away or stays at exactly his position. Only
            // displaced items are tested against the wall, as he stands 0.3 m from it himself.
            EXPECT_TRUE(d == 0.0 || (d >= 0.45 - 1e-9 && d <= 1.05 + 1e-9)) << d;
            EXPECT_FALSE(d > 0.0 && s.nav.blocked(it->p.x, it->p.y, 0.1));
            // Gear leaves his hands 0.35 s after the fall and flies for at least 0.45 s; 0.04 s of
            // slack covers one tick of 1/30 s.
            EXPECT_GE(it->land_t - o->fall_t, 0.35 + 0.45 - 0.04);
        }
        // Counted before the landings, so the difference afterwards is one sound per item,
        // whichever of the two it makes.
        const int clinks = b.audio.count("canister_clink") + b.audio.count("barricade_metal");
        b.run(0.7);
        EXPECT_EQ(b.audio.count("canister_clink") + b.audio.count("barricade_metal") - clinks,
                  static_cast<int>(s.loot.size()));
    }
}

TEST(Combat, PickingUpGear) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    std::vector<std::pair<std::string, std::string>> notes;
    std::vector<Name> groups;
    s.note.connect([&](std::string fa, std::string en) { notes.emplace_back(fa, en); });
    s.note_group.connect([&](Name key, Name sub) {
        if (key == nm::loot) groups.push_back(sub);
    });
    b.run(0.1);
    Agent* p = b.protester(V2(0, -30));
    Agent* q = b.protester(V2(3, -30));
    LootItem* shield = s.make_loot();
    shield->kind = nm::shield;
    LootItem* gun = s.make_loot();
    gun->kind = nm::shotgun;
    s.loot = {shield, gun};
    // The claim is held at both ends, by the protester and by the item; pick_up has to clear the
    // protester's end and take the item off the street.
    p->loot = shield;
    shield->claimed = p;
    s.anger = 10;
    s.pick_up(p, shield);
    EXPECT_TRUE(shield->taken);
    EXPECT_EQ(s.loot, std::vector<LootItem*>{gun});
    EXPECT_EQ(p->loot, nullptr);
    EXPECT_TRUE(p->g_shield);
    EXPECT_EQ(groups, std::vector<Name>{nm::shield});
    EXPECT_DOUBLE_EQ(s.anger, 12.0);

    s.pick_up(q, gun);
    EXPECT_TRUE(q->g_shotgun);
    EXPECT_TRUE(q->leaving);
    EXPECT_TRUE(is_unset(q->exit));
    // Dated at least 5 s back, the flight is already past the four seconds a leaver waits, so q
    // can go at once. The unset exit leaves the way out still to be chosen.
    EXPECT_LE(q->fled_at, s.now - 5.0);
    EXPECT_DOUBLE_EQ(s.anger, 17.0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].first, "یک معترض تفنگ ساچمه‌ای مأمور را برداشت و فرار کرد!");
    EXPECT_EQ(notes[0].second, "A protester grabbed an officer’s shotgun and ran!");
    EXPECT_TRUE(s.loot.empty());
}

// Falling breaks the claim at both ends while the item stays in the street's list, free to be
// claimed again.
TEST(Combat, FallFreesTheClaimedItemButKeepsTheStreetsLoot) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    Agent* p = b.protester(V2(0, -30));
    LootItem* it = s.make_loot();
    s.loot = {it};
    it->claimed = p;
    p->loot = it;
    s.fall(p, V2(0, -29));
    EXPECT_TRUE(p->down);
    EXPECT_EQ(p->loot, nullptr);
    EXPECT_EQ(it->claimed, nullptr);
    EXPECT_EQ(s.loot, std::vector<LootItem*>{it});
    EXPECT_NEAR(p->yaw, 0.0, 1e-9);  // faces the cause
    EXPECT_EQ(p->anim, nm::fall);
}

TEST(Combat, SmokeHidesProtestersFromShots) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    Agent* o = s.spawn_agent(true, V2(0, -40), 0.0);
    isolate(s, o);
    std::vector<Agent*> front;
    for (int i = 0; i < 4; ++i) front.push_back(b.protester(V2(i * 0.7 - 1.0, -34)));
    b.run(0.1);
    s.gas_land(V2(0, -34), nm::smoke);
    std::vector<std::pair<V3, V3>> tracers;
    int puffs = 0;
    s.fx.connect([&](Name t, V3 a, V3 e, double) {
        if (t == nm::tracer) tracers.emplace_back(a, e);
        if (t == nm::puff) ++puffs;
    });
    s.set_anim(o, nm::shoot, 1.45);
    b.run(0.1);
    ASSERT_EQ(tracers.size(), 1u);
    EXPECT_NEAR(tracers[0].second.z, -40 + 12.0, 1e-9);  // 12 m ahead, nobody hit
    EXPECT_NEAR(tracers[0].first.y, 1.35, 1e-9);
    EXPECT_EQ(puffs, 1);
    b.run(0.5);
    for (Agent* p : front) EXPECT_FALSE(p->down);
}

TEST(Combat, DelayedShotSparesATargetRemovedMeanwhile) {
    // Seeds until the shot hits someone; the target is removed before the 0.05 s fall.
    int tried = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Battle b(seed);
        b.clear_field();
        GameSim& s = b.sim;
        Agent* o = s.spawn_agent(true, V2(0, -40), 0.0);
        isolate(s, o);
        Agent* p = b.protester(V2(0, -35));
        b.run(0.1);
        bool hit = false;
        s.fx.connect([&](Name t, V3, V3 e, double) {
            // V2's y is the ground z, so a tracer that ends at the target's depth is a hit; a miss
            // flies on to 12 m.
            if (t == nm::tracer && std::abs(e.z - p->pos.y) < 1e-9) hit = true;
        });
        s.set_anim(o, nm::shoot, 1.48);
        // A single tick of 1/30 s fires the shot but ends before the fall due 0.05 s later; the
        // target is removed in that gap.
        s.step(GC::DT);
        if (!hit) continue;
        if (p->flinch_until > s.now) continue;  // stopped by gear: not this case
        ++tried;
        s.despawn(p);
        const double outrage = s.outrage;
        b.run(0.2);
        EXPECT_FALSE(p->down);
        EXPECT_DOUBLE_EQ(s.outrage, outrage);  // no "shotHit"
        break;
    }
    // Without this, a run in which no seed hit would pass with nothing checked.
    EXPECT_EQ(tried, 1);
}

TEST(Combat, BatonBlowNeedsSomeoneInFront) {
    Battle b;
    b.clear_field();
    GameSim& s = b.sim;
    Agent* o = s.spawn_agent(true, V2(0, -30), 0.0);
    isolate(s, o);
    Agent* behind = b.protester(V2(0, -31));
    isolate(s, behind);
    b.run(0.1);
    // A marker below any sim time: a baton event would move it, as the last check of this test
    // shows.
    s.last_act = -1;
    s.set_anim(o, nm::strike, 0.0);
    b.run(1.0);
    EXPECT_FALSE(behind->down);
    EXPECT_EQ(b.audio.count_prefix("baton_hit"), 0);
    EXPECT_DOUBLE_EQ(s.last_act, -1.0);  // no "baton" event
    // One in front: every strike moment lands a blow and raises the event.
    Agent* front = b.protester(V2(0, -29));
    isolate(s, front);
    b.run(0.1);
    s.set_anim(o, nm::idle);
    s.set_anim(o, nm::strike, 0.0);
    b.run(0.6);  // strike moment at 0.53 s
    EXPECT_TRUE(front->down || front->flinch_until > 0.0);
    EXPECT_EQ(b.audio.count_prefix("baton_hit"), 1);
    EXPECT_GT(s.last_act, 0.0);
}

}  // namespace
}  // namespace zk
