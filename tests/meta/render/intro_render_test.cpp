// The briefing on Mesa's software GL: its first scene in Persian (right to left) and the choice
// scene in English with an order picked. Saved under render/ to look at.
#include <gtest/gtest.h>

#include "engine/gfx/image.h"
#include "engine/gfx/shader.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_renderer.h"
#include "meta/intro.h"
#include "meta/meta_ui.h"
#include "services/i18n.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/meta/render/page_probe.h"
#include "tests/meta/screen_fixture.h"

namespace zk {
namespace {

constexpr int PW = 1280, PH = 720;

class IntroRender : public engine::test::GlFixture {
protected:
    struct Screens : test::ScreenTest {
        void TestBody() override {}
    };
    void SetUp() override {
        GlFixture::SetUp();
        page = color_target(PW, PH);
        ui = std::make_unique<engine::UiRenderer>(*dev);
        engine::Shader::set_roots({ZK_SOURCE_DIR});
        s.start({PW, PH}, true);
    }
    void TearDown() override {
        s.TearDown();
        ui.reset();
        GlFixture::TearDown();
    }
    Intro* open(const std::string& lang) {
        s.svc.i18n->set_lang(lang);
        auto i = std::make_unique<Intro>();
        Intro* p = i.get();
        s.tree->root()->add_child(std::move(i));
        while (!p->started) s.frames();
        return p;
    }
    engine::Image draw(const std::string& name, int frames = 60) {
        s.frames(frames);  // entrance tweens done
        ui->render(s.vp, page, {PW, PH}, true, glm::vec4(0, 0, 0, 1));
        engine::Image img = read(page, PW, PH);
        save(img, name);
        return img;
    }
    static bool teal(glm::vec4 c) { return c.g > 0.55f && c.b > 0.45f && c.r < 0.4f; }

    Screens s;
    engine::TargetHandle page = 0;
    std::unique_ptr<engine::UiRenderer> ui;
};

TEST_F(IntroRender, FirstSceneInPersianReadsRightToLeft) {
    Intro* in = open("fa");
    in->advance();  // the whole line
    const engine::Image fa = draw("intro_scene1_fa.png");
    // The next button ends the foot row: at the left in Persian, outlined in teal.
    const engine::Rect2 nb = test::on_page(in->next_button());
    EXPECT_LT(nb.pos.x + nb.size.x, PW / 2.0f);
    int rim = 0;
    for (int x = static_cast<int>(nb.pos.x); x < static_cast<int>(nb.end().x); ++x)
        rim += teal(fa.get_pixel(x, static_cast<int>(nb.pos.y)));
    EXPECT_GT(rim, static_cast<int>(nb.size.x * 0.6f));
    // The typed line starts at the dialogue box's right side.
    auto lines = test::ScreenTest::find<engine::Label>(in->ui_layer(), [&](engine::Label* l) { return l->text() == in->typed_text(); });
    ASSERT_EQ(lines.size(), 1u);
    const engine::Rect2 lr = test::on_page(lines[0]);
    const auto [lo, hi] = test::ink_span(fa, engine::Rect2(lr.pos.x, lr.pos.y, lr.size.x, 30), 0.7f);
    EXPECT_GT(hi, static_cast<int>(lr.end().x) - 12);
    EXPECT_GT(hi - lo, 300);
    // The teal hairline segment of the top bar lies at the right, the skip button too.
    EXPECT_TRUE(teal(fa.get_pixel(PW - 60, 63)));
    EXPECT_FALSE(teal(fa.get_pixel(60, 63)));
    EXPECT_LT(test::on_page(in->skip_button()).pos.x, 300.0f);
    // The dialogue box is darker than the stand-in room above it.
    EXPECT_LT(engine::test::luma(fa.get_pixel(PW / 2, static_cast<int>(nb.pos.y) - 4)), 0.2f);
}

TEST_F(IntroRender, ChoiceSceneInEnglishWithAnOrderIssued) {
    Intro* in = open("en");
    while (in->index < 7) {
        in->advance();
        in->advance();
    }
    in->advance();
    draw("intro_choice_en.png");
    ASSERT_EQ(in->cards().size(), 3u);
    EXPECT_LT(test::on_page(in->cards()[0]).pos.x, test::on_page(in->cards()[2]).pos.x);
    in->pick(2);
    const engine::Image en = draw("intro_issued_en.png", 30);  // the stamp has landed, the answer not begun
    // The picked card keeps its amber border; the others are greyed out.
    const engine::Rect2 c2 = test::on_page(in->cards()[2]), c0 = test::on_page(in->cards()[0]);
    const glm::vec4 rim = en.get_pixel(static_cast<int>(c2.pos.x + c2.size.x / 2), static_cast<int>(c2.pos.y));
    EXPECT_GT(rim.r, 0.6f);
    EXPECT_LT(rim.b, 0.5f);
    const glm::vec4 grey = en.get_pixel(static_cast<int>(c0.pos.x + c0.size.x / 2), static_cast<int>(c0.pos.y));
    EXPECT_LT(engine::test::luma(grey), 0.25f);
}

}  // namespace
}  // namespace zk
