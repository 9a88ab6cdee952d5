// The battle HUD drawn over a running battle on Mesa's software GL, saved as render/hud.png to
// look at: the top bar with Persian labels, the command bar, an open squad card, toasts, the
// hint chip, the minimap and a site tag.
#include <gtest/gtest.h>

#include <functional>

#include "engine/gfx/image.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/viewport.h"
#include "hud/game_hud.h"
#include "hud/op_row.h"
#include "hud/squad_card.h"
#include "hud/tr.h"
#include "services/i18n.h"
#include "services/service_lookup.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/hud/hud_fixture.h"
#include "tests/meta/render/page_probe.h"

namespace zk {
namespace {

constexpr int PW = 1240, PH = 700;

// The open squad card's title ink against its text column (from 10 px in to the portrait's
// 86 px): the gaps left of the first and right of the last bright column.
std::pair<float, float> card_title_gaps(const engine::Image& img, const GameHud& hud) {
    const SquadCard* open = nullptr;
    for (const auto& [sq, card] : hud._cards)
        if (card->open) open = card;
    EXPECT_TRUE(open);
    if (!open) return {0.0f, 0.0f};
    const engine::Rect2 r = test::on_page(open);
    const engine::Rect2 col(r.pos.x + 10, r.pos.y + 8, r.size.x - 96, 18);
    const auto [lo, hi] = test::ink_span(img, col, 0.6f);
    EXPECT_LE(lo, hi) << "no title ink on the open card";
    return {lo - col.pos.x, col.end().x - 1 - hi};
}

class HudRender : public engine::test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});  // the generated icons and portraits
        engine::TargetDesc d;
        d.w = PW;
        d.h = PH;
        d.depth = false;
        page = dev->create_target(d);
    }
    void TearDown() override {
        tree.reset();
        ui.reset();
        engine::Font::set_default(nullptr);
        GlFixture::TearDown();
    }
    engine::TargetHandle page = 0;
    std::unique_ptr<engine::SceneTree> tree = std::make_unique<engine::SceneTree>();
    std::unique_ptr<engine::UiRenderer> ui;

    // Builds the HUD over a battle 40 s in, shows a few notes and draws 40 frames.
    engine::Image draw_battle(GameHud*& hud_out, const std::function<void(GameSim&, GameHud&)>& extra = {}) {
    engine::Font::set_default(HudStyle::font());
    ui = std::make_unique<engine::UiRenderer>(*dev);
    auto* vp = tree->root()->emplace_child<engine::Viewport>();
    vp->set_size({PW, PH});

    test::TestDistrict district;
    GameSim sim;
    ForceAllocation L = GC::fallback_loadout(2);
    sim.setup(&district, nullptr, SimStage{}, L, false, 0, 5);
    sim.ops->apply_stage(L);
    sim.spawn_initial();
    auto* hud = vp->emplace_child<GameHud>();
    auto cam = std::make_unique<test::FlatCamera>();
    test::FlatCamera* c = cam.get();
    hud->set_camera(std::move(cam));
    hud->setup(&sim, nullptr, nullptr, &district);
    hud->refresh();
    for (int i = 0; i < 30 * 40; ++i) sim.step(GC::DT);
    sim.sites[0].off = false;
    c->t = sim.sites[0].p + V2(8.0, -6.0);
    c->ppm = 8.0;
    sim.select({sim.squads[0]});
    hud->on_card_picked(sim.squads[1], false);
    hud->note("منع رفت‌وآمد اعلام شد", "Curfew announced");
    hud->note("مذاکره به نتیجه نرسید — جمعیت عصبانی‌تر شد", "Talks failed — the crowd is angrier");
    hud->on_hint("جمعیتی در برد پرتاب نیست", "No crowd within throwing range", 5.0);
    if (extra) extra(sim, *hud);
    for (int i = 0; i < 40; ++i) {
        tree->iterate(1.0 / 30.0);
        hud->update(1.0 / 30.0);
        ui->render(*vp, page, {PW, PH}, true, hex("#24332f"));
    }
    hud_out = hud;
    return read(page, PW, PH);
    }
};

TEST_F(HudRender, BattleHudOverARunningBattle) {
    GameHud* hud = nullptr;
    const engine::Image img = draw_battle(hud);
    save(img, "hud.png");

    // Probes: the command bar's fill over the bottom, the top bar's dial ring, the minimap disc.
    auto near = [](glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)) < 0.12f; };
    const glm::vec4 bg = hex("#24332f");
    const glm::vec2 bar = hud->bar->position() + glm::vec2(hud->bar->size().x * 0.5f, 4.0f);
    EXPECT_FALSE(near(img.get_pixel(static_cast<int>(bar.x), static_cast<int>(bar.y)), bg)) << "no command bar";
    const glm::vec2 mm = hud->mm_layer->position() + glm::vec2(123, 123);
    EXPECT_FALSE(near(img.get_pixel(static_cast<int>(mm.x) + 30, static_cast<int>(mm.y)), bg)) << "no minimap";
    const float dial_x = hud->top_layer->position().x + hud->top->left_wing() + 36;
    // The countdown ring starts at the top of the dial.
    EXPECT_TRUE(near(img.get_pixel(static_cast<int>(dial_x), 46 - 32), HudStyle::TEAL)) << "no dial ring";
    // Persian: the open card's title hugs the right of its column.
    const auto [left, right] = card_title_gaps(img, *hud);
    EXPECT_LT(right, 4.0f);
    EXPECT_GT(left, right + 10.0f);
}

TEST_F(HudRender, EnglishHudReadsLeftToRight) {
    engine::SceneTree services;
    set_main_tree(&services);
    services.root()->emplace_child<I18n>()->set_lang("en");
    GameHud* hud = nullptr;
    const engine::Image img = draw_battle(hud);
    set_main_tree(nullptr);
    save(img, "hud_en.png");
    EXPECT_EQ(hud->ops_tab->tooltip_text, "Special operations");
    // The open card's "Squad N · name" starts at the left of its column, short of the right.
    const auto [left, right] = card_title_gaps(img, *hud);
    EXPECT_LT(left, 4.0f);
    EXPECT_GT(right, left + 10.0f);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST_F(HudRender, OperationsPanelAndIdentificationFeed) {
    GameHud* hud = nullptr;
    const engine::Image img = draw_battle(hud, [](GameSim& sim, GameHud& h) {
        ASSERT_TRUE(sim.ops->use_op(Name("curfew")));
        ASSERT_TRUE(sim.ops->use_op(Name("drone")));
        IdCard card;
        card.first = "مهدی";
        card.last = "کریمی";
        card.area = "خیابان انقلاب";
        card.phone = "TEL 0912***4567";
        for (int i = 1; i <= 3; ++i) {
            card.count = i;
            card.match = 80 + i;
            h.on_id_card(card);
        }
        h.toggle_ops(true);
    });
    save(img, "hud_ops.png");
    EXPECT_TRUE(hud->ops_panel->is_visible());
    EXPECT_TRUE(hud->id_feed->is_visible());

    // Every operation row inside the scroll view is drawn: its title's bright ink, its icon
    // (lit pixels in the ring's disc, not the dark backing alone) and its state ring, teal when
    // ready. Rows under the identification feed are left out.
    const engine::Rect2 view = test::on_page(hud->ops_scroll), feed = test::on_page(hud->id_feed);
    auto near = [](glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)) < 0.15f; };
    int seen = 0;
    bool teal = false;
    for (const auto& [id, row] : hud->_op_rows) {
        const engine::Rect2 r = test::on_page(row);
        if (r.pos.y < view.pos.y || r.end().y > view.end().y) continue;
        if (r.pos.y < feed.end().y && r.end().y > feed.pos.y && r.pos.x < feed.end().x) continue;  // under the feed
        ++seen;
        const auto [lo, hi] = test::ink_span(img, engine::Rect2(r.pos.x + 84, r.pos.y + 10, r.size.x - 160, 18), 0.75f);
        EXPECT_LE(lo, hi) << id.str() << ": no title";
        const glm::vec2 rc(r.end().x - 38, r.pos.y + r.size.y * 0.5f);
        int lit = 0;
        for (int y = -14; y <= 14; y += 2)
            for (int x = -14; x <= 14; x += 2)
                lit += engine::test::luma(img.get_pixel(int(rc.x) + x, int(rc.y) + y)) > 0.25f ? 1 : 0;
        EXPECT_GT(lit, 10) << id.str() << ": no icon";
        // The ring's top, where a started ring begins.
        glm::vec4 top(0);
        for (int dy = -27; dy <= -23; ++dy) {
            const glm::vec4 c = img.get_pixel(int(rc.x), int(rc.y) + dy);
            if (engine::test::luma(c) > engine::test::luma(top)) top = c;
        }
        teal = teal || near(top, hex("#19d3c0"));
    }
    EXPECT_GE(seen, 2) << "the panel shows its rows";
    EXPECT_TRUE(teal) << "a ready operation rings teal";

    // The list's scroll grabber: 5 px of solid "#2a363b" at the list's right edge, the panel's
    // own fill just left of it.
    const engine::Rect2 g = hud->ops_scroll->v_grabber_rect();
    ASSERT_GT(g.size.y, 0.0f);
    const glm::mat3 t = hud->ops_scroll->global_transform();
    const glm::vec2 mid(t * glm::vec3(g.pos + g.size * 0.5f, 1.0f)), beside(t * glm::vec3(g.pos.x - 2.0f, g.pos.y + g.size.y * 0.5f, 1.0f));
    auto px = [&](glm::vec2 p) { return img.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    auto same = [](glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)) < 0.06f; };
    EXPECT_TRUE(same(px(mid), hex("#2a363b"))) << px(mid).r << " " << px(mid).g << " " << px(mid).b;
    EXPECT_FALSE(same(px(beside), hex("#2a363b")));
}

}  // namespace
}  // namespace zk
