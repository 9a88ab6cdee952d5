// Every screen outside the battle, walked in both languages over the build's content folder:
// no picture that the stand-in art table draws may be reported missing, so a screen that asks
// for a new picture fails here until the picture is added to that table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "meta/armory.h"
#include "meta/data/meta_data.h"
#include "meta/home.h"
#include "meta/intro.h"
#include "meta/splash.h"
#include "screen_fixture.h"
#include "services/i18n.h"
#include "services/save.h"
#include "tools/art/art_catalog.h"

using namespace zk;

namespace {

struct PicturesTest : test::ScreenTest {
    std::vector<std::string> roots = engine::Resources::roots();
    std::set<std::string> missing;
    engine::LogSink old;

    void SetUp() override {
        engine::Resources::set_roots({ZK_BINARY_DIR});
        engine::Resources::clear_cache();
        old = engine::set_log_sink([this](std::string_view line) {
            const std::string_view key = "image_missing path=\"";
            if (auto at = line.find(key); at != std::string_view::npos) {
                const auto from = at + key.size();
                missing.insert(std::string(line.substr(from, line.find('"', from) - from)));
            }
        });
        start();
        svc.save->setv("intro_seen", true);
    }
    void TearDown() override {
        engine::set_log_sink(old);
        engine::Resources::set_roots(roots);
        engine::Resources::clear_cache();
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
    std::set<std::string> drawn;
    for (const art::Picture& p : art::catalog()) drawn.insert(p.path);
    for (const char* lang : {"fa", "en"}) walk(lang);
    for (const std::string& path : missing) {
        EXPECT_FALSE(drawn.count(path)) << path << " is drawn by art_gen but missing from " << ZK_BINARY_DIR;
        if (!drawn.count(path)) std::printf("not a stand-in of the art table: %s\n", path.c_str());
    }
    // The walk reached the pictures it is meant to check.
    EXPECT_TRUE(engine::Resources::exists("assets/ui/armory/frame.webp"));
}

}  // namespace
