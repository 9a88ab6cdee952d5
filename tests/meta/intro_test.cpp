// The briefing: lead-in behind a splash, typing and its completion, the choice scene's lock, the
// pick and its reaction, the meters it moves, finishing and skipping, keys, music and language.
#include "meta/intro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/res/resources.h"

#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "meta/splash.h"
#include "screen_fixture.h"
#include "services/campaign.h"
#include "services/i18n.h"
#include "services/save.h"

using namespace zk;

namespace {

// Scene indices start at 0 and the last scene is 8, so the choice comes directly before the
// closing scene.
constexpr int CHOICE_SCENE = 7;
namespace fs = std::filesystem;

// A short silent mono WAV (the decoder goes by content, not by the file's name).
void write_wav(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    // One second of sound: 8000 samples of two bytes each make 16000 data bytes. The RIFF size
    // field leaves out its own first 8 bytes, so of the 44 header bytes 36 are added to the data,
    // giving 16036.
    const uint32_t rate = 8000, samples = 8000, data = samples * 2;
    auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, 8000 samples and 16000 bytes per
    // second, 2 bytes per sample frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    // Zero is the rest level of signed 16-bit samples, so a block of null bytes is silence.
    const std::string zeros(data, '\0');
    f.write(zeros.data(), data);
}

// Fixture around one briefing at a time. The scene tree owns the briefing and the raw pointer only
// observes it: once it has closed, faded and left the tree, the pointer is stale until the next
// open(), and gone is what can still be read.
struct IntroTest : test::ScreenTest {
    Intro* intro = nullptr;
    bool gone = false;

    void SetUp() override { start(); }
    Save& save() { return *svc.save; }
    // The language and the replay flag are set before the briefing joins the tree. gone is not
    // cleared here, so a test that opens a second briefing and then reads the flag has to reset it
    // first.
    Intro* open(bool replay = false, const std::string& lang = "fa") {
        svc.i18n->set_lang(lang);
        auto i = std::make_unique<Intro>();
        i->replay = replay;
        intro = i.get();
        intro->tree_exiting.connect([this] { gone = true; });
        tree->root()->add_child(std::move(i));
        return intro;
    }
    // Counts frames at 60 per second. The 600-frame limit turns a briefing that never starts into
    // a result of 10 seconds, which the caller's check rejects, where an open loop would hang.
    double seconds_to_start() {
        int n = 0;
        while (!intro->started && n < 600) {
            frames();
            ++n;
        }
        return n / 60.0;
    }
    // Calls advance() only while text is still being typed, where it finishes the line without
    // leaving the scene. On a finished line it does nothing, so calling it twice cannot skip a
    // scene.
    void complete() {
        if (!intro->type_done()) intro->advance();
    }
    // Completes and continues until the scene index is i.
    void go_to(int i) {
        // A scene takes two steps: finish the line, then move on. The choice scene ignores
        // advance() until an order is picked and its reaction has begun, so going past index 7
        // without that would loop forever.
        while (intro->index < i) {
            complete();
            intro->advance();
        }
    }
    void press(glm::vec2 at) {
        engine::UiEvent e;
        e.kind = engine::UiEventKind::MouseButton;
        e.button = engine::MOUSE_LEFT;
        e.pressed = true;
        e.pos = at;
        vp.push_input(e);
        e.pressed = false;
        vp.push_input(e);
    }
    // A key press; handled: whether it was taken before reaching the unhandled stage.
    engine::Node probe{"KeyProbe"};
    bool reached = false, probing = false;
    // The key counts as handled when the probe did not see it arrive unhandled. The probe is
    // registered once, on first use, so repeated keys do not stack up callbacks, and reached is
    // cleared before each key so that an earlier result cannot leak in.
    void key_ev(int k, bool* handled) {
        if (!probing) {
            probing = true;
            vp.add_unhandled_input(&probe, [this](engine::UiEvent& e) {
                if (e.kind == engine::UiEventKind::Key && !e.handled) reached = true;
            });
        }
        reached = false;
        key(k);
        if (handled) *handled = !reached;
    }
};

}  // namespace

TEST_F(IntroTest, LeadInWaitsForTheSplashThenShowsTheFirstScene) {
    engine::SceneTree::register_scene("intro_test_home", [] { return std::make_unique<engine::Node>("TestHome"); });
    auto sp = std::make_unique<Splash>("boot", "scenes/intro_test_home");
    // Reports full progress and a finished load on the first poll, so the splash has no real
    // loading to wait for.
    sp->set_load_poll([](float* p) {
        *p = 1.0f;
        return engine::LoadStatus::Loaded;
    });
    tree->root()->add_child(std::move(sp));
    open();
    EXPECT_EQ(intro->layer(), Intro::LAYER);
    int n = 0;
    // The limit of 2000 frames, about 33 seconds, keeps a stuck splash from hanging the test; the
    // assertion after the loop then reports it.
    while (Splash::active() && n < 2000) {
        frames();
        ++n;
    }
    ASSERT_FALSE(Splash::active());
    // The wait is still zero when the splash goes, so the lead-in is measured from that moment and
    // not from when the briefing was added behind it.
    EXPECT_EQ(intro->wait(), 0.0);
    EXPECT_FALSE(intro->started);
    EXPECT_FLOAT_EQ(intro->root()->modulate().a, 0.0f);
    const double t = seconds_to_start();
    // The tolerance of 0.034 s is about two frames at 60 per second.
    EXPECT_NEAR(t, Intro::LEAD, 0.034);
    EXPECT_EQ(intro->index, 0);
    EXPECT_GT(intro->root()->modulate().a, 0.0f);

    // A replay starts sooner and offers the choice afresh.
    intro->finish();
    // Gives the first briefing time to fade out and leave the tree before another is opened.
    frames(60);
    // With an earlier order already saved, the replay must still begin with nothing chosen.
    save().setv("intro_choice", "protect");
    gone = false;
    open(true);
    EXPECT_NEAR(seconds_to_start(), Intro::LEAD_REPLAY, 0.034);
    EXPECT_EQ(intro->chosen, nullptr);
}

TEST_F(IntroTest, TypingRevealsAtTheLanguageRateAndAPressCompletesItFirst) {
    for (const auto& [lang, cps] : {std::pair{"fa", Intro::CPS_FA}, std::pair{"en", Intro::CPS_EN}}) {
        open(false, lang);
        seconds_to_start();
        // Characters are counted as code points. Persian letters take two bytes in UTF-8, so the
        // byte length would overstate the text and not match shown_chars().
        const int len = static_cast<int>(engine::utf8_to_u32(intro->typed_text()).size());
        // A very short text could run out within the 30 frames measured below and spoil the rate
        // check.
        ASSERT_GT(len, 40);
        // The language's rate, or slower so the text completes with its spoken line.
        const double pace = intro->typing_cps();
        EXPECT_LE(pace, cps) << lang;
        // With a voice line the pace is stretched so that typing lasts as long as the voice plus
        // its tail: 100 characters over 5 seconds in total would mean 20 per second. Without one
        // the language's own rate applies unchanged.
        if (const double v = sfx->voice_length(); v > 0.0)
            EXPECT_NEAR(len / pace, v + Intro::VOICE_TAIL, 0.01) << lang;
        else
            EXPECT_DOUBLE_EQ(pace, cps) << lang;
        frames(30);
        // Thirty frames are half a second, so half the per-second pace should be visible, give or
        // take two characters.
        EXPECT_NEAR(intro->shown_chars(), 0.5 * pace, 2.0) << lang;
        EXPECT_TRUE(intro->locked);
        EXPECT_FLOAT_EQ(intro->next_alpha(), 0.35f);
        // A press below the top bar completes the line; the next one advances.
        press({640, 300});
        EXPECT_TRUE(intro->type_done());
        EXPECT_EQ(intro->shown_chars(), len);
        EXPECT_FALSE(intro->locked);
        EXPECT_EQ(intro->index, 0);
        press({640, 30});  // on the top bar: nothing
        EXPECT_EQ(intro->index, 0);
        press({640, 300});
        EXPECT_EQ(intro->index, 1);
        EXPECT_FALSE(intro->type_done());
        // Left alone, the typing finishes by itself.
        frames(static_cast<int>(60.0 * static_cast<double>(engine::utf8_to_u32(intro->typed_text()).size()) /
                                intro->typing_cps()) +
               2);
        EXPECT_TRUE(intro->type_done());
        intro->finish();
        frames(60);
    }
}

TEST_F(IntroTest, ChoiceSceneHoldsUntilAPickThenTheReactionAnswersIt) {
    open(false, "en");
    seconds_to_start();
    go_to(CHOICE_SCENE);
    EXPECT_EQ(intro->scene().choices.size(), 3u);
    EXPECT_EQ(intro->hint_text(), "Choose an order");
    // In an ordinary scene the locked button stays faintly visible at 0.35; here it is disabled
    // and fully transparent, since only an order leads on.
    EXPECT_FALSE(intro->next_enabled());
    EXPECT_TRUE(intro->next_button()->disabled());
    EXPECT_FLOAT_EQ(intro->next_button()->modulate().a, 0.0f);
    complete();
    // Even with the text complete, repeated calls leave the index at 7.
    intro->advance();
    intro->advance();
    EXPECT_EQ(intro->index, CHOICE_SCENE);
    for (engine::Button* c : intro->cards()) EXPECT_EQ(c->focus_mode, engine::FocusMode::None);

    // Keys outside the three orders pass on; key 2 picks the second.
    bool handled = false;
    // The digits 1 to 3 stand for the three cards in order, so 4 has no card and must stay
    // available to other handlers.
    key_ev('4', &handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(intro->chosen, nullptr);
    key_ev('2', &handled);
    EXPECT_TRUE(handled);
    ASSERT_NE(intro->chosen, nullptr);
    EXPECT_EQ(intro->chosen->id, "restrict");
    EXPECT_EQ(save().getv("intro_choice"), "restrict");
    // The order's effect is in the campaign, and its id in the save, before the reaction starts.
    const Campaign::Nation n = svc.campaign->nation();
    EXPECT_EQ(n.trust, 44);
    EXPECT_EQ(n.control, 72);
    for (engine::Button* c : intro->cards()) EXPECT_TRUE(c->disabled());
    EXPECT_FLOAT_EQ(intro->cards()[0]->modulate().a, 0.3f);
    EXPECT_FLOAT_EQ(intro->cards()[1]->modulate().a, 1.0f);

    // For 0.9 s every press and pick is ignored.
    frames(50);
    intro->advance();
    intro->pick(0);
    EXPECT_EQ(intro->chosen->id, "restrict");
    EXPECT_FALSE(intro->reacting);
    frames(6);
    EXPECT_TRUE(intro->reacting);
    EXPECT_EQ(intro->speaker(), "intelligence_director");
    EXPECT_EQ(intro->figures().size(), 2u);
    EXPECT_EQ(intro->figures().at("intelligence_director").slot, "right");
    EXPECT_EQ(intro->figures().at("president").mood, "listening");
    EXPECT_EQ(intro->typed_text(), std::string(intro->chosen->react.text.en));
    // The cards are gone once the reaction starts, so button pointers taken from cards() earlier
    // must not be used from here on.
    EXPECT_TRUE(intro->cards().empty());
    EXPECT_TRUE(intro->next_enabled());
    complete();
    intro->advance();
    EXPECT_EQ(intro->index, CHOICE_SCENE + 1);
    EXPECT_FALSE(intro->reacting);
}

TEST_F(IntroTest, LastSceneEntersTheMapAndFinishingSavesFadesAndFrees) {
    open(false, "en");
    seconds_to_start();
    go_to(CHOICE_SCENE);
    EXPECT_FALSE(intro->type_done());
    intro->pick(0);  // a pick while typing completes the line first
    EXPECT_TRUE(intro->type_done());
    // Sixty frames outlast the 0.9 s pause after a pick; until then advance() is ignored and
    // go_to() could not leave the choice scene.
    frames(60);
    go_to(8);
    complete();
    EXPECT_TRUE(intro->scene().final);
    EXPECT_EQ(intro->next_text(), "Enter the campaign map");
    EXPECT_EQ(intro->hint_text(), "Tutorial complete");
    EXPECT_EQ(intro->figures().size(), 1u);
    // On the final scene advance() closes the briefing instead of raising the index. The save
    // entries are checked before another frame runs, so they do not depend on the fade finishing.
    intro->advance();
    EXPECT_TRUE(intro->closing);
    EXPECT_EQ(save().getv("intro_seen"), true);
    EXPECT_EQ(save().getv("intro_choice"), "dialogue");
    intro->advance();  // ignored once closing
    // After half a second the fade is still running and the node is in the tree; after a full
    // second it has left.
    frames(30);
    EXPECT_FALSE(gone);
    frames(30);
    EXPECT_TRUE(gone);
}

TEST_F(IntroTest, AsItsOwnSceneTheBriefingLeadsOnToTheHome) {
    engine::SceneTree::register_scene("home", [] { return std::make_unique<engine::Node>("TestHome"); });
    auto i = std::make_unique<Intro>();
    intro = i.get();
    // Here the briefing is the tree's current scene, not a child added over another one, so
    // finishing has to switch to the scene registered as home. open() is bypassed, which is why
    // the pointer is set by hand and gone stays unconnected.
    tree->set_current_scene(std::move(i));
    seconds_to_start();
    intro->finish();
    frames(60);
    ASSERT_NE(tree->current_scene(), nullptr);
    EXPECT_EQ(tree->current_scene()->name(), "TestHome");
}

TEST_F(IntroTest, SkipSavesSeenButNoChoiceAndWorksDuringTheLeadIn) {
    open();
    frames(6);  // interface built, not yet started
    ASSERT_NE(intro->skip_button(), nullptr);
    EXPECT_FALSE(intro->started);
    // The fallback is false, so this passes only if the button really carries the mark.
    EXPECT_TRUE(intro->skip_button()->get_meta("no_click", false).get<bool>());
    intro->skip_button()->pressed.emit();
    EXPECT_TRUE(intro->closing);
    EXPECT_EQ(save().getv("intro_seen"), true);
    // Having seen the briefing and having chosen an order are stored separately; skipping must
    // leave the choice absent, not empty.
    EXPECT_FALSE(save().has("intro_choice"));
    frames(60);
    EXPECT_TRUE(gone);
}

TEST_F(IntroTest, KeysAreTakenAndEscapeNeitherSkipsNorPassesOn) {
    open();
    bool handled = false;
    key_ev(engine::KEY_ENTER, &handled);  // before the start keys pass on
    EXPECT_FALSE(handled);
    seconds_to_start();
    // Escape is swallowed, so it cannot reach a handler behind the briefing, yet it does not close
    // the briefing either.
    key_ev(engine::KEY_ESCAPE, &handled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(intro->closing);
    // Space and the keypad's Enter act like a press: the first completes the line, the second
    // moves to scene 1.
    key_ev(engine::KEY_SPACE, &handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(intro->type_done());
    key_ev(engine::KEY_KP_ENTER, &handled);
    EXPECT_EQ(intro->index, 1);
    key_ev('a', &handled);
    EXPECT_FALSE(handled);
}

TEST_F(IntroTest, ScenesCrossFadeTheirMusicOnlyWhenMusicIsOn) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("zk-intro-" + std::to_string(::getpid()));
    for (const char* n : {"music_loop", "music_tension_1", "music_tension_2", "music_tension_3"})
        write_wav(root / "assets" / "audio" / (std::string(n) + ".ogg"));
    const auto old_roots = engine::Resources::roots();
    // Only the temporary directory is searched during this test. The roots are shared static
    // state, so they are put back at the end for the tests that follow.
    engine::Resources::set_roots({root.string()});
    for (bool on : {true, false}) {
        // Toggles only when the current state differs, so each round starts with music in the
        // state named by the loop.
        if (sfx->music_on() != on) sfx->toggle_music();
        open();
        seconds_to_start();
        // The target is the volume a loop is fading towards, not its present one, so it can be
        // checked without waiting for the cross-fade. With music off the targets stay at 0.
        EXPECT_DOUBLE_EQ(sfx->loop_info("music_tension_1@menu").target, on ? 0.5 : 0.0);
        EXPECT_DOUBLE_EQ(sfx->loop_info("music_loop").target, 0.0);
        go_to(5);
        EXPECT_DOUBLE_EQ(sfx->loop_info("music_tension_1@menu").target, 0.0);
        EXPECT_DOUBLE_EQ(sfx->loop_info("music_tension_2@menu").target, on ? 0.55 : 0.0);
        intro->finish();
        EXPECT_DOUBLE_EQ(sfx->loop_info("music_tension_2@menu").target, 0.0);
        EXPECT_DOUBLE_EQ(sfx->loop_info("music_loop").target, on ? Sfx::MENU_MUSIC_VOL : 0.0);
        frames(60);
    }
    engine::Resources::set_roots(old_roots);
    fs::remove_all(root);
}

TEST_F(IntroTest, LanguageSwitchShowsTheWholeLineInTheNewLanguage) {
    open();
    seconds_to_start();
    frames(10);
    EXPECT_FALSE(intro->type_done());
    // Switching in the middle of typing completes the line at once, before another frame runs, and
    // keeps the scene and its figures.
    svc.i18n->set_lang("en");
    EXPECT_TRUE(intro->type_done());
    EXPECT_EQ(intro->typed_text(), std::string(MetaData::IN_SCENES[0].text.en));
    EXPECT_NE(label(intro->ui_layer(), "Skip tutorial"), nullptr);
    EXPECT_NE(label(intro->ui_layer(), "Emergency call"), nullptr);
    // The old label must be gone too, which rules out a second set of labels built beside the
    // first.
    EXPECT_EQ(label(intro->ui_layer(), "رد کردن آموزش"), nullptr);
    EXPECT_EQ(intro->index, 0);
    EXPECT_EQ(intro->figures().size(), 2u);

    // A switch during the lead-in relabels the skip button.
    intro->finish();
    frames(60);
    open(false, "en");
    frames(6);
    ASSERT_FALSE(intro->started);
    svc.i18n->set_lang("fa");
    frames();
    EXPECT_NE(label(intro->ui_layer(), "رد کردن آموزش"), nullptr);
    EXPECT_EQ(label(intro->ui_layer(), "Skip tutorial"), nullptr);
}

TEST_F(IntroTest, PlayedThroughEveryLineIsHeardToItsEnd) {
    // A player who continues as soon as each text is complete: no voice line is cut by the next.
    // The lines are the build's own (the stand-in sounds of the build tree).
    const auto old_roots = engine::Resources::roots();
    engine::Resources::set_roots({ZK_BINARY_DIR});
    // A failed ASSERT or a skip returns from the test early; the destructor restores the shared
    // roots on those paths as well.
    struct Restore {
        std::vector<std::string> roots;
        ~Restore() { engine::Resources::set_roots(roots); }
    } restore{old_roots};
    for (const char* lang : {"fa", "en"}) {
        open(false, lang);
        seconds_to_start();
        int heard = 0;
        // Lets one text type out untouched and checks that its voice has ended by then. The voice
        // length is read before the wait, which is capped at 1800 frames, or 30 seconds. A failed
        // ASSERT in here leaves only the lambda, not the test.
        const auto listen = [&] {
            const double len = sfx->voice_length();
            int n = 0;
            while (!intro->type_done() && n < 60 * 30) {
                frames();
                ++n;
            }
            ASSERT_TRUE(intro->type_done());
            if (len > 0.0) {
                EXPECT_GE(n / 60.0, len) << lang << " scene " << intro->index;
                EXPECT_FALSE(sfx->voice_on()) << lang << " scene " << intro->index;
                ++heard;
            }
        };
        while (!gone && heard < 20) {
            listen();
            if (intro->choosing()) {
                intro->pick(0);
                // Waits out the pause after the pick plus two spare frames, so the reaction's own
                // line is the one listened to next.
                frames(static_cast<int>(Intro::REACT_DELAY * 60) + 2);
                ASSERT_TRUE(intro->reacting);
                listen();
            }
            // Leaves before advance(), which on the final scene would close the briefing while it
            // is still needed for the index check.
            if (intro->scene().final) break;
            intro->advance();
        }
        EXPECT_EQ(intro->index, static_cast<int>(MetaData::IN_SCENES.size()) - 1);
        if (heard == 0) GTEST_SKIP() << "no voice lines in the build's sounds";
        EXPECT_EQ(heard, 10) << lang;  // nine scenes and one reaction
        intro->finish();
        frames(60);
        // finish() has set the flag; left standing, it would end the next language's loop before
        // its first line.
        gone = false;
    }
}

TEST_F(IntroTest, LastButtonIsWideEnoughForItsLabelInBothLanguages) {
    for (const char* lang : {"fa", "en"}) {
        open(false, lang);
        seconds_to_start();
        go_to(7);
        complete();
        intro->pick(0);
        // The first rounds only let the 0.9 s pause after the pick run down: at two frames a round
        // that takes about 27 of the 40 allowed. Then the reaction is completed and the final
        // scene follows.
        for (int guard = 0; guard < 40 && !intro->scene().final; ++guard) {
            complete();
            intro->advance();
            frames(2);
        }
        ASSERT_TRUE(intro->scene().final) << lang;
        complete();
        frames(2);
        engine::Button* b = intro->next_button();
        auto labels = find<engine::Label>(b);
        ASSERT_FALSE(labels.empty());
        // The button must hold the label's own minimum width plus 56 pixels, so a 150-pixel label
        // needs 206. The half pixel added below allows for rounding.
        const float need = labels[0]->get_combined_minimum_size().x + 16 + 8 + 32;
        EXPECT_GE(b->size().x + 0.5f, need) << lang << " " << labels[0]->text();
        intro->finish();
        frames(60);
    }
}
