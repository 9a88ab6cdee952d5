// The colour picker and the button that opens it as a popup, without GL.
#include <gtest/gtest.h>

#include "engine/scene/canvas_layer.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/color_picker_button.h"
#include "tests/engine/ui_fixture.h"

using namespace zk::engine;
using zk::engine::test::UiTest;

namespace {

UiEvent mouse(bool pressed, glm::vec2 p) {
    UiEvent e;
    e.kind = UiEventKind::MouseButton;
    e.button = MOUSE_LEFT;
    e.pressed = pressed;
    e.pos = p;
    return e;
}

UiEvent motion(glm::vec2 p) {
    UiEvent e;
    e.kind = UiEventKind::MouseMotion;
    e.pos = p;
    return e;
}

void expect_rgb(glm::vec4 c, glm::vec3 want) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], want[k], 0.02f) << k;
}

}  // namespace

TEST(ColorSpaces, HsvRoundTripsAndNamesTheHues) {
    for (const glm::vec3 c : {glm::vec3(1, 0, 0), glm::vec3(0.18f, 0.83f, 0.69f), glm::vec3(0.5f), glm::vec3(0.0f)}) {
        const glm::vec3 back = hsv_to_rgb(rgb_to_hsv(c));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], c[k], 1e-5f);
    }
    EXPECT_NEAR(rgb_to_hsv({0, 1, 0}).x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(rgb_to_hsv({1, 0, 1}).x, 5.0f / 6.0f, 1e-5f);
}

TEST_F(UiTest, PickerReportsEveryColourItPassesAndKeepsAlphaAndHue) {
    auto* p = add<ColorPicker>(vp);
    p->set_rect(Rect2(10, 10, 0, 0));
    p->set_color({1, 0, 0, 0.5f});
    std::vector<glm::vec4> seen;
    p->color_changed.connect([&](glm::vec4 c) { seen.push_back(c); });

    // The square's top-left corner is white, its bottom black; dragging reports each step.
    const glm::vec2 o(10, 10);
    vp->push_input(mouse(true, o + glm::vec2(0.5f, 0.5f)));
    vp->push_input(motion(o + glm::vec2(ColorPicker::FIELD - 1, 1)));
    vp->push_input(motion(o + glm::vec2(ColorPicker::FIELD - 1, ColorPicker::FIELD - 1)));
    vp->push_input(mouse(false, o + glm::vec2(ColorPicker::FIELD - 1, ColorPicker::FIELD - 1)));
    ASSERT_EQ(seen.size(), 3u);
    expect_rgb(seen[0], {1, 1, 1});
    expect_rgb(seen[1], {1, 0, 0});
    expect_rgb(seen[2], {0, 0, 0});
    for (const glm::vec4& c : seen) EXPECT_FLOAT_EQ(c.a, 0.5f);

    // Black keeps the hue and saturation, so brightening it again gives back the red.
    vp->push_input(mouse(true, o + glm::vec2(ColorPicker::FIELD - 1, 1)));
    vp->push_input(mouse(false, o + glm::vec2(ColorPicker::FIELD - 1, 1)));
    expect_rgb(seen.back(), {1, 0, 0});
    // A third of the way down the strip is green.
    const Rect2 strip = p->strip_rect();
    vp->push_input(mouse(true, o + strip.pos + glm::vec2(5, ColorPicker::FIELD / 3)));
    expect_rgb(p->color(), {0, 1, 0});
    const size_t n = seen.size();
    vp->push_input(motion(o + strip.pos + glm::vec2(5, ColorPicker::FIELD / 3)));  // no change, no report
    EXPECT_EQ(seen.size(), n);
}

TEST_F(UiTest, PickerButtonOpensAPopupThatReportsAndClosesOnceByPressOrEscape) {
    auto* b = add<ColorPickerButton>(vp);
    b->set_rect(Rect2(300, 260, 60, 30));  // near the bottom right: the popup must stay inside
    b->set_color({0.2f, 0.4f, 0.6f, 1});
    std::vector<glm::vec4> colours;
    int closed = 0;
    b->color_changed.connect([&](glm::vec4 c) { colours.push_back(c); });
    b->popup_closed.connect([&] { ++closed; });

    for (const bool by_escape : {false, true}) {
        vp->push_input(mouse(true, {310, 270}));
        vp->push_input(mouse(false, {310, 270}));
        ASSERT_TRUE(b->is_open());
        ColorPicker* p = b->picker();
        ASSERT_NE(p, nullptr);
        expect_rgb(p->color(), glm::vec3(b->color()));
        const glm::vec2 at = p->global_position();
        EXPECT_GE(at.x, 0.0f);
        EXPECT_LE(at.x + p->size().x, 400.0f);
        EXPECT_LE(at.y + p->size().y, 300.0f);

        // A pick reports at once through the button.
        const size_t before = colours.size();
        const glm::vec2 spot = at + glm::vec2(1, by_escape ? ColorPicker::FIELD - 1 : 1);  // white, then black
        vp->push_input(mouse(true, spot));
        vp->push_input(mouse(false, spot));
        ASSERT_EQ(colours.size(), before + 1);
        expect_rgb(b->color(), glm::vec3(by_escape ? 0.0f : 1.0f));

        if (by_escape) {
            UiEvent esc;
            esc.kind = UiEventKind::Key;
            esc.key = KEY_ESCAPE;
            esc.pressed = true;
            vp->push_input(esc);
        } else {
            vp->push_input(mouse(true, {5, 5}));  // outside the popup
            vp->push_input(mouse(false, {5, 5}));
        }
        EXPECT_FALSE(b->is_open());
        EXPECT_EQ(closed, by_escape ? 2 : 1);
        tree.iterate(0.016);
    }
    // Once closed the popup is gone from the viewport; a popup left open goes with the button.
    EXPECT_EQ(vp->hit_test({5, 5}), nullptr);
    vp->push_input(mouse(true, {310, 270}));
    vp->push_input(mouse(false, {310, 270}));
    ASSERT_TRUE(b->is_open());
    vp->remove_child(b);
    tree.iterate(0.016);
    EXPECT_EQ(vp->hit_test({5, 5}), nullptr);
    EXPECT_EQ(closed, 2);
}
