// The home screen on Mesa's software GL, in Persian and in English: header, map with its nodes
// and route, front menu and the stage card. Saved as render/home_fa.png and render/home_en.png
// to look at; a few pixels are probed.
#include <gtest/gtest.h>

#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "engine/ui/sub_viewport.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/viewport.h"
#include "meta/home.h"
#include "services/campaign.h"
#include "services/engine_font_source.h"
#include "services/i18n.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/meta/render/page_probe.h"

// The system GL driver keeps a few allocations until exit (system libraries only).
extern "C" const char* __lsan_default_options() { return "suppressions=" ZK_SOURCE_DIR "/tests/lsan_system_gl.supp"; }

namespace zk {
namespace {

constexpr int PW = 1280, PH = 720;

class HomeRender : public engine::test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        page = color_target(PW, PH);
        // The build's generated pictures (units sheet, map, stage headers) over the sources.
        engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
        engine::Resources::clear_cache();
        svc = Services::install(*tree, std::string{}, std::make_shared<EngineFontSource>(ZK_SOURCE_DIR));
        vp.set_root(tree->root());
        vp.set_size({PW, PH});
        ui = std::make_unique<engine::UiRenderer>(*dev);
    }
    void TearDown() override {
        engine::Resources::set_roots(old_roots);
        engine::Resources::clear_cache();
        tree.reset();
        set_main_tree(nullptr);
        vp.set_root(nullptr);
        ui.reset();
        GlFixture::TearDown();
    }
    engine::Image shot(int frames) {
        for (int i = 0; i < frames; ++i) {
            tree->iterate(1.0 / 30.0);
            ui->render(vp, page, {PW, PH}, true, glm::vec4(0, 0, 0, 1));
        }
        return read(page, PW, PH);
    }
    Home* open_home() {
        auto h = std::make_unique<Home>();
        Home* raw = h.get();
        tree->set_current_scene(std::move(h));
        return raw;
    }

    engine::TargetHandle page = 0;
    std::vector<std::string> old_roots = engine::Resources::roots();
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    Services svc;
    engine::Viewport& vp = engine::Viewport::main();
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(HomeRender, PersianHomeShowsHeaderMapMenuAndCard) {
    Home* home = open_home();
    const engine::Image img = shot(45);
    save(img, "home_fa.png");
    EXPECT_GT(home->render_viewport()->times_rendered(), 0);
    // The header's first edge segment is full teal; the start button is a bright teal plate.
    const glm::vec4 seg = img.get_pixel(4, static_cast<int>(Home::HEAD_H) - 1);
    EXPECT_GT(seg.g, 0.7f);
    EXPECT_LT(seg.r, 0.35f);
    auto* start = dynamic_cast<engine::Control*>(home->card_box->find_child("StartButton"));
    ASSERT_NE(start, nullptr);
    const glm::vec2 c = start->global_position() + start->size() * glm::vec2(0.2f, 0.5f);
    EXPECT_GT(img.get_pixel(static_cast<int>(c.x), static_cast<int>(c.y)).g, 0.6f);
    // Right to left: the card's title stands in the card's right half.
    auto* card = dynamic_cast<engine::Control*>(home->card_box->find_child("HomeCard"));
    auto* title = dynamic_cast<engine::Control*>(home->card_box->find_child("StageNumber"));
    ASSERT_TRUE(card && title);
    EXPECT_GT(title->global_position().x, card->global_position().x + card->size().x / 2);
}

TEST_F(HomeRender, EnglishHomeAndALockedCard) {
    svc.i18n->set_lang("en");
    Home* home = open_home();
    const engine::Image img = shot(45);
    save(img, "home_en.png");
    auto* card = dynamic_cast<engine::Control*>(home->card_box->find_child("HomeCard"));
    auto* title = dynamic_cast<engine::Control*>(home->card_box->find_child("StageNumber"));
    ASSERT_TRUE(card && title);
    EXPECT_LT(title->global_position().x, card->global_position().x + card->size().x / 2);

    // A locked stage: the button is drawn grey.
    home->select_stage(5);
    const engine::Image locked = shot(30);
    save(locked, "home_card_locked_en.png");
    auto* start = dynamic_cast<engine::Control*>(home->card_box->find_child("StartButton"));
    ASSERT_NE(start, nullptr);
    const glm::vec2 c = start->global_position() + start->size() * glm::vec2(0.1f, 0.5f);
    const glm::vec4 px = locked.get_pixel(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_LT(std::abs(px.g - px.r), 0.05f);
    EXPECT_LT(px.g, 0.5f);
}

// The pixels of r that are teal: green and blue well over red.
int teal_pixels(const engine::Image& img, const engine::Rect2& r) {
    int n = 0;
    for (int y = static_cast<int>(r.pos.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.pos.x); x < static_cast<int>(r.end().x); ++x) {
            const glm::vec4 c = img.get_pixel(x, y);
            n += c.g > c.r + 0.2f && c.b > c.r + 0.15f ? 1 : 0;
        }
    return n;
}

// The first control named name under the modal layer, or null.
const engine::Control* in_modal(const Home* home, const char* name) {
    return dynamic_cast<const engine::Control*>(home->modal_layer->find_child(name));
}

// The dossier: the pressed tab is lit teal, the other two are not, and the tab's own sheet is
// drawn: a named part of its body carries bright ink.
TEST_F(HomeRender, DossierTabs) {
    svc.campaign->finish(1, StageResult{1, 1, 0});
    Home* home = open_home();
    shot(2);
    struct Case {
        const char* tab;
        const char* lang;
        const char* part;  // a control only that tab's body holds
        bool row;          // probe the part's row (a medal's: the stage number and city)
        int frames;
    };
    const Case cases[] = {{"rec", "fa", "TileValue", false, 20}, {"med", "fa", "MedalOn", true, 6},
                          {"dec", "en", "MeterValue", false, 6}, {"rec", "en", "TileValue", false, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.tab) + " " + k.lang);
        svc.i18n->set_lang(k.lang);
        home->dz_tab = k.tab;
        home->modal("file", true);
        const engine::Image img = shot(k.frames);
        save(img, std::string("home_dossier_") + k.tab + "_" + k.lang + ".png");
        EXPECT_EQ(home->modal_kind, "file");
        const engine::Control* on = in_modal(home, "DzTabOn");
        ASSERT_TRUE(on);
        const int lit = teal_pixels(img, test::on_page(on));
        EXPECT_GT(lit, 40) << "the active tab is lit";
        const engine::Node* strip = on->get_parent();
        for (size_t i = 0; i < strip->child_count(); ++i) {
            const auto* b = dynamic_cast<const engine::Control*>(strip->child(i));
            if (b && b != on) {
                EXPECT_LT(teal_pixels(img, test::on_page(b)) * 3, lit) << "an idle tab is lit";
            }
        }
        const engine::Control* part = in_modal(home, k.part);
        ASSERT_TRUE(part) << k.part;
        if (k.row) part = dynamic_cast<const engine::Control*>(part->get_parent());
        ASSERT_TRUE(part);
        const auto [lo, hi] = test::ink_span(img, test::on_page(part), 0.6f);
        EXPECT_LE(lo, hi) << k.part << " has no ink";
    }
}

// A sheet's title reads from the side the language starts on, and its body is drawn.
TEST_F(HomeRender, UnitsAndBriefSheets) {
    Home* home = open_home();
    shot(2);
    const auto title_gaps = [&](const engine::Image& img) {
        const engine::Control* t = in_modal(home, "SheetTitle");
        EXPECT_TRUE(t);
        if (!t) return std::pair<float, float>{0, 0};
        // The title's own row across the width of its column.
        const engine::Rect2 col = test::on_page(dynamic_cast<const engine::Control*>(t->get_parent()));
        const engine::Rect2 own = test::on_page(t);
        const engine::Rect2 r(col.pos.x, own.pos.y, col.size.x, own.size.y);
        const auto [lo, hi] = test::ink_span(img, r, 0.75f);
        EXPECT_LE(lo, hi) << "no title ink";
        return std::pair<float, float>{lo - r.pos.x, r.end().x - 1 - hi};
    };
    home->modal("units");
    const engine::Image units = shot(20);
    save(units, "home_units_fa.png");
    const auto [fl, fr] = title_gaps(units);
    EXPECT_LT(fr, fl) << "the Persian title stands at the right";
    const engine::Control* sheet = in_modal(home, "Sheet");
    ASSERT_TRUE(sheet);
    const engine::Rect2 sr = test::on_page(sheet);
    const auto [blo, bhi] = test::ink_span(units, engine::Rect2(sr.pos.x, sr.pos.y + 90, sr.size.x, sr.size.y - 100), 0.6f);
    EXPECT_LT(blo, bhi) << "the force cards carry ink";

    // The first force's picture fills its tile: warm pixels that the tile's teal-black ground
    // (and an empty tile) never has.
    auto* tile = dynamic_cast<engine::Control*>(home->modal_layer->find_child("IntelPicture"));
    ASSERT_NE(tile, nullptr);
    const glm::vec2 at = tile->global_position(), sz = tile->size();
    int warm = 0, all = 0;
    for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y + sz.y); ++y)
        for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x + sz.x); ++x, ++all)
            warm += units.get_pixel(x, y).r > 0.2f;
    ASSERT_GT(all, 0);
    EXPECT_GT(warm, all / 50) << engine::dump_json(tile->get_meta("path", ""));
    svc.i18n->set_lang("en");
    home->modal("brief");
    const engine::Image brief = shot(20);
    save(brief, "home_brief_en.png");
    EXPECT_EQ(home->modal_kind, "brief");
    const auto [el, er] = title_gaps(brief);
    EXPECT_LT(el, er) << "the English title stands at the left";
    const engine::Control* fact = in_modal(home, "Fact");
    ASSERT_TRUE(fact);
    const auto [flo, fhi] = test::ink_span(brief, test::on_page(fact), 0.6f);
    EXPECT_LE(flo, fhi) << "the stage facts are drawn";
}

}  // namespace
}  // namespace zk
