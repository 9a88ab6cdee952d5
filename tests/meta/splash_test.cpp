// The loading screen: its steps and bar against fast, slow and failed loads, the deploy
// switch's frame count, the cast queue and cards, the texts and the language switch.
#include "meta/splash.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "screen_fixture.h"
#include "services/i18n.h"
#include "services/save.h"

using namespace zk;
using engine::LoadStatus;

namespace {

// The poll handed to the splash reads status and progress through this fixture on each call, so a
// test steers a running load by assigning those members. gone counts closings over all splashes a
// test opens and is not reset between them. splash is a plain pointer to the one opened last; the
// tree owns the node, so the pointer must not be used after the splash has closed and been freed.
struct SplashTest : test::ScreenTest {
    Splash* splash = nullptr;
    LoadStatus status = LoadStatus::Loaded;
    float progress = 0.0f;
    int gone = 0;
    std::vector<std::string> logs;
    engine::LogSink prev;

    void SetUp() override {
        engine::SceneTree::register_scene("splash_test_home", [] { return std::make_unique<engine::Node>("TestHome"); });
        // The sink captures this, so TearDown has to put prev back before the fixture is
        // destroyed. It is set before start(), so lines logged while the services are installed
        // land in logs too.
        prev = engine::set_log_sink([this](std::string_view l) { logs.emplace_back(l); });
        start();
    }
    void TearDown() override {
        engine::set_log_sink(prev);
        ScreenTest::TearDown();
    }
    Splash* open(const std::string& mode, const std::string& target = "scenes/splash_test_home", uint64_t seed = 7) {
        auto s = std::make_unique<Splash>(mode, target);
        // Seed, poll and gone handler are all set before add_child, because the splash may already
        // use them on entering the tree: CastQueueOrderAndCards reads the queue straight after
        // open(), with no frame in between.
        s->rng().set_seed(seed);
        s->set_load_poll([this](float* p) {
            *p = progress;
            return status;
        });
        s->gone.connect([this] { ++gone; });
        splash = s.get();
        tree->root()->add_child(std::move(s));
        return splash;
    }
    // Runs frames until pred holds (or the limit); returns the frames run.
    int run_until(const std::function<bool()>& pred, int limit = 2000) {
        // pred is tested before each frame, so the result is 0 when it already holds. Reaching the
        // limit is not reported as a failure; the caller's next expectation has to catch it.
        int n = 0;
        while (!pred() && n < limit) {
            frames();
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(SplashTest, BootWithALoadedTargetStillTakesEveryStepThenSwitchesFadesAndGoes) {
    open("boot");
    EXPECT_TRUE(Splash::active());
    EXPECT_EQ(splash->layer(), Splash::LAYER);
    EXPECT_EQ(splash->stage(), "boot");
    // Frames are 1/60 s long, so the two bounds accept 109 to 119 frames: 108 gives exactly 1.8
    // and 120 exactly 2.0, and both comparisons are strict.
    const int to_final = run_until([&] { return splash->stage() == "final"; });
    EXPECT_GT(to_final / 60.0, 1.8);
    EXPECT_LT(to_final / 60.0, 2.0);
    EXPECT_TRUE(splash->is_done());  // boot is done at once
    frames();
    EXPECT_EQ(tree->current_scene()->name(), "TestHome");
    run_until([&] { return gone > 0; }, 600);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(Splash::active());
    // One more frame runs before the root is searched, since a closed and inactive splash may
    // still be waiting for its deletion.
    frames();
    EXPECT_EQ(tree->root()->find_child("Splash", false), nullptr);
}

TEST_F(SplashTest, SlowLoadHoldsTheBarAtTheWaitingStepsEnd) {
    status = LoadStatus::Loading;
    open("boot");
    // units is the step at which boot waits for the load, so the 600 frames that follow (10 s)
    // must neither leave it nor fill it. The target stops one short of the step's end, at 94, and
    // the shown value closes in on it from below.
    run_until([&] { return splash->stage() == "units"; });
    progress = 0.5f;  // load progress moves the bar only within the current step
    frames(600);
    EXPECT_EQ(splash->stage(), "units");
    EXPECT_NEAR(splash->target(), 94.0, 1e-9);
    EXPECT_LE(splash->shown(), 94.0);
    EXPECT_GT(splash->shown(), 93.0);
    status = LoadStatus::Loaded;
    run_until([&] { return gone > 0; }, 600);
    EXPECT_EQ(gone, 1);
}

TEST_F(SplashTest, CreepAloneNeverPassesTheStepEndLessOne) {
    status = LoadStatus::Loading;
    open("deploy");
    // Without time filling (stage clock held at 0 by frames of no length) only the creep moves.
    for (int k = 0; k < 4000; ++k) splash->frame(0.0);
    EXPECT_EQ(splash->stage(), "deploy");
    // After 4000 calls the target has settled at its cap to within 1e-9: the deploy step ends at
    // 50, less one gives 49.
    EXPECT_NEAR(splash->target(), 49.0, 1e-9);
}

TEST_F(SplashTest, FailedLoadLogsSwitchesNothingAndStillCloses) {
    status = LoadStatus::Failed;
    // Kept to compare by pointer: after a failed load the very same scene, or none, must be
    // current.
    engine::Node* before = tree->current_scene();
    open("boot", "scenes/nowhere");
    run_until([&] { return gone > 0; }, 900);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(tree->current_scene(), before);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Splash: failed to load scenes/nowhere"), logs.end());
    // A load that ends but names no known scene fails the same way.
    logs.clear();
    status = LoadStatus::Loaded;
    open("boot", "scenes/unknown_scene");
    // gone is still 1 from the first splash, so the second one has closed only when it reaches 2.
    run_until([&] { return gone > 1; }, 900);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Splash: failed to load scenes/unknown_scene"), logs.end());
}

TEST_F(SplashTest, DeployUnpausesAndIsDoneInTheNinthFrameAfterTheSwitch) {
    tree->set_paused(true);
    open("deploy");
    // Checked before any frame runs: opening the splash is itself enough to lift the pause.
    EXPECT_FALSE(tree->is_paused());
    run_until([&] { return splash->switched(); });
    EXPECT_EQ(splash->stage(), "final");
    int frame = 1;  // the frame of the switch request
    // Eight more frames take the count from 1 to 9. The bound of 50 turns a splash that never gets
    // done into a failed check instead of an endless loop.
    while (!splash->is_done() && frame < 50) {
        frames();
        ++frame;
    }
    EXPECT_EQ(frame, 9);
    EXPECT_EQ(tree->current_scene()->name(), "TestHome");
    EXPECT_FALSE(splash->closing());  // still covering the new scene
    run_until([&] { return gone > 0; }, 600);
    EXPECT_EQ(gone, 1);
}

TEST_F(SplashTest, OpenedAsTheCurrentSceneItHandsOverToATwinUnderTheRoot) {
    tree->set_current_scene(Splash::as_scene());
    frames(2);
    std::vector<Splash*> found;
    // The splash set as the scene stays current, so it is left out by pointer. What remains must
    // be one twin, which has built its controls, while the scene's own root() stays null.
    for (size_t i = 0; i < tree->root()->child_count(); ++i)
        if (auto* s = dynamic_cast<Splash*>(tree->root()->child(i)); s && s != tree->current_scene()) found.push_back(s);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(Splash::active());
    EXPECT_NE(found[0]->root(), nullptr);
    EXPECT_EQ(dynamic_cast<Splash*>(tree->current_scene())->root(), nullptr);
}

TEST_F(SplashTest, CastQueueOrderAndCards) {
    // The save store lives on through the loop, so each round reads the image the round before
    // stored as cast_first and checks that the new queue does not begin with it.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        const std::string last = svc.save->getv("cast_first", "").get<std::string>();
        Splash* s = open("boot", "scenes/splash_test_home", seed);
        ASSERT_EQ(s->queue().size(), 8u);
        EXPECT_TRUE(s->queue().front()->kind.empty()) << seed;  // never a vehicle or the drone first
        EXPECT_NE(s->queue().front()->img, last) << seed;
        EXPECT_EQ(svc.save->getv("cast_first", "").get<std::string>(), s->queue().front()->img);
        // The old splash is freed and a frame run before the next one opens, so two never overlap.
        s->queue_free();
        frames();
    }
    Splash* s = open("boot");
    // Set after open() but in time, as no frame has run yet and the poll reads the member live.
    status = LoadStatus::Loading;  // stays up
    const CastRow* first = nullptr;
    for (int card = 1; card <= 9; ++card) {
        run_until([&] { return s->cards_shown() == card; }, 1200);
        const CastRow* row = s->card_row();
        ASSERT_NE(row, nullptr);
        if (card == 1) first = row;
        // The queue holds 8 rows and starts over when used up, so card 9 is entry (9 - 1) % 8 = 0,
        // the row of card 1.
        if (card == 9) {
            EXPECT_EQ(row, first);
        }
        // The line is the own line or one of the further ones; the side follows the facing.
        std::vector<const TextRow*> lines = {&row->line};
        for (const TextRow& l : MetaData::sp_more(row->img)) lines.push_back(&l);
        // Addresses are compared, not texts, so card_line() must point at the table's own row
        // rather than a copy.
        EXPECT_NE(std::find(lines.begin(), lines.end(), s->card_line()), lines.end());
        // A figure facing "r" has its card on side "l", and the other way round.
        EXPECT_EQ(s->card_side(), MetaData::sp_face(row->img) == "r" ? "l" : "r");
    }
}

TEST_F(SplashTest, TextsInBothLanguagesAndTheSwitchKeepsTheTip) {
    status = LoadStatus::Loading;
    open("boot");
    EXPECT_EQ(splash->counter_text(), "مرحله ۱ از ۵");
    EXPECT_NE(label(splash->root(), "آماده‌سازی موتور گرافیک"), nullptr);
    run_until([&] { return splash->stage() == "city"; });
    // Twenty frames bring the stage clock to about 0.33 s. Without them the check below for less
    // than 0.1 s could not show that the language switch restarts the clock.
    frames(20);
    const TextRow* tip = &splash->tip();
    const double target = splash->target();
    // The percentage is cut, not rounded: 41.9 would read 41.
    EXPECT_EQ(splash->percent_text(), std::to_string(static_cast<int>(splash->shown())));
    svc.i18n->set_lang("en");
    frames();
    EXPECT_EQ(splash->stage(), "city");
    EXPECT_LT(splash->stage_time(), 0.1);
    // The step's clock starts again, but the bar must not move back.
    EXPECT_GE(splash->target(), target);
    EXPECT_EQ(&splash->tip(), tip);
    EXPECT_EQ(splash->counter_text(), "STEP 3/5");
    EXPECT_NE(label(splash->root(), std::string(tip->en)), nullptr);
    EXPECT_NE(label(splash->root(), "Building the district"), nullptr);
}

TEST_F(SplashTest, LanguageSwitchButtons) {
    auto sw = Splash::lang_switch();
    // The raw pointer is taken before the move empties sw; from then on the root owns the switch.
    auto* raw = sw.get();
    tree->root()->add_child(std::move(sw));
    auto buttons = find<engine::Button>(raw);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), "فا");
    EXPECT_EQ(buttons[1]->text(), "EN");
    EXPECT_EQ(buttons[0]->focus_mode, engine::FocusMode::None);
    buttons[0]->pressed.emit();  // the current language: nothing
    EXPECT_EQ(svc.i18n->lang(), "fa");
    buttons[1]->pressed.emit();
    EXPECT_EQ(svc.i18n->lang(), "en");
    raw->queue_free();
}

TEST(SplashContent, TablesKeepTheirFormAndLengths) {
    // Lengths are counted in code points, because a Persian letter takes two bytes in UTF-8: "فا"
    // is 2 here, while its byte size is 4.
    auto len = [](std::string_view s) { return engine::utf8_to_u32(s).size(); };
    // Each mode's ranges join from 0 to 100.
    for (const char* m : {"boot", "deploy"}) {
        // at carries the end of the previous range, so a gap or an overlap between two steps fails
        // at the id of the later one.
        int at = 0;
        for (std::string_view id : Splash::seq(m)) {
            const SplashStage* s = MetaData::sp_stage(id);
            ASSERT_NE(s, nullptr) << id;
            EXPECT_EQ(s->a, at) << id;
            at = s->b;
        }
        EXPECT_EQ(at, 100) << m;
    }
    for (const TextRow& t : MetaData::SP_HINTS)
        for (std::string_view s : {t.fa, t.en}) {
            EXPECT_GE(len(s), 46u) << s;
            EXPECT_LE(len(s), 76u) << s;
        }
    size_t more = 0;
    auto check_line = [&](const TextRow& t) {
        for (std::string_view s : {t.fa, t.en}) {
            EXPECT_GE(len(s), 27u) << s;
            EXPECT_LE(len(s), 66u) << s;
        }
    };
    for (const CastRow& r : MetaData::SP_CAST) {
        check_line(r.line);
        EXPECT_EQ(MetaData::sp_more(r.img).size(), 2u) << r.img;
    }
    for (const CastRow& r : MetaData::SP_UNITS) {
        check_line(r.line);
        EXPECT_EQ(MetaData::sp_more(r.img).size(), 1u) << r.img;
        // A filled kind marks a unit; the queue test relies on it to see that no unit comes first.
        EXPECT_FALSE(r.kind.empty());
    }
    for (const CastMore& m : MetaData::SP_MORE)
        for (const TextRow& t : m.lines) {
            check_line(t);
            ++more;
        }
    // Thirteen fits five cast rows with two further lines and three units with one: 5 * 2 + 3 * 1.
    // Counting over SP_MORE itself also catches an entry whose image belongs to no row, which the
    // checks by row would miss.
    EXPECT_EQ(more, 13u);
    for (const char* left : {"c1", "c2", "c4", "c5"}) EXPECT_EQ(MetaData::sp_face(left), "r");
    for (const char* right : {"c3", "v1", "v2", "v3"}) EXPECT_EQ(MetaData::sp_face(right), "l");
}
