// Every screen outside the battle, walked in both languages over the build's content folder:
// no picture that the stand-in art or portrait tables draw may be reported missing, so a screen that asks
// for a new picture fails here until the picture is added to that table.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/res/resources.h"
#include "meta/armory.h"
#include "meta/data/meta_data.h"
#include "meta/home.h"
#include "meta/intro.h"
#include "meta/splash.h"
#include "missing_pictures.h"
#include "screen_fixture.h"
#include "services/i18n.h"
#include "services/save.h"

using namespace zk;

namespace {

struct PicturesTest : test::ScreenTest {
    std::unique_ptr<test::MissingPictures> pictures;
    std::set<std::string> shown_cards;  // the splash cards the walk went through

    void SetUp() override {
        pictures = std::make_unique<test::MissingPictures>();
        start();
        svc.save->setv("intro_seen", true);
    }
    void TearDown() override {
        pictures.reset();
        test::ScreenTest::TearDown();
    }

    void walk(const std::string& lang) {
        svc.i18n->set_lang(lang);
        auto h = std::make_unique<Home>();
        Home* home = h.get();
        tree->set_current_scene(std::move(h));
        frames(3);
        for (const char* tab : {"rec", "med", "dec"}) {
            home->dz_tab = tab;
            home->modal("file", true);
            frames(2);
        }
        for (const TrainTab& t : MetaData::TRAIN) {
            home->learn_tab = std::string(t.k);
            home->modal("learn", true);
            frames(2);
        }
        for (const char* kind : {"units", "brief"}) {
            home->modal(kind, true);
            frames(2);
        }
        home->close_modal(true);
        auto* arm = tree->root()->emplace_child<Armory>();
        frames(2);
        for (const ArmTab& t : MetaData::ARM_TABS) {
            arm->set_tab(std::string(t.k));
            frames(2);
        }
        arm->queue_free();
        for (const char* mode : {"boot", "deploy"}) {
            auto* s = tree->root()->emplace_child<Splash>(mode, "scenes/none");
            frames(30);
            // The cast takes turns every few seconds: the splash's own clock runs through its
            // whole queue, so every portrait and vehicle picture is asked for.
            for (int guard = 0; guard < 64 && s->cards_shown() < static_cast<int>(s->queue().size()); ++guard) {
                s->frame(1.0);
                if (s->card_row()) shown_cards.insert(std::string(s->card_row()->img));
            }
            s->queue_free();
        }
        auto i = std::make_unique<Intro>();
        Intro* intro = i.get();
        tree->root()->add_child(std::move(i));
        for (int n = 0; n < 600 && !intro->started; ++n) frames();
        for (int guard = 0; guard < 40 && intro->index < 8; ++guard) {
            if (!intro->type_done()) intro->advance();
            if (intro->index == 7) intro->pick(0);
            intro->advance();
            frames(2);
        }
        intro->queue_free();
        frames(2);
    }
};

TEST_F(PicturesTest, NoScreenMissesAPictureOfTheStandInTable) {
    for (const char* lang : {"fa", "en"}) walk(lang);
    pictures->expect_none_drawn();
    // The walk reached the pictures it is meant to check: every cast and unit card included.
    EXPECT_TRUE(engine::Resources::exists("assets/ui/armory/frame.webp"));
    for (const CastRow& r : MetaData::SP_CAST) EXPECT_TRUE(shown_cards.count(std::string(r.img))) << r.img;
    for (const CastRow& r : MetaData::SP_UNITS) EXPECT_TRUE(shown_cards.count(std::string(r.img))) << r.img;
}

}  // namespace
