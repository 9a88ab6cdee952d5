// The training sheet over the home on Mesa's software GL: the basics in Persian (right to left)
// and the controls in English. Saved under render/ to look at.
#include <gtest/gtest.h>

#include "engine/gfx/image.h"
#include "engine/ui/ui_renderer.h"
#include "meta/home.h"
#include "services/i18n.h"
#include "services/save.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/meta/render/page_probe.h"
#include "tests/meta/screen_fixture.h"

namespace zk {
namespace {

constexpr int PW = 1280, PH = 720;

class TrainingRender : public engine::test::GlFixture {
protected:
    struct Screens : test::ScreenTest {
        void TestBody() override {}
    };
    void SetUp() override {
        GlFixture::SetUp();
        page = color_target(PW, PH);
        ui = std::make_unique<engine::UiRenderer>(*dev);
        s.start({PW, PH}, true);
        s.svc.save->setv("intro_seen", true);
        auto h = std::make_unique<Home>();
        home = h.get();
        s.tree->set_current_scene(std::move(h));
        s.frames(2);
    }
    void TearDown() override {
        s.TearDown();
        ui.reset();
        GlFixture::TearDown();
    }
    engine::Image draw(const std::string& name) {
        s.frames(40);
        ui->render(s.vp, page, {PW, PH}, true, glm::vec4(0, 0, 0, 1));
        engine::Image img = read(page, PW, PH);
        save(img, name);
        return img;
    }
    std::vector<engine::Control*> cards(const std::string& n) {
        return test::ScreenTest::find<engine::Control>(home->modal_layer, [&](engine::Control* c) { return c->name() == n; });
    }

    Screens s;
    Home* home = nullptr;
    engine::TargetHandle page = 0;
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(TrainingRender, BasicsInPersianAndControlsInEnglish) {
    home->modal("learn");
    const engine::Image fa = draw("training_basics_fa.png");
    auto c = cards("TrainCard");
    ASSERT_EQ(c.size(), 5u);
    // Two columns, the first card at the right; the fifth alone in the last row.
    const engine::Rect2 r0 = test::on_page(c[0]), r1 = test::on_page(c[1]), r4 = test::on_page(c[4]);
    EXPECT_GT(r0.pos.x, r1.end().x);
    EXPECT_NEAR(r4.pos.x, r0.pos.x, 1.0f);
    // The card's name starts at its right, past the icon tile.
    const auto [lo, hi] = test::ink_span(fa, engine::Rect2(r0.pos.x + 4, r0.pos.y + 8, r0.size.x - 8, 20), 0.8f);
    EXPECT_GT(hi, 0);
    EXPECT_LT(hi, static_cast<int>(r0.end().x) - 60);

    home->learn_tab = "controls";
    s.svc.i18n->set_lang("en");
    draw("training_controls_en.png");
    EXPECT_EQ(cards("TrainKeys").size(), 10u);
    EXPECT_EQ(home->modal_kind, "learn");
}

}  // namespace
}  // namespace zk
