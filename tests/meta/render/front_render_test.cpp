// The pause menu and the game-over screen on Mesa's software GL, over a stand-in battle
// picture, in Persian (right to left) and English. Saved under render/ to look at.
#include <gtest/gtest.h>

#include "engine/gfx/image.h"
#include "engine/gfx/shader.h"
#include "engine/ui/ui_renderer.h"
#include "meta/game_over.h"
#include "meta/meta_ui.h"
#include "meta/pause.h"
#include "meta/splash.h"
#include "services/i18n.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/meta/render/page_probe.h"
#include "tests/meta/screen_fixture.h"

namespace zk {
namespace {

constexpr int PW = 1024, PH = 600;

struct Battle : engine::Control, PauseScene {
    Battle() : engine::Control("Battle") {
        mouse_filter = engine::MouseFilter::Ignore;
        // A bright checker stands in for the 3D battle, so the dimming shows.
        draw_fn = [](engine::Control& c, engine::Canvas& ci) {
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 20; ++x)
                    ci.draw_rect(engine::Rect2(x * 60.0f, y * 60.0f, 60, 60),
                                 (x + y) % 2 ? MetaUI::hex("#6f8a5a") : MetaUI::hex("#a4b08c"));
            (void)c;
        };
    }
    std::vector<std::string> pause_stats() override { return {"۰۲:۴۵", "۱۸", "۲۱۴"}; }
};

class FrontRender : public engine::test::GlFixture {
protected:
    struct Screens : test::ScreenTest {
        void TestBody() override {}
    };
    void SetUp() override {
        GlFixture::SetUp();
        page = color_target(PW, PH);
        ui = std::make_unique<engine::UiRenderer>(*dev);
        engine::Shader::set_roots({ZK_SOURCE_DIR});  // the silver title shader
        s.start({PW, PH}, true);
        auto b = std::make_unique<Battle>();
        battle = b.get();
        s.tree->set_current_scene(std::move(b));
        battle->set_full_rect();
    }
    void TearDown() override {
        if (Pause::is_open()) Pause::close_menu();
        s.TearDown();
        ui.reset();
        GlFixture::TearDown();
    }
    engine::Image draw(const std::string& name) {
        s.frames(40);  // entrance tweens done
        ui->render(s.vp, page, {PW, PH}, true, glm::vec4(0, 0, 0, 1));
        engine::Image img = read(page, PW, PH);
        save(img, name);
        return img;
    }
    Screens s;
    engine::TargetHandle page = 0;
    std::unique_ptr<engine::UiRenderer> ui;
    Battle* battle = nullptr;
};

TEST_F(FrontRender, PauseMenuInPersianAndSettingsInEnglish) {
    Pause* p = Pause::open();
    ASSERT_NE(p, nullptr);
    const engine::Image fa = draw("pause_main_fa.png");
    const engine::Rect2 panel = test::on_page(p->panel());
    // The panel sits in the middle, darker than the dimmed battle around it.
    EXPECT_NEAR(panel.pos.x + panel.size.x / 2, PW / 2.0f, 2.0f);
    EXPECT_LT(engine::test::luma(fa.get_pixel(PW / 2, static_cast<int>(panel.end().y) - 30)), 0.12f);
    // The backdrop dims the battle: a bright checker square reads dark.
    EXPECT_LT(engine::test::luma(fa.get_pixel(30, PH / 2)), 0.45f);
    // Right to left: the pause badge (teal) is at the panel's right, the row chevrons at its left.
    const engine::Rect2 head(panel.pos.x, panel.pos.y, panel.size.x, 80);
    int teal_right = 0;
    for (int x = static_cast<int>(head.end().x) - 90; x < static_cast<int>(head.end().x); ++x) {
        const glm::vec4 c = fa.get_pixel(x, static_cast<int>(head.pos.y) + 44);
        if (c.g > 0.6f && c.r < 0.4f) ++teal_right;
    }
    EXPECT_GT(teal_right, 20);
    // The first row's title ink hugs the row's right side.
    ASSERT_FALSE(p->ring().empty());
    const engine::Rect2 row = test::on_page(p->ring()[0]);
    const auto [lo, hi] = test::ink_span(fa, engine::Rect2(row.pos.x + 10, row.pos.y + 6, row.size.x - 20, row.size.y - 12), 0.8f);
    EXPECT_GT(hi, static_cast<int>(row.pos.x + row.size.x * 0.6f));

    s.svc.i18n->set_lang("en");
    p->go("settings");
    const engine::Image en = draw("pause_settings_en.png");
    // Left to right in English: the title's white ink starts beside the badge at the panel's left.
    const engine::Rect2 ep = test::on_page(p->panel());
    const auto [en_lo, en_hi] = test::ink_span(en, engine::Rect2(ep.pos.x + 60, ep.pos.y + 15, ep.size.x - 70, 30), 0.8f);
    EXPECT_GE(en_hi, en_lo);
    EXPECT_LT(en_lo, static_cast<int>(ep.pos.x + ep.size.x * 0.3f));
    EXPECT_LT(en_hi, static_cast<int>(ep.pos.x + ep.size.x * 0.6f));
    p->ask("exit");
    draw("pause_confirm_en.png");
}

TEST_F(FrontRender, GameOverWinAndLoss) {
    GameOver* g = GameOver::show_result(false, "سپر");
    ASSERT_NE(g, nullptr);
    const engine::Image fa = draw("game_over_loss_fa.png");
    // The heading in gold at the centre of the screen.
    const auto gold = [](const engine::Image& img, const engine::Rect2& r) {
        int n = 0;
        for (int y = static_cast<int>(r.pos.y); y < static_cast<int>(r.end().y); ++y)
            for (int x = static_cast<int>(r.pos.x); x < static_cast<int>(r.end().x); ++x) {
                const glm::vec4 c = img.get_pixel(x, y);
                if (c.r > 0.8f && c.g > 0.6f && c.b < 0.6f) ++n;
            }
        return n;
    };
    const engine::Rect2 h = test::on_page(g->heading());
    EXPECT_GT(gold(fa, h), 40);
    EXPECT_NEAR(h.pos.x + h.size.x / 2, PW / 2.0f, 3.0f);
    // The dim layer covers the battle.
    EXPECT_LT(engine::test::luma(fa.get_pixel(30, 30)), 0.3f);
    s.svc.i18n->set_lang("en");
    g->win = true;
    s.svc.i18n->lang_changed.emit("en");
    const engine::Image en = draw("game_over_win_en.png");
    // The English heading is gold and centred as well.
    const engine::Rect2 he = test::on_page(g->heading());
    EXPECT_GT(gold(en, he), 40);
    EXPECT_NEAR(he.pos.x + he.size.x / 2, PW / 2.0f, 3.0f);
}

TEST_F(FrontRender, SplashWithCastCardAndLoader) {
    auto sp = std::make_unique<Splash>("boot", "scenes/none");
    sp->rng().set_seed(3);
    sp->set_load_poll([](float* p) {
        *p = 0.4f;
        return engine::LoadStatus::Loading;
    });
    Splash* splash = sp.get();
    s.tree->root()->add_child(std::move(sp));
    s.frames(150);  // a card typed half way, the bar in its third step
    const engine::Image fa = draw("splash_fa.png");
    // The letterbox bars are black; the bar's filled part is teal, the rest of its track is not.
    EXPECT_LT(engine::test::luma(fa.get_pixel(PW / 2, 5)), 0.02f);
    ASSERT_NE(splash->card_row(), nullptr);
    ASSERT_NE(splash->bar(), nullptr);
    auto teal = [](glm::vec4 c) { return c.g > c.r + 0.25f && c.b > c.r + 0.15f; };
    const auto check_bar = [&](const engine::Image& img) {
        const engine::Rect2 bar = test::on_page(splash->bar());
        const int y = static_cast<int>(bar.pos.y + bar.size.y * 0.5f);
        const float p = std::stof(splash->percent_text()) / 100.0f;
        ASSERT_GT(p, 0.2f);
        ASSERT_LT(p, 0.96f);
        EXPECT_TRUE(teal(img.get_pixel(static_cast<int>(bar.pos.x + bar.size.x * (p - 0.1f)), y)));
        EXPECT_FALSE(teal(img.get_pixel(static_cast<int>(bar.pos.x + bar.size.x * (p + 0.04f)), y)));
    };
    check_bar(fa);
    s.svc.i18n->set_lang("en");
    s.frames(60);
    check_bar(draw("splash_en.png"));
}

}  // namespace
}  // namespace zk
