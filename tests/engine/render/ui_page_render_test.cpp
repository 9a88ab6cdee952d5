// The interface on Mesa's software GL: a page with the Persian title, mixed and Persian-digit
// labels, a chamfered and a rounded box with a shadow, a button in its states, a right-to-left
// row and an SVG icon plain and mirrored. Saved as render/ui_page.png to look at.
#include <gtest/gtest.h>

#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/sub_viewport.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_images.h"
#include "engine/ui/ui_renderer.h"
#include "gl_fixture.h"

namespace zk::engine {
namespace {

constexpr int PW = 640, PH = 400;

std::shared_ptr<Font> game_font(float weight) {
    const std::string dir = std::string(ZK_SOURCE_DIR) + "/assets/fonts/";
    auto latin = Font::load(dir + "vazirmatn-latin-wght-normal.woff2", weight);
    auto persian = Font::load(dir + "vazirmatn-arabic-wght-normal.woff2", weight);
    auto f = Font::make(latin ? latin->face() : nullptr);
    f->set_fallbacks({persian, latin});
    return f;
}

std::shared_ptr<StyleBoxFlat> flat(glm::vec4 bg, std::array<float, 4> corners, int detail) {
    auto s = std::make_shared<StyleBoxFlat>();
    s->bg_color = bg;
    s->corner_radius = corners;
    s->corner_detail = detail;
    s->set_content_margin_all(8);
    return s;
}

glm::vec4 hex(const char* h) { return parse_hex_color(h); }

class UiPage : public test::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        page = color_target(PW, PH);
        Font::set_default(game_font(400));
    }
    void TearDown() override {
        tree.reset();
        ui.reset();
        Font::set_default(nullptr);
        GlFixture::TearDown();
    }
    Image draw() {
        ui->render(*vp, page, {PW, PH}, true, glm::vec4(hex("0b1416")));
        return read(page, PW, PH);
    }
    // Columns of rect r that hold text ink (pixels much brighter than the background).
    static std::pair<int, int> ink_span(const Image& img, const Rect2& r) {
        int lo = 1 << 30, hi = -1;
        for (int y = static_cast<int>(r.pos.y); y < static_cast<int>(r.end().y); ++y)
            for (int x = static_cast<int>(r.pos.x); x < static_cast<int>(r.end().x); ++x)
                if (test::luma(img.get_pixel(x, y)) > 0.5f) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }

    TargetHandle page = 0;
    std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
    std::unique_ptr<UiRenderer> ui;
    Viewport* vp = nullptr;
};

TEST_F(UiPage, PersianTextJoinsRightToLeftAndBoxesShowTheirShadows) {
    ui = std::make_unique<UiRenderer>(*dev);
    vp = tree->root()->emplace_child<Viewport>();
    vp->set_size({PW, PH});
    auto* root = vp->emplace_child<Control>();
    root->set_full_rect();

    auto* title = root->emplace_child<Label>("زارموک");
    title->add_font_override("font", game_font(800));
    title->add_font_size_override("font_size", 56);
    title->add_color_override("font_color", hex("e6eef0"));
    title->set_rect(Rect2(340, 10, 280, 90));

    auto* mixed = root->emplace_child<Label>("همه‌ی گردان‌ها (Q)");
    mixed->add_font_size_override("font_size", 22);
    mixed->add_color_override("font_color", hex("dfe8ea"));
    mixed->set_rect(Rect2(340, 100, 280, 36));

    auto* digits = root->emplace_child<Label>("امتیاز: ۱۲٬۳۴۵  -۱٬۲۳۴");
    digits->add_font_size_override("font_size", 20);
    digits->add_color_override("font_color", hex("2ed3b0"));
    digits->set_rect(Rect2(340, 140, 280, 32));

    auto* english = root->emplace_child<Label>("Squads R: 3 of 14");
    english->add_font_size_override("font_size", 20);
    english->set_uppercase(true);
    english->set_rect(Rect2(340, 176, 280, 30));

    // A chamfered panel and a rounded one with a shadow.
    auto chamfered = flat(hex("16323a"), {14, 0, 14, 0}, 1);
    chamfered->shadow_size = 8;
    chamfered->shadow_color = {0, 0, 0, 0.9f};
    chamfered->shadow_offset = {0, 6};
    auto* chamfer = root->emplace_child<Panel>();
    chamfer->add_stylebox_override("panel", chamfered);
    chamfer->set_rect(Rect2(20, 20, 140, 80));
    auto rounded = flat(hex("1d4a44"), {16, 16, 16, 16}, 6);
    rounded->shadow_size = 12;
    rounded->shadow_color = {0, 0, 0, 0.9f};
    rounded->shadow_offset = {0, 6};
    rounded->set_border_width_all(2);
    rounded->border_color = hex("2ed3b0");
    auto* round = root->emplace_child<Panel>();
    round->add_stylebox_override("panel", rounded);
    round->set_rect(Rect2(180, 20, 140, 80));

    // Buttons in their states, in a right-to-left row.
    auto* row = root->emplace_child<HBoxContainer>();
    row->set_layout_direction(LayoutDirection::RTL);
    row->add_constant_override("separation", 10);
    row->set_rect(Rect2(20, 230, 600, 48));
    std::vector<Button*> buttons;
    for (const char* t : {"۱ شروع", "۲ Hover", "۳ Pressed", "۴ غیرفعال"}) {
        auto* b = row->emplace_child<Button>(t);
        b->add_stylebox_override("normal", flat(hex("10302c"), {10, 0, 10, 0}, 1));
        b->add_stylebox_override("hover", flat(hex("1d5a50"), {10, 0, 10, 0}, 1));
        b->add_stylebox_override("pressed", flat(hex("2ed3b0"), {10, 0, 10, 0}, 1));
        b->add_stylebox_override("disabled", flat(hex("1a2022"), {10, 0, 10, 0}, 1));
        b->add_color_override("font_pressed_color", hex("04221c"));
        b->size_flags_h = SIZE_EXPAND_FILL;
        buttons.push_back(b);
    }
    row->queue_sort();
    buttons[3]->set_disabled(true);
    const glm::vec2 hover_at = buttons[1]->global_position() + glm::vec2(10, 10);
    const glm::vec2 press_at = buttons[2]->global_position() + glm::vec2(10, 10);
    // Hovered first (one pointer shows one state at a time): the hover box replaces the normal one.
    UiEvent over;
    over.kind = UiEventKind::MouseMotion;
    over.pos = hover_at;
    vp->push_input(over);
    ASSERT_EQ(buttons[1]->draw_state(), "hover");
    const Image hovered = draw();
    const glm::ivec2 hp(static_cast<int>(hover_at.x), static_cast<int>(hover_at.y));
    EXPECT_NEAR(hovered.get_pixel(hp.x, hp.y).g, hex("1d5a50").g, 0.03f);
    const glm::vec2 rest = buttons[0]->global_position() + glm::vec2(20, 10);  // its neighbour at rest
    EXPECT_NEAR(hovered.get_pixel(static_cast<int>(rest.x), static_cast<int>(rest.y)).g, hex("10302c").g, 0.03f);
    UiEvent ev;
    ev.kind = UiEventKind::MouseButton;
    ev.button = MOUSE_LEFT;
    ev.pressed = true;
    ev.pos = press_at;
    vp->push_input(ev);  // pressed and held
    UiEvent mv;
    mv.kind = UiEventKind::MouseMotion;
    mv.pos = press_at + glm::vec2(1, 0);
    vp->push_input(mv);

    // An SVG arrow plain and mirrored for right-to-left layout.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" fill="none" )"
        R"(stroke="#ffb02e" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round">)"
        R"(<path d="M14.5 6 8.5 12l6 6"/></svg>)";
    for (int i = 0; i < 2; ++i) {
        auto* icon = root->emplace_child<TextureRect>();
        icon->set_texture(Texture::from_image(ui_images::rasterize_svg(svg, 2.0f, i == 1)));
        icon->set_rect(Rect2(20.0f + 60.0f * static_cast<float>(i), 300, 48, 48));
    }

    // A wrapped paragraph cut to two lines, and a half-typed line that keeps its joined forms.
    auto* para = root->emplace_child<Label>("معترضان از سه سو به سمت میدان اصلی شهر می‌آیند و گردان‌ها باید نقاط حساس را حفظ کنند");
    para->add_font_size_override("font_size", 16);
    para->set_autowrap(TextWrap::WordSmart);
    para->set_max_lines_visible(2);
    para->set_overrun(TextOverrun::Ellipsis);
    para->set_rect(Rect2(340, 290, 280, 60));
    auto* typed = root->emplace_child<Label>("گردان‌ها می‌آیند");
    typed->add_font_size_override("font_size", 20);
    typed->set_visible_characters(9);
    typed->set_rect(Rect2(340, 356, 280, 36));

    const Image img = draw();
    save(img, "ui_page.png");

    // The Persian title reads from the right edge of its label; the English one from the left.
    const auto [t_lo, t_hi] = ink_span(img, Rect2(340, 10, 280, 90));
    EXPECT_GT(t_hi, 600);
    EXPECT_GT(t_lo, 400);
    const auto [e_lo, e_hi] = ink_span(img, Rect2(340, 176, 280, 30));
    EXPECT_LT(e_lo, 346);
    EXPECT_LT(e_hi, 560);
    // The shadow below the rounded box is darker than the background beside it.
    const glm::vec4 bg = img.get_pixel(170, 150);
    EXPECT_LT(test::luma(img.get_pixel(250, 106)), test::luma(bg) - 0.01f);
    EXPECT_LT(test::luma(img.get_pixel(60, 104)), test::luma(bg) - 0.01f);
    // The chamfered corner shows the background, the square one the fill.
    EXPECT_NEAR(test::luma(img.get_pixel(22, 22)), test::luma(bg), 0.02f);
    EXPECT_GT(test::luma(img.get_pixel(158, 22)), test::luma(bg) + 0.02f);
    // The row runs right to left: the first button is the rightmost; the pressed one is bright.
    EXPECT_GT(buttons[0]->position().x, buttons[3]->position().x);
    EXPECT_GT(test::luma(img.get_pixel(static_cast<int>(press_at.x), static_cast<int>(press_at.y))), 0.5f);
    // The two arrows are mirror images: ink on opposite halves.
    const auto [a_lo, a_hi] = ink_span(img, Rect2(20, 300, 48, 48));
    const auto [b_lo, b_hi] = ink_span(img, Rect2(80, 300, 48, 48));
    EXPECT_LT(a_lo - 20, 48 - (a_hi - 20));
    EXPECT_GT(b_lo - 80, 48 - (b_hi - 80) - 2);

    // The paragraph shows exactly two lines of ink: the first starts at the right edge, the
    // second is cut and ends at its left in the ellipsis, so its ink runs close to the left edge.
    std::vector<std::pair<int, int>> bands;  // rows with ink, grouped
    for (int y = 290; y < 350; ++y) {
        const bool ink = ink_span(img, Rect2(340, static_cast<float>(y), 280, 1)).second >= 0;
        if (ink && (bands.empty() || bands.back().second < y - 1)) bands.push_back({y, y});
        if (ink) bands.back().second = y;
    }
    ASSERT_EQ(bands.size(), 2u);
    const auto [p1_lo, p1_hi] = ink_span(img, Rect2(340, static_cast<float>(bands[0].first), 280,
                                                    static_cast<float>(bands[0].second - bands[0].first + 1)));
    const auto [p2_lo, p2_hi] = ink_span(img, Rect2(340, static_cast<float>(bands[1].first), 280,
                                                    static_cast<float>(bands[1].second - bands[1].first + 1)));
    EXPECT_GT(p1_hi, 610);
    EXPECT_GT(p2_hi, 610);
    EXPECT_LT(p2_lo, 360);

    // The half-typed line starts where the whole line starts, at the right, and stops short of
    // where the whole line ends.
    const auto [h_lo, h_hi] = ink_span(img, Rect2(340, 356, 280, 36));
    typed->set_visible_characters(-1);
    const Image whole = draw();
    const auto [w_lo, w_hi] = ink_span(whole, Rect2(340, 356, 280, 36));
    EXPECT_GT(h_hi, 600);
    EXPECT_NEAR(h_hi, w_hi, 1);
    EXPECT_GT(h_lo, w_lo + 20);
}

TEST_F(UiPage, CanvasShadersGreyAndSubViewportsCompositeLikeDirectDrawing) {
    ui = std::make_unique<UiRenderer>(*dev);
    vp = tree->root()->emplace_child<Viewport>();
    vp->set_size({PW, PH});
    auto box = [](Node* parent, Rect2 r, glm::vec4 col) {
        auto* p = parent->emplace_child<Panel>();
        auto sb = std::make_shared<StyleBoxFlat>();
        sb->bg_color = col;
        sb->anti_aliasing = false;
        p->add_stylebox_override("panel", sb);
        p->set_rect(r);
        return p;
    };
    const glm::vec4 half_red(0.9f, 0.1f, 0.1f, 0.5f);
    box(vp, Rect2(0, 0, PW, PH), glm::vec4(0.1f, 0.3f, 0.8f, 1.0f));
    Panel* grey = box(vp, Rect2(10, 10, 50, 50), glm::vec4(0.9f, 0.2f, 0.1f, 1.0f));
    grey->material = CanvasMaterial::greyscale();
    Panel* broken = box(vp, Rect2(70, 10, 50, 50), glm::vec4(0.9f, 0.2f, 0.1f, 1.0f));
    broken->material = CanvasMaterial::make("broken", "this is not GLSL");
    // The same half-transparent red drawn directly and through a transparent sub-viewport.
    box(vp, Rect2(10, 100, 60, 60), half_red);
    auto* holder = vp->emplace_child<SubViewportContainer>();
    holder->set_rect(Rect2(100, 100, 60, 60));
    auto* sub = holder->emplace_child<SubViewport>(glm::ivec2(60, 60));
    box(sub, Rect2(0, 0, 60, 60), half_red);

    // The colour picker's square: white at the top left, the hue at the top right, black below.
    auto* picker = vp->emplace_child<ColorPicker>();
    picker->set_rect(Rect2(300, 100, 0, 0));
    picker->set_color({0.9f, 0.1f, 0.1f, 1.0f});

    const Image img = draw();
    save(img, "ui_shaders.png");
    const float f = ColorPicker::FIELD;
    EXPECT_GT(test::luma(img.get_pixel(302, 102)), 0.9f);
    const glm::vec4 hue = img.get_pixel(static_cast<int>(300 + f - 2), 102);
    EXPECT_GT(hue.r, 0.9f);
    EXPECT_LT(hue.g, 0.15f);
    EXPECT_LT(test::luma(img.get_pixel(static_cast<int>(300 + f / 2), static_cast<int>(100 + f - 2))), 0.05f);
    const glm::vec4 g = img.get_pixel(35, 35);
    EXPECT_NEAR(g.r, g.g, 0.02f);
    EXPECT_NEAR(g.g, g.b, 0.02f);
    const glm::vec4 plain = img.get_pixel(95, 35);  // a broken shader draws unshaded
    EXPECT_GT(plain.r, 0.8f);
    EXPECT_LT(plain.g, 0.3f);
    const glm::vec4 direct = img.get_pixel(40, 130), composed = img.get_pixel(130, 130);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(direct[k], composed[k], 0.02f) << k;
    EXPECT_EQ(sub->times_rendered(), 1);
}

}  // namespace
}  // namespace zk::engine
