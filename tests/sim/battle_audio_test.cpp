// Battle audio through a recording audio service that offers a chosen set of operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/sim/battle_harness.h"

namespace zk {
namespace {

using test::Battle;
using test::RecordingSfx;

TEST(BattleAudio, SilentWithoutAService) {
    Battle b(1, false);
    GameSim& s = b.sim;
    // The battle itself also runs its sound paths for 20 s without a service, ahead of the direct
    // calls below.
    b.run(20.0);
    s.snd("x", 1.0);
    s.loop_to("x", 1.0);
    s.cough_sound(s.crowd.at(0), 1.0);
    // A loop is not remembered when there is no service to play it.
    EXPECT_FALSE(s.has_loop("x"));
    EXPECT_FALSE(s.has_loop("crowd_idle_loop"));
    // The recorder exists but was not attached to the sim, so anything in it would have come by a
    // wrong route.
    EXPECT_TRUE(b.audio.plays.empty());
    EXPECT_TRUE(b.audio.calls.empty());
}

TEST(BattleAudio, OneShotsArePlacedAndCulledToTheScreen) {
    Battle b;
    GameSim& s = b.sim;
    s.view_rect = GroundRect{-10, -10, 20, 20};
    b.audio.plays.clear();
    s.snd("a", 0.5, 1.1, V2(3, 4));
    s.snd("b", 0.5, 1.0, V2(30, 4));         // off screen: dropped
    s.snd("c", 0.5, 1.0, V2(30, 4), false);  // must be heard anyway
    s.snd("d", 0.7);
    ASSERT_EQ(b.audio.plays.size(), 3u);
    EXPECT_EQ(b.audio.plays[0].name, "a");
    // Ground x and y become world x and z, with the sound placed 1.2 above the ground.
    EXPECT_EQ(b.audio.plays[0].pos, V3(3, 1.2, 4));
    EXPECT_EQ(b.audio.plays[1].name, "c");
    EXPECT_EQ(b.audio.plays[2].name, "d");
    // A sound without a position has nothing to test against the screen, so it is played unplaced.
    EXPECT_FALSE(b.audio.plays[2].pos.has_value());
    s.snd_later(0.5, "e", 0.3, 0.9);
    // 12 ticks stop short of the 0.5 s delay; the next 6 bring the total to 0.6 s and pass it.
    b.run(0.4);
    EXPECT_EQ(b.audio.count("e"), 0);
    b.run(0.2);
    EXPECT_EQ(b.audio.count("e"), 1);
}

TEST(BattleAudio, AmbienceAndMusicWithAFullService) {
    Battle b;  // the service is attached after set-up: start the ambience again as the root would
    GameSim& s = b.sim;
    b.audio.calls.clear();
    s.rain = true;
    s.rain_kind = Name("thunder");
    s.ambience_start();
    const std::pair<const char*, double> beds[] = {
        {"crowd_idle_loop", 0.38},     {"crowd_chant_loop", 0.5},   {"crowd_chant2_loop", 0.24},
        {"crowd_agitated_loop", 0.2},  {"city_ambience_loop", 0.35}, {"distant_traffic_loop", 0.15},
        {"emergency_siren_loop", 0.06},
    };
    for (auto [name, vol] : beds) {
        // The pointer leads into the recorder's vector, so it holds only until another call is
        // recorded or the list is cleared.
        const auto* c = b.audio.last_set_loop(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_DOUBLE_EQ(c->a, vol);
        EXPECT_DOUBLE_EQ(c->b, 2.5);
        EXPECT_TRUE(s.has_loop(name));
    }
    // The rain bed's name is built around the rain kind, here thunder.
    ASSERT_NE(b.audio.last_set_loop("rain_thunder_loop"), nullptr);
    EXPECT_DOUBLE_EQ(b.audio.last_set_loop("rain_thunder_loop")->a, 0.95);
    EXPECT_EQ(std::count_if(b.audio.calls.begin(), b.audio.calls.end(),
                            [](const auto& c) { return c.op == "music" && c.name == "game"; }),
              1);
    // With every operation offered, the sim starts no tension layers of its own.
    EXPECT_EQ(b.audio.last_set_loop("music_tension_1"), nullptr);
    // "after" rain: wet streets, no rain bed.
    b.audio.calls.clear();
    s.rain_kind = Name("after");
    s.ambience_start();
    EXPECT_EQ(b.audio.last_set_loop("rain_after_loop"), nullptr);

    // Stopping sends each bed to volume 0 over 0.8 s, and the sim forgets the name at once without
    // waiting for the fade.
    s.stop_all_loops();
    EXPECT_FALSE(s.has_loop("crowd_idle_loop"));
    const auto* c = b.audio.last_set_loop("crowd_idle_loop");
    EXPECT_DOUBLE_EQ(c->a, 0.0);
    EXPECT_DOUBLE_EQ(c->b, 0.8);
}

TEST(BattleAudio, MoodBedsFollowAngerAndFear) {
    struct Case {
        double anger, fear, calm, mad, chant;
    };
    // The expected levels fit straight lines in anger, rounded to 0.01. For mad, 0.15 + 0.0065 x
    // 52.5 = 0.491 gives 0.49; for calm, 0.43 - 0.0035 x 52.5 = 0.246 gives 0.25.
    const Case cases[] = {{20, 0, 0.36, 0.28, 1.0}, {80, 50, 0.15, 0.67, 0.0}, {52.5, 50, 0.25, 0.49, 0.3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anger);
        // Each case gets a new battle, because the levels last sent decide what is sent next.
        Battle b;
        GameSim& s = b.sim;
        b.audio.calls.clear();
        s.anger = c.anger;
        s.fear = c.fear;
        s.mood_beds();
        EXPECT_NEAR(b.audio.last_set_loop("crowd_idle_loop")->a, c.calm, 1e-9);
        EXPECT_NEAR(b.audio.last_set_loop("crowd_agitated_loop")->a, c.mad, 1e-9);
        // The chant factor scales the starting volumes of both chant beds: 0.3 gives 0.15 and
        // 0.072.
        EXPECT_NEAR(b.audio.last_set_loop("crowd_chant_loop")->a, 0.5 * c.chant, 1e-9);
        EXPECT_NEAR(b.audio.last_set_loop("crowd_chant2_loop")->a, 0.24 * c.chant, 1e-9);
        EXPECT_DOUBLE_EQ(b.audio.last_set_loop("crowd_idle_loop")->b, 1.5);
        EXPECT_DOUBLE_EQ(b.audio.last_set_loop("crowd_chant_loop")->b, 2.0);
        // Small moves are not sent again; a move past 0.04 is.
        b.audio.calls.clear();
        s.anger = c.anger + 7;
        s.mood_beds();
        EXPECT_EQ(b.audio.last_set_loop("crowd_idle_loop"), nullptr);      // calm moved by 0.02 or 0.03
        EXPECT_NE(b.audio.last_set_loop("crowd_agitated_loop"), nullptr);  // mad moved by 0.05
    }
    // A move of exactly 0.04 is not sent: anger 20 -> 26.2 takes mad from 0.28 to 0.32.
    {
        Battle b;
        GameSim& s = b.sim;
        s.anger = 20;
        s.mood_beds();
        // The first levels have been sent by now; clearing the record makes a null result mean
        // that nothing new went out.
        b.audio.calls.clear();
        s.anger = 26.2;
        s.mood_beds();
        EXPECT_EQ(b.audio.last_set_loop("crowd_agitated_loop"), nullptr);
    }
}

TEST(BattleAudio, FallbackMusicTensionStepsOnePerHudTick) {
    Battle b;
    // Without music_anger the sim chooses the tension level from anger and fades the layers
    // itself.
    b.audio.has_music_anger = false;
    GameSim& s = b.sim;
    s.anger = 40;
    s.mood_beds();
    EXPECT_EQ(s.music_lvl, 1);
    s.anger = 80;
    // Anger 80 calls for level 3, but one call climbs one level, so the second call below is
    // needed to get there.
    s.mood_beds();
    EXPECT_EQ(s.music_lvl, 2);
    // A level change is a crossfade: the old layer goes to 0 while the new one rises over 4 s.
    EXPECT_DOUBLE_EQ(b.audio.last_set_loop("music_tension_1")->a, 0.0);
    EXPECT_DOUBLE_EQ(b.audio.last_set_loop("music_tension_2")->a, 0.66);
    EXPECT_DOUBLE_EQ(b.audio.last_set_loop("music_tension_2")->b, 4.0);
    s.mood_beds();
    EXPECT_EQ(s.music_lvl, 3);
    EXPECT_DOUBLE_EQ(b.audio.last_set_loop("music_tension_3")->a, 0.72);
    // Hysteresis on the way down: 3 holds above 68, 2 holds above 38.
    const std::pair<double, int> down[] = {{70, 3}, {60, 2}, {40, 2}, {30, 1}, {45, 1}};
    // Each row starts from the level the row before left, so their order matters. Anger 40 still
    // holds level 2, yet 45 does not lift level 1 back up.
    for (auto [a, lvl] : down) {
        s.anger = a;
        s.mood_beds();
        EXPECT_EQ(s.music_lvl, lvl) << a;
    }
    // With music_anger offered the service keeps the level.
    b.audio.has_music_anger = true;
    // The level is taken from the service as it stands, from 1 to 3 in one call, without the
    // one-level limit.
    b.audio.level = 3;
    s.mood_beds();
    EXPECT_EQ(s.music_lvl, 3);
}

TEST(BattleAudio, NumberedLoopsAreFadedByTheSim) {
    Battle b;
    // Without set_loop the service only hands out loop numbers, so the sim must ramp the volumes
    // tick by tick.
    b.audio.has_set_loop = false;
    GameSim& s = b.sim;
    b.audio.calls.clear();
    // Fading an unknown loop to silence must not start it.
    s.loop_to("never", 0.0);
    EXPECT_FALSE(s.has_loop("never"));
    EXPECT_TRUE(b.audio.calls.empty());

    s.loop_to("x", 0.6, 0.6);  // 1.0 per second
    ASSERT_EQ(b.audio.calls.size(), 1u);
    EXPECT_EQ(b.audio.calls[0].op, "loop");
    EXPECT_DOUBLE_EQ(b.audio.calls[0].a, 0.0);  // starts silent
    const int id = b.audio.calls[0].id;
    auto last_vol = [&] {
        for (auto it = b.audio.calls.rbegin(); it != b.audio.calls.rend(); ++it)
            if (it->op == "set_loop_vol" && it->id == id) return it->a;
        return -1.0;
    };
    b.run(0.3);
    EXPECT_NEAR(last_vol(), 0.3, 1e-9);
    // After 0.8 s in all, the ramp has stopped at its target of 0.6 and not run on to 0.8.
    b.run(0.5);
    EXPECT_NEAR(last_vol(), 0.6, 1e-9);
    s.loop_to("x", 0.0, 0.3);  // 2.0 per second down
    // From 0.6 at 2.0 per second, 0.2 s takes off 0.4. The loop is still audible, so it must still
    // be known.
    b.run(0.2);
    EXPECT_NEAR(last_vol(), 0.2, 1e-9);
    EXPECT_TRUE(s.has_loop("x"));
    b.run(0.2);
    EXPECT_FALSE(s.has_loop("x"));  // faded out: stopped and forgotten
    EXPECT_TRUE(std::any_of(b.audio.calls.begin(), b.audio.calls.end(),
                            [&](const auto& c) { return c.op == "stop_loop" && c.id == id; }));
    // Started and at once sent back to silence: stopped at the next tick too.
    s.loop_to("y", 0.5);
    s.loop_to("y", 0.0);
    // The loop is already at its target of 0 but is removed by the tick, not by the call.
    EXPECT_TRUE(s.has_loop("y"));
    s.step(GC::DT);
    EXPECT_FALSE(s.has_loop("y"));
}

TEST(BattleAudio, CoughBudgetAllowsFivePerTearGasCloud) {
    Battle b;
    GameSim& s = b.sim;
    Agent* p = s.crowd.at(0);
    std::vector<double> times;
    // 90 ticks with a gap of at least 0.35 s would leave room for nine coughs, so stopping at five
    // shows the budget at work.
    for (int i = 0; i < 90; ++i) {
        const int n = b.audio.count_prefix("cough");
        s.cough_sound(p, 0.75);
        if (b.audio.count_prefix("cough") > n) times.push_back(s.now);
        s.step(GC::DT);
    }
    ASSERT_EQ(times.size(), 5u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.35 - 1e-9);
    s.gas_land(V2(30, -50), nm::teargas);
    b.run(0.5);
    // The count is taken after the run, so coughs from the crowd in that half second are not
    // mistaken for this one.
    const int n = b.audio.count_prefix("cough");
    s.cough_sound(p, 0.75);
    EXPECT_EQ(b.audio.count_prefix("cough"), n + 1);
    // Louder when the camera is close.
    s.cam_zoom = [] { return 3.5; };
    EXPECT_NEAR(s.cough_gain(), 1.5 - 3.5 / 22.0, 1e-9);
    // The gain is 1.5 - zoom / 22, held between 0.55 and 1.35. Zoom 1 would give 1.45 and is cut
    // to the upper limit; zoom 40 would fall below zero and is raised to the lower one.
    s.cam_zoom = [] { return 1.0; };
    EXPECT_NEAR(s.cough_gain(), 1.35, 1e-9);
    s.cam_zoom = [] { return 40.0; };
    EXPECT_NEAR(s.cough_gain(), 0.55, 1e-9);
}

TEST(BattleAudio, RadioChatterEverySevenToSixteenSeconds) {
    Battle b;
    std::vector<double> times;
    const char* chatter[] = {"radio_static_short", "megaphone_beep", "anger_rise", "barricade_metal"};
    for (int i = 0; i < 30 * 60; ++i) {
        const size_t n = b.audio.plays.size();
        b.sim.step(GC::DT);
        for (size_t k = n; k < b.audio.plays.size(); ++k)
            if (!b.audio.plays[k].pos && std::any_of(std::begin(chatter), std::end(chatter),
                                                     [&](const char* c) { return b.audio.plays[k].name == c; }))
                times.push_back(b.sim.now);
    }
    // Even with the longest pauses, chatter comes at 4, 20, 36 and 52 s, so a minute holds at
    // least four.
    ASSERT_GE(times.size(), 4u);
    EXPECT_NEAR(times[0], 4.0, 0.05);
    for (size_t i = 1; i < times.size(); ++i) {
        // The 0.05 s margin covers one tick of 0.033 s, since sounds start on tick boundaries.
        EXPECT_GE(times[i] - times[i - 1], 7.0 - 0.05);
        EXPECT_LE(times[i] - times[i - 1], 16.0 + 0.05);
    }
}

}  // namespace
}  // namespace zk
