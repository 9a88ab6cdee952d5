/*
 * Runs the sound service on a backend that makes no sound, with short generated files in a
 * temporary resource root. Each start() builds a new audio server and scene tree, puts the save
 * store in before the service and calls init, after which frames() moves time on in fixed steps.
 * The checks read player, loop and bus state to follow the pools, fades, ducking, music tension,
 * muting and button clicks. The last two tests leave that fixture aside and examine the sound
 * files of the build itself.
 */
#include "services/sfx.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/null_backend.h"
#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "meta/data/meta_data.h"
#include "services/save.h"

using namespace zk;
namespace fs = std::filesystem;

namespace {

// A sound file of the given length (WAV data; the decoder goes by content, not by name).
void write_sound(const fs::path& p, double seconds) {
    // The name may hold a folder, as with vo/, so the parents are made first.
    fs::create_directories(p.parent_path());
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(p.string().c_str(), SFM_WRITE, &info);
    // On failure this leaves the helper only; the test goes on without the file.
    ASSERT_NE(f, nullptr);
    // One channel at 8000 samples a second, so 0.3 s gives 2400 samples.
    std::vector<short> s(static_cast<size_t>(seconds * 8000));
    // The sine steps 0.2 radians a sample, about 255 Hz, with a peak of 5000 out of 32767, so it
    // is neither silent nor clipped.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<short>(5000 * std::sin(i * 0.2));
    sf_write_short(f, s.data(), static_cast<sf_count_t>(s.size()));
    // Closing writes the final sizes to the header; a file left open could read back as shorter.
    sf_close(f);
}

// Holds what a test needs to look behind the service: the backend, the buses, the store and the
// log. The resource roots, the log sink and the user arguments are global to the process, so
// TearDown puts them back.
class SfxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zk-sfx-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        const fs::path a = root / "assets" / "audio";
        // Short sounds of 0.3 s, so a test can outlast one in a few frames.
        for (const char* n : {"ui_click", "shotgun_fire", "shotgun_pump", "gas_launch", "ui_toggle_on",
                              "ui_toggle_off", "baton_hit"})
            write_sound(a / (std::string(n) + ".ogg"), 0.3);
        // The loops get 3 s, longer than most of the waits below.
        for (const char* n :
             {"music_loop", "music_tension_1", "music_tension_2", "music_tension_3", "crowd_idle_loop"})
            write_sound(a / (std::string(n) + ".ogg"), 3.0);
        write_sound(a / "vo" / "s0_fa.ogg", 1.0);
        old_roots = engine::Resources::roots();
        // From here the service finds only the files made above, so a test can tell a missing
        // sound from a present one.
        engine::Resources::set_roots({root.string()});
        prev = engine::set_log_sink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        engine::set_log_sink(prev);
        engine::Resources::set_roots(old_roots);
        // One test sets a mute argument; without this reset the tests after it would start silent.
        engine::Args::set_user(engine::Args());
        fs::remove_all(root);
    }
    // A tree with an in-memory save store (holding stored_audio when given) and the service.
    Sfx* start(engine::Json stored_audio = nullptr) {
        auto backend = std::make_unique<engine::NullBackend>();
        // The raw pointer is taken before the backend moves into the server, and is valid only as
        // long as that server lives.
        null = backend.get();
        server = std::make_shared<engine::AudioServer>(std::move(backend));
        tree = std::make_unique<engine::SceneTree>();
        save = tree->root()->emplace_child<Save>(std::string{});
        // Stored before the service starts, since init is where it reads its volume and mute
        // state.
        if (!stored_audio.is_null()) save->setv("audio", stored_audio);
        Sfx* s = tree->root()->emplace_child<Sfx>(server);
        s->init();
        return s;
    }
    void frames(double seconds, double dt = 0.05) {
        // Rounded, not cut off: 0.6 / 0.05 comes out just below 12 in floating point, and a plain
        // cast would run 11 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt)); ++i) tree->iterate(dt);
    }
    const engine::NullBackend::Voice* voice_of(const engine::AudioPlayer* p) const {
        // Goes from the player to the backend's own record, which shows things the player does
        // not, such as the start offset and whether the voice is held.
        return null->voice(p->source());
    }
    int warnings_for(const std::string& name) const {
        int n = 0;
        // The closing quote is part of the match, so a longer name that begins the same is not
        // counted.
        for (const std::string& l : logs)
            if (l.starts_with("Sfx: unknown sound '" + name + "'")) ++n;
        return n;
    }

    fs::path root;
    std::vector<std::string> old_roots;
    // Borrowed from the server, which owns the backend.
    engine::NullBackend* null = nullptr;
    std::shared_ptr<engine::AudioServer> server;
    // Owns the store and the service, so pointers from an earlier start() are dead after the next
    // one. Declared after the server, it is destroyed before the fixture lets go of that.
    std::unique_ptr<engine::SceneTree> tree;
    Save* save = nullptr;
    std::vector<std::string> logs;
    engine::LogSink prev;
};

}  // namespace

TEST_F(SfxTest, StartUpBuildsBusesPoolsAndGains) {
    Sfx* s = start();
    EXPECT_EQ(server->bus_send("Main"), "Master");
    EXPECT_EQ(server->bus_send("Music"), "Main");
    EXPECT_EQ(server->bus_send("Bed"), "Main");
    EXPECT_EQ(server->bus_send("Sfx"), "Main");
    // Voice goes straight to Master and past Main, so the other sounds can be turned down under a
    // spoken line without touching the line.
    EXPECT_EQ(server->bus_send("Voice"), "Master");
    // Pool 0 holds flat sounds, 1 those at a screen point and 2 those in the world. The last index
    // of each must exist, and one past the end gives null.
    EXPECT_NE(s->pool_player(0, Sfx::POOL_FLAT - 1), nullptr);
    EXPECT_NE(s->pool_player(1, Sfx::POOL_2D - 1), nullptr);
    EXPECT_NE(s->pool_player(2, Sfx::POOL_3D - 1), nullptr);
    EXPECT_EQ(s->pool_player(2, Sfx::POOL_3D), nullptr);
    // Sounds in the world stop with a paused game, while flat ones such as menu clicks go on.
    EXPECT_TRUE(s->pool_player(2, 0)->pausable);
    EXPECT_FALSE(s->pool_player(0, 0)->pausable);
    // The player's volume, 0.8 by default, sits on Main and Voice. Bed has a level of its own that
    // starts at full.
    EXPECT_FLOAT_EQ(server->bus_volume("Main"), 0.8f);
    EXPECT_FLOAT_EQ(server->bus_volume("Voice"), 0.8f);
    EXPECT_FLOAT_EQ(server->bus_volume("Bed"), 1.0f);
}

TEST_F(SfxTest, StoredAudioOfTheWrongShapeGivesDefaults) {
    // First the whole entry has the wrong type, then each of its two values has.
    for (const engine::Json& stored : {engine::Json("loud"), engine::Json{{"v", "high"}, {"m", 1}}}) {
        Sfx* s = start(stored);
        EXPECT_DOUBLE_EQ(s->volume(), 0.8);
        EXPECT_FALSE(s->muted());
    }
    // The two values are read separately: a missing mute flag does not throw away a good volume.
    Sfx* s = start(engine::Json{{"v", 0.3}});
    EXPECT_DOUBLE_EQ(s->volume(), 0.3);
    EXPECT_FALSE(s->muted());
}

TEST_F(SfxTest, TwentyFirstFlatSoundCutsTheFirst) {
    Sfx* s = start();
    // Fills the whole flat pool without a frame in between, so no player has finished when the
    // next sound comes.
    for (int i = 0; i < Sfx::POOL_FLAT; ++i) s->play("ui_click", 0.5);
    const engine::AudioPlayer* first = s->pool_player(0, 0);
    EXPECT_EQ(first->stream, s->_stream("ui_click"));
    s->play("baton_hit", 2.0, 1.3);
    // With no free player the pool starts again at its oldest one, so the new sound is heard and
    // the first is cut.
    EXPECT_EQ(first->stream, s->_stream("baton_hit"));
    // Gain is turned into decibels: a gain of 2 is about +6.02 dB.
    EXPECT_NEAR(first->volume_db, 20.0f * std::log10(2.0f), 1e-4f);
    EXPECT_FLOAT_EQ(first->pitch_scale, 1.3f);
    EXPECT_TRUE(first->is_playing());
    // Screen and world points go to their own pools.
    s->play("baton_hit", 1.0, 1.0, Sfx::ScreenPoint{{10, 20}});
    s->play("baton_hit", 1.0, 1.0, V3(1, 1.2, 2));
    EXPECT_TRUE(s->pool_player(1, 0)->is_playing());
    EXPECT_EQ(s->pool_player(2, 0)->world_pos, glm::vec3(1, 1.2f, 2));
    // Dropped when silent or muted.
    s->play("baton_hit", 0.0, 1.0, Sfx::ScreenPoint{{1, 1}});
    // A sound at gain 0 takes no player, so the next one in the screen pool stays idle.
    EXPECT_FALSE(s->pool_player(1, 1)->is_playing());
}

TEST_F(SfxTest, MissingSoundWarnsOnceAndStaysSilent) {
    Sfx* s = start();
    s->play("no_such_sound");
    s->play("no_such_sound");
    EXPECT_EQ(s->loop("no_such_sound"), -1);
    s->voice("no_such_sound");
    // Four calls through three different entry points share one warning, so a missing file cannot
    // flood the log.
    EXPECT_EQ(warnings_for("no_such_sound"), 1);
    EXPECT_FALSE(s->voice_on());
    bool exact = false;
    for (const std::string& l : logs)
        if (l ==
            "Sfx: unknown sound 'no_such_sound' (assets/audio/no_such_sound.ogg missing); further calls are "
            "silent")
            exact = true;
    EXPECT_TRUE(exact);
    // A name climbing out of the sound folder is never looked up on disk.
    EXPECT_EQ(s->_stream("../../etc/passwd"), nullptr);
}

TEST_F(SfxTest, MenuAndBattleCopiesOfOneFileAreTwoLoopsOnTheirBuses) {
    Sfx* s = start();
    // The part after the @ is not in the file name: it makes a second loop of the same file and
    // sends it to Music instead of Bed.
    const int a = s->loop("music_tension_2@menu", 0.5);
    const int b = s->loop("music_tension_2", 0.5);
    // Ids count up from 0 in the order the loops are made.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    const Sfx::LoopView ma = s->loop_info("music_tension_2@menu"), mb = s->loop_info("music_tension_2");
    EXPECT_EQ(ma.player->bus, "Music");
    EXPECT_EQ(mb.player->bus, "Bed");
    // A name that was never started gives id -1, so check the id before using the player.
    EXPECT_EQ(s->loop_info("crowd_idle_loop").id, -1);
    s->set_loop("music_loop");
    EXPECT_EQ(s->loop_info("music_loop").player->bus, "Music");
    // Long enough for the default fade to finish, so the volume below is the target itself.
    frames(1.3);
    EXPECT_TRUE(ma.player->is_playing());
    EXPECT_TRUE(mb.player->is_playing());
    EXPECT_NEAR(s->loop_info("music_tension_2").vol, 0.5, 1e-9);
    // The repeat flag sits on the stream, so the file plays on past its end.
    EXPECT_TRUE(s->_stream("music_tension_2")->loop);
}

TEST_F(SfxTest, LoopsFadeLinearlyStopAtZeroAndRestart) {
    Sfx* s = start();
    EXPECT_EQ(s->loop("crowd_idle_loop", 0.0), -1);  // nothing for a new loop at 0
    // A target of 1.0 over 1 s, so the volume should climb by 0.05 in each 0.05 s frame.
    s->set_loop("crowd_idle_loop", 1.0, 1.0);
    const Sfx::LoopView v = s->loop_info("crowd_idle_loop");
    EXPECT_EQ(v.player->bus, "Bed");
    frames(0.5);
    EXPECT_NEAR(s->loop_info("crowd_idle_loop").vol, 0.5, 1e-6);
    // The fade is linear in gain, not in decibels: halfway is 0.5, or about -6.02 dB.
    EXPECT_NEAR(v.player->volume_db, 20.0f * std::log10(0.5f), 1e-3f);
    frames(1.0);
    // The fade has gone on past its time, so the volume must stop exactly at the target.
    EXPECT_DOUBLE_EQ(s->loop_info("crowd_idle_loop").vol, 1.0);
    s->stop_loop(v.id, 0.8);
    frames(1.0);
    // A stopped loop keeps its record at volume 0 and only its player stops.
    EXPECT_DOUBLE_EQ(s->loop_info("crowd_idle_loop").vol, 0.0);
    EXPECT_FALSE(v.player->is_playing());
    // Setting 0 on a stopped loop must not wake it, not even for a frame.
    s->set_loop_vol(v.id, 0.0);
    frames(0.2);
    EXPECT_FALSE(v.player->is_playing());
    s->set_loop_vol(v.id, 0.6);
    // A volume above 0 starts the player within the call, before a frame has run.
    EXPECT_TRUE(v.player->is_playing());
    EXPECT_EQ(s->loop_info("crowd_idle_loop").id, v.id);  // same record and id
    s->set_loop_vol(99, 1.0);                             // no such loop: nothing
    // Music starts from the beginning.
    s->set_loop("music_loop", 0.5);
    EXPECT_DOUBLE_EQ(voice_of(s->loop_info("music_loop").player)->offset, 0.0);
}

TEST_F(SfxTest, TensionFollowsAngerWithHysteresis) {
    Sfx* s = start();
    s->music("game");
    EXPECT_TRUE(s->in_game());
    EXPECT_EQ(s->tension(), 1);
    struct Step {
        double anger;
        int level;
    };
    // The steps depend on each other. Going up happens by 49 and by 79, going down only by 37 and
    // by 67, so 40 keeps level 2 and 70 keeps level 3. The level moves by one per call, which is
    // why 90 is given twice.
    const Step steps[] = {{48, 1}, {49, 2}, {40, 2}, {37, 1}, {10, 1},
                          {90, 2}, {90, 3}, {70, 3}, {67, 2}, {79, 3}};
    for (const Step& st : steps) {
        s->music_anger(st.anger);
        EXPECT_EQ(s->tension(), st.level) << st.anger;
    }
    // The last change crossfades over 4 s to level 3 only.
    const Sfx::LoopView l3 = s->loop_info("music_tension_3");
    EXPECT_DOUBLE_EQ(l3.target, 0.72);
    // Only the loop of the current level has a target above 0, so two levels sound together only
    // during the crossfade.
    EXPECT_DOUBLE_EQ(s->loop_info("music_tension_2").target, 0.0);
    frames(4.0);
    EXPECT_NEAR(s->loop_info("music_tension_3").vol, 0.72, 1e-9);
}

TEST_F(SfxTest, ShotgunDuckDropsHoldsAndReturns) {
    Sfx* s = start();
    // Drop to 0.4 at once, hold for 0.4 s, then climb back over 1.1 s.
    s->duck(0.4, 0.4, 1.1);
    EXPECT_DOUBLE_EQ(s->bed_level(), 0.4);
    frames(0.4);
    EXPECT_NEAR(s->bed_level(), 0.4, 1e-9);
    EXPECT_NEAR(server->bus_volume("Bed"), 0.4f, 1e-6f);
    frames(0.55);
    // Halfway through the return: 0.4 + 0.6 * 0.55 / 1.1 = 0.7. One frame moves the level by about
    // 0.027, so the tolerance covers being a frame off.
    EXPECT_NEAR(s->bed_level(), 0.7, 0.03);
    frames(0.6);
    // 1.55 s in total is past the 1.5 s of hold and return, so the level is back at exactly 1.
    EXPECT_DOUBLE_EQ(s->bed_level(), 1.0);
    // bed_to cancels a dip.
    s->duck();
    s->bed_to(0.2, 0.5);
    frames(0.5);
    // Had the dip stayed active, its hold and return would pull the level away from 0.2.
    EXPECT_NEAR(s->bed_level(), 0.2, 1e-9);
}

TEST_F(SfxTest, MusicStatesAndToggle) {
    Sfx* s = start();
    s->music("home");
    EXPECT_DOUBLE_EQ(s->loop_info("music_loop").target, Sfx::MENU_MUSIC_VOL);
    frames(2.0);
    // The menu fades the battle bed out completely, so only music is left.
    EXPECT_NEAR(s->bed_level(), 0.0, 1e-9);
    int changed = 0;
    s->changed.connect([&] { ++changed; });
    s->toggle_music();
    EXPECT_FALSE(s->music_on());
    // At least one signal, since the interface redraws from it; the exact number is left open.
    EXPECT_GE(changed, 1);
    EXPECT_DOUBLE_EQ(s->loop_info("music_loop").target, 0.0);
    // The rate is volume per second: from 0.55 to 0 over 1.5 s is about 0.367.
    EXPECT_NEAR(s->loop_info("music_loop").rate, 0.55 / 1.5, 1e-9);
    s->music("game");  // music off: no tension loop is started
    EXPECT_EQ(s->loop_info("music_tension_1").id, -1);
    s->music_anger(60);
    EXPECT_EQ(s->tension(), 2);  // kept up to date while music is off
    s->toggle_music();
    // Turning music back on starts the loop of the level reached meanwhile, not the one the battle
    // began with.
    EXPECT_DOUBLE_EQ(s->loop_info("music_tension_2").target, 0.66);
    s->music("off");
    EXPECT_FALSE(s->in_game());
    EXPECT_DOUBLE_EQ(s->loop_info("music_tension_2").target, 0.0);
    // An unknown state is ignored, so the service stays out of the game as the line before left
    // it.
    s->music("disco");  // unknown: nothing
    EXPECT_FALSE(s->in_game());
}

TEST_F(SfxTest, VolumeIsClampedAndStored) {
    Sfx* s = start();
    s->set_volume(1.5);
    EXPECT_DOUBLE_EQ(s->volume(), 1.0);
    // Both values are stored together on each change, and the stored volume is the clamped one.
    EXPECT_EQ(save->getv("audio"), (engine::Json{{"v", 1.0}, {"m", false}}));
    s->set_volume(-1);
    EXPECT_DOUBLE_EQ(s->volume(), 0.0);
    EXPECT_EQ(save->getv("audio")["v"], 0.0);
    s->set_volume(0.5);
    s->set_muted(true);
    EXPECT_EQ(save->getv("audio"), (engine::Json{{"v", 0.5}, {"m", true}}));
    // Muting sets both buses to 0 but leaves the stored volume at 0.5, so unmuting can bring it
    // back.
    EXPECT_FLOAT_EQ(server->bus_volume("Main"), 0.0f);
    EXPECT_FLOAT_EQ(server->bus_volume("Voice"), 0.0f);
    s->play("ui_click");
    // While muted, a short sound is dropped and not played silently, so it cannot appear late when
    // the sound returns.
    EXPECT_FALSE(s->pool_player(0, 0)->is_playing());
}

TEST_F(SfxTest, MuteArgumentSilencesWithoutStoring) {
    // Must come before start(), because the service looks at the arguments while it starts.
    engine::Args::set_user(engine::Args(std::vector<std::string>{"--mute"}));
    Sfx* s = start(engine::Json{{"v", 0.6}, {"m", false}});
    EXPECT_TRUE(s->muted());
    // Starting with the argument writes nothing: the stored flag is still the player's own.
    EXPECT_EQ(save->getv("audio")["m"], false);
    s->set_volume(0.7);
    // A volume change stores both values as they stand, so the mute in force is written with it.
    EXPECT_EQ(save->getv("audio"), (engine::Json{{"v", 0.7}, {"m", true}}));
}

TEST_F(SfxTest, VoiceLineDipsTheRestAndMutingStopsIt) {
    Sfx* s = start();
    s->voice("vo/s0_fa", 0.9);
    EXPECT_TRUE(s->voice_on());
    EXPECT_EQ(s->voice_player()->bus, "Voice");
    frames(0.5);
    // The dip is gradual, so the test waits half a second before looking.
    EXPECT_LT(s->main_factor(), 0.5);
    // Main carries the product of the player's volume and the dip, so neither overwrites the
    // other.
    EXPECT_NEAR(server->bus_volume("Main"), 0.8 * s->main_factor(), 1e-5);
    frames(0.6);  // the line (1 s) has ended
    EXPECT_FALSE(s->voice_on());
    frames(1.5);
    // The level comes back gradually too, well after the line has ended.
    EXPECT_GT(s->main_factor(), 0.9);

    s->voice("vo/s0_fa");
    s->set_muted(true);
    EXPECT_FALSE(s->voice_on());
    EXPECT_FALSE(s->voice_player()->is_playing());
    s->set_muted(false);
    // The line was stopped, not held, so unmuting does not bring it back.
    EXPECT_FALSE(s->voice_player()->is_playing());
    s->set_muted(true);
    s->voice("vo/s0_fa");  // muted: no line starts
    EXPECT_FALSE(s->voice_on());
}

TEST_F(SfxTest, PauseHoldsLoopsAndWorldSoundsWhileFadesCount) {
    Sfx* s = start();
    s->set_loop("crowd_idle_loop", 1.0, 1.0);
    s->play("baton_hit", 1.0, 1.0, V3(0, 1.2, 0));
    s->play("ui_click");
    tree->set_paused(true);
    frames(1.0);
    EXPECT_DOUBLE_EQ(s->loop_info("crowd_idle_loop").vol, 1.0);  // the fade went on
    // The backend holds the voice while the player still counts as playing, so the loop can go on
    // from the same place.
    EXPECT_TRUE(voice_of(s->loop_info("crowd_idle_loop").player)->paused);
    EXPECT_TRUE(s->pool_player(2, 0)->is_playing());   // held
    EXPECT_FALSE(s->pool_player(0, 0)->is_playing());  // menu click ran on and ended
    tree->set_paused(false);
    frames(0.5);
    // The 0.3 s sound was frozen during the pause and needs these frames to finish.
    EXPECT_FALSE(s->pool_player(2, 0)->is_playing());
}

TEST_F(SfxTest, ButtonsClickUnlessMarkedWhenTheyEnterTheTree) {
    Sfx* s = start();
    auto* quiet = tree->root()->emplace_child<engine::Button>("Quiet");
    quiet->set_meta("no_click", true);  // too late: it entered the tree unmarked
    quiet->pressed.emit();
    // The mark is read when the button enters the tree, so setting it later has no effect and the
    // click still sounds.
    EXPECT_TRUE(s->pool_player(0, 0)->is_playing());
    EXPECT_NEAR(s->pool_player(0, 0)->volume_db, 20.0f * std::log10(0.5f), 1e-4f);

    auto marked = std::make_unique<engine::Button>("Own sound");
    marked->set_meta("no_click", true);
    // Marked first and added afterwards. add_child takes ownership and returns the node, hence the
    // cast back to a button.
    auto* m = static_cast<engine::Button*>(tree->root()->add_child(std::move(marked)));
    m->pressed.emit();
    // The first click has player 0, so a second one would have shown up on player 1.
    EXPECT_FALSE(s->pool_player(0, 1)->is_playing());

    // Taken out and put back: still one click per press.
    auto again = tree->root()->remove_child(quiet);
    tree->root()->add_child(std::move(again));
    quiet->pressed.emit();
    EXPECT_TRUE(s->pool_player(0, 1)->is_playing());
    // Two clicks for one press would have taken player 2 as well, which shows that entering the
    // tree again does not connect the button twice.
    EXPECT_FALSE(s->pool_player(0, 2)->is_playing());
}

TEST_F(SfxTest, BattleSeamForwardsToTheService) {
    Sfx* s = start();
    // The battle finds the node by name and talks to it through the seam.
    auto* seam_ptr = dynamic_cast<SfxService*>(tree->root()->find_child("Sfx", false));
    // The cast succeeds only if the node really implements the interface. ASSERT stops here, since
    // the next line dereferences the pointer.
    ASSERT_NE(seam_ptr, nullptr);
    SfxService& seam = *seam_ptr;
    seam.play("baton_hit", 0.7, 1.1, V3(3.0, 1.2, -4.0));
    EXPECT_EQ(s->pool_player(2, 0)->world_pos, glm::vec3(3.0f, 1.2f, -4.0f));
    // Without a position the call goes to the flat pool, the same as on the service itself.
    seam.play("baton_hit");
    EXPECT_TRUE(s->pool_player(0, 0)->is_playing());
    EXPECT_EQ(seam.loop("crowd_idle_loop", 0.5), 0);
    seam.music("game");
    seam.music_anger(50);
    // Anger 50 moves tension up one level from the 1 that entering the game sets.
    EXPECT_EQ(seam.tension(), 2);
    seam.duck(0.4, 0.4, 1.1);
    EXPECT_DOUBLE_EQ(s->bed_level(), 0.4);
    seam.stop_loop(0);
    // stop_loop only sets the target to 0; the loop is still fading at this point.
    EXPECT_DOUBLE_EQ(s->loop_info("crowd_idle_loop").target, 0.0);
}

// Checks the files of the build, not the fixture's tones, so a sound missing from the build fails
// here instead of staying silent in the game.
TEST(SfxStandIns, EveryNameTheGamePlaysHasASound) {
    std::vector<std::string> names = {"ui_click",           "ui_toggle_on",      "ui_toggle_off",
                                      "ui_command_confirm", "ui_warning",        "radio_static_short",
                                      "megaphone_beep",     "megaphone_call_01", "megaphone_call_02",
                                      "shotgun_fire",       "shotgun_pump",      "gas_launch",
                                      "gas_hiss",           "canister_clink",    "shield_brace",
                                      "shield_bang",        "shield_impact",     "baton_hit",
                                      "baton_hit_02",       "glass_hit_officer", "glass_hit_officer_02",
                                      "glass_break_large",  "stone_hit_officer", "stone_hit_officer_02",
                                      "rock_impact",        "rock_impact_03",    "barricade_metal",
                                      "barrier_drop",       "handcuffs",         "body_fall",
                                      "crowd_panic",        "anger_rise",        "cough",
                                      "wc_drive",           "wc_start",          "wc_splash"};
    const std::vector<std::string> loops = {
        "wc_engine_loop",       "wc_jet_loop",          "drone_loop",          "crowd_idle_loop",
        "crowd_chant_loop",     "crowd_chant2_loop",    "crowd_agitated_loop", "city_ambience_loop",
        "distant_traffic_loop", "emergency_siren_loop", "rain_thunder_loop",   "rain_drizzle_loop",
        "music_loop",           "music_tension_1",      "music_tension_2",     "music_tension_3"};
    const auto numbered = [&](const std::string& stem, int from, int to) {
        // Both ends are included: cough_0 from 2 to 6 gives cough_02 to cough_06. The stem carries
        // the zero, so this works for single digits only.
        for (int i = from; i <= to; ++i) names.push_back(stem + std::to_string(i));
    };
    numbered("squad_select_0", 1, 3);
    numbered("cough_0", 2, 6);
    numbered("armor_step_0", 1, 4);
    numbered("boot_step_0", 1, 2);
    numbered("wet_step_0", 1, 3);
    numbered("splash_step_0", 1, 4);
    for (const char* lang : {"fa", "en"}) {
        // Nine scene lines and three reactions in each language make 24 voice names.
        for (int s = 0; s <= 8; ++s) names.push_back("vo/s" + std::to_string(s) + "_" + lang);
        for (const char* order : {"dialogue", "restrict", "protect"})
            names.push_back(std::string("vo/r_") + order + "_" + lang);
    }
    for (const std::string& n : names) {
        const auto s = engine::AudioStream::load(ZK_BINARY_DIR "/assets/audio/" + n + ".ogg");
        ASSERT_NE(s, nullptr) << n;
        // Catches a file that decodes but holds next to nothing.
        EXPECT_GT(s->length(), 0.02) << n;
    }
    for (const std::string& n : loops) {
        const auto s = engine::AudioStream::load(ZK_BINARY_DIR "/assets/audio/" + n + ".ogg");
        ASSERT_NE(s, nullptr) << n;
        EXPECT_GE(s->length(), 2.0) << n;
        // A loop ends where it starts: the seam jumps no more than the sound does inside.
        const std::vector<int16_t>& v = s->samples();
        int inner = 0;
        // The largest step between two neighbouring samples measures how rough the sound is. The
        // samples widen to int before the subtraction, so opposite extremes do not overflow.
        for (size_t i = 1; i < v.size(); ++i) inner = std::max(inner, std::abs(v[i] - v[i - 1]));
        EXPECT_LE(std::abs(v.front() - v.back()), inner) << n;
    }
}

TEST(SfxStandIns, VoiceLinesAreSpokenAtTheLengthOfTheirText) {
    std::ifstream marker(ZK_BINARY_DIR "/assets/audio/.voices");
    std::string how;
    // If the marker file is missing, nothing is read, and the test is skipped the same as for
    // tones.
    marker >> how;
    if (how != "spoken") GTEST_SKIP() << "built without a speech synthesiser: the voice lines are tones";
    std::vector<std::pair<std::string, std::string_view>> lines;  // sound, its text
    for (const char* lang : {"fa", "en"}) {
        const bool fa = lang[0] == 'f';
        for (size_t s = 0; s < MetaData::IN_SCENES.size(); ++s) {
            const IntroScene& sc = MetaData::IN_SCENES[s];
            lines.emplace_back("vo/s" + std::to_string(s) + "_" + lang, fa ? sc.text.fa : sc.text.en);
            // A reaction is named after the id of its choice, not its number, so renaming an id
            // also needs a new sound file.
            for (const IntroChoice& c : sc.choices)
                lines.emplace_back("vo/r_" + std::string(c.id) + "_" + lang, fa ? c.react.text.fa : c.react.text.en);
        }
    }
    // Two languages times nine scenes and three choices. A scene or choice added to the data fails
    // here until its lines are accounted for.
    ASSERT_EQ(lines.size(), 24u);
    for (const auto& [name, text] : lines) {
        const auto s = engine::AudioStream::load(ZK_BINARY_DIR "/assets/audio/" + name + ".ogg");
        ASSERT_NE(s, nullptr) << name;
        double sum = 0.0;
        for (int16_t v : s->samples()) sum += static_cast<double>(v) * v;
        // The level as a fraction of full scale, so the limit of 0.02 below is about 655 in sample
        // units. The max keeps an empty file from dividing by zero.
        const double rms = std::sqrt(sum / std::max<size_t>(1, s->samples().size())) / 32768.0;
        EXPECT_GT(rms, 0.02) << name;  // speech, not silence
        // Counts characters and not bytes, because Persian letters take two bytes in UTF-8 and
        // would halve the result. Zero-width non-joiners are taken out since they are not spoken.
        const double per_char = s->length() / static_cast<double>(engine::utf8_to_u32(strip_zwnj(text)).size());
        // A text of 100 characters must last between 4 and 20 s, which catches lines that are cut
        // off, stretched or paired with the wrong text.
        EXPECT_GE(per_char, 0.04) << name;
        EXPECT_LE(per_char, 0.2) << name;
    }
}
