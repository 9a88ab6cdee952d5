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
#include "hud/tr.h"
#include "services/i18n.h"
#include "services/service_lookup.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/hud/hud_fixture.h"

namespace zk {
namespace {

constexpr int PW = 1240, PH = 700;

class HudRender : public engine::test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        engine::Resources::set_roots({ZK_SOURCE_DIR});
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

    // The list's scroll grabber: 5 px of solid "#2a363b" at the list's right edge, the panel's
    // own fill just left of it.
    const engine::Rect2 g = hud->ops_scroll->v_grabber_rect();
    ASSERT_GT(g.size.y, 0.0f);
    const glm::mat3 t = hud->ops_scroll->global_transform();
    const glm::vec2 mid(t * glm::vec3(g.pos + g.size * 0.5f, 1.0f)), beside(t * glm::vec3(g.pos.x - 2.0f, g.pos.y + g.size.y * 0.5f, 1.0f));
    auto px = [&](glm::vec2 p) { return img.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    auto near = [](glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)) < 0.06f; };
    EXPECT_TRUE(near(px(mid), hex("#2a363b"))) << px(mid).r << " " << px(mid).g << " " << px(mid).b;
    EXPECT_FALSE(near(px(beside), hex("#2a363b")));
}

}  // namespace
}  // namespace zk
