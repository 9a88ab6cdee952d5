// The front-end kit without GL: the scale rule, the factories' defaults, the canvas primitives'
// triangles, the nine-patch cells, the animated box's redraw cap and the icon cache.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/canvas.h"
#include "engine/gfx/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/viewport.h"
#include "meta/draw_box.h"
#include "meta/meta_icons.h"
#include "meta/meta_ui.h"

using namespace zk;
using engine::Canvas;

namespace {

// The canvas stores an index list with three entries per triangle, so shared vertices do not
// disturb the count.
size_t triangles(const Canvas& c) { return c.indices().size() / 3; }

// Gives each check its own canvas, begun at 800 x 600 and still empty, so the triangle counts
// start from zero.
Canvas fresh() {
    Canvas c;
    c.begin({800, 600});
    return c;
}

}  // namespace

TEST(MetaUI, ScaleRulePerKindAndDevice) {
    struct Case {
        glm::vec2 vp, css;
        const char* kind;
        bool touch;
        float scale;
    };
    // Desktop rows: 1024 / 1240 gives 0.826, 600 / 1240 would be 0.48 but comes out as 0.55, and
    // 1920 stays at 1 instead of growing to 1.55. Touch rows have two device pixels per CSS pixel
    // (1600 / 800); "none" yields exactly that 2.0, while the other kinds come out smaller.
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, "uim", false, 1.0f},
        {{1024, 600}, {1024, 600}, "uim", false, 1024.0f / 1240.0f},
        {{1024, 600}, {1024, 600}, "uiz", false, 1024.0f / 1240.0f},
        {{600, 400}, {600, 400}, "uim", false, 0.55f},
        {{1600, 720}, {800, 360}, "uim", true, 1.36f},
        {{1600, 720}, {800, 360}, "uiz", true, 1.1f},
        {{1600, 720}, {800, 360}, "hud", true, 1.32f},
        {{1600, 720}, {800, 360}, "none", true, 2.0f},
        {{1600, 720}, {800, 360}, "anything", true, 1.1f},  // unknown kinds count as "uiz"
        {{1024, 600}, {1024, 600}, "none", false, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MetaUI::scale_for(c.vp, c.css, c.kind, c.touch), c.scale, 1e-3f) << c.kind << " " << c.vp.x;
}

TEST(MetaUI, FitFillsTheWindowInCssPixelsAndFollowsResizes) {
    engine::SceneTree tree;
    auto* vp = tree.root()->emplace_child<engine::Viewport>();
    vp->set_size({1024, 600});
    auto* root = vp->emplace_child<engine::Control>();
    MetaUI::fit(root, "uim");
    // The root is made larger than the window by the inverse of its scale, so that once scaled it
    // covers the window exactly: 1024 / 0.8258 = 1240 and 600 / 0.8258 = 726.6.
    EXPECT_NEAR(root->scale().x, 0.8258f, 1e-3f);
    EXPECT_NEAR(root->size().x, 1240.0f, 0.5f);
    EXPECT_NEAR(root->size().y, 726.6f, 0.5f);
    // fit() is not called again, so the new scale and size can only come from the root following
    // its viewport.
    vp->set_size({600, 400});
    EXPECT_NEAR(root->scale().x, 0.55f, 1e-4f);
    EXPECT_NEAR(root->size().x, 600.0f / 0.55f, 0.5f);
    EXPECT_NEAR(root->size().y, 400.0f / 0.55f, 0.5f);
}

TEST(MetaUI, FactoriesLetThePointerThroughAndButtonsKeepTheirColours) {
    auto l = MetaUI::lbl("سلام");
    // A label lying over a button would otherwise take the clicks meant for the button.
    EXPECT_EQ(l->mouse_filter, engine::MouseFilter::Ignore);
    EXPECT_FLOAT_EQ(l->get_font_size(), 16.0f);
    EXPECT_EQ(l->get_font(), engine::Control().get_font());  // no font given: the theme's

    auto sb = MetaUI::box(MetaUI::TEAL, MetaUI::RED, 2, {6, 0, 6, 0}, {1, 2, 3, 4});
    EXPECT_EQ(sb->corner_detail, 1);  // straight chamfers
    EXPECT_FLOAT_EQ(sb->corner_radius[0], 6.0f);
    // In this margin list the second value is the top and the fourth the bottom. The nine-patch
    // quads further down start with the top instead, so the two orders must not be mixed.
    EXPECT_FLOAT_EQ(sb->margin(engine::SIDE_TOP), 2.0f);
    EXPECT_FLOAT_EQ(sb->margin(engine::SIDE_BOTTOM), 4.0f);
    EXPECT_EQ(MetaUI::rounded(MetaUI::BG, 10)->corner_detail, 6);

    const glm::vec4 ink = MetaUI::INK;
    auto plain = MetaUI::button("Go", MetaUI::box(MetaUI::BG));
    // With no hover colour given, hovering and pressing keep the normal ink.
    EXPECT_EQ(plain->get_color("font_hover_color"), ink);
    EXPECT_EQ(plain->get_color("font_pressed_color"), ink);
    EXPECT_EQ(plain->focus_mode, engine::FocusMode::All);
    EXPECT_FLOAT_EQ(plain->get_combined_minimum_size().y, 44.0f);
    // Compares pointers: without a hover box of its own, the button uses the same box object for
    // both states.
    EXPECT_EQ(plain->get_stylebox("hover"), plain->get_stylebox("normal"));
    auto hot = MetaUI::button("Go", MetaUI::box(MetaUI::BG), MetaUI::box(MetaUI::TEAL), nullptr, 16, ink, MetaUI::GOLD);
    EXPECT_EQ(hot->get_color("font_hover_color"), MetaUI::GOLD);
    // The hover colour stays out of the focus state, so a button focused by keyboard keeps its
    // normal ink.
    EXPECT_EQ(hot->get_color("font_focus_color"), ink);
}

TEST(MetaUI, EnterSlidesFreeControlsAndOnlyFadesContainerChildren) {
    engine::SceneTree tree;
    auto* vp = tree.root()->emplace_child<engine::Viewport>();
    vp->set_size({400, 300});
    auto* free_item = vp->emplace_child<engine::Control>();
    free_item->set_position({50, 60});
    auto* box = vp->emplace_child<engine::VBoxContainer>();
    auto* child = box->emplace_child<engine::Control>();
    // Taken before enter(), to show afterwards that the child never ended up anywhere else. A
    // container sets the position of its children, so a slide would compete with its layout.
    const glm::vec2 child_at = child->position();
    MetaUI::enter(free_item);
    MetaUI::enter(child, 0.1);
    EXPECT_FLOAT_EQ(free_item->modulate().a, 0.0f);
    // The slide starts 14 pixels below the resting place: 60 + 14 = 74. Both start values are set
    // at once, before any frame runs, so the item is not seen at full opacity first.
    EXPECT_FLOAT_EQ(free_item->position().y, 74.0f);
    EXPECT_FLOAT_EQ(child->modulate().a, 0.0f);
    // Forty steps of 1/60 s are about 0.67 s, enough for the fade to end even with the child's 0.1
    // delay.
    for (int i = 0; i < 40; ++i) tree.iterate(1.0 / 60.0);
    EXPECT_FLOAT_EQ(free_item->modulate().a, 1.0f);
    EXPECT_FLOAT_EQ(free_item->position().y, 60.0f);
    EXPECT_FLOAT_EQ(child->modulate().a, 1.0f);
    EXPECT_EQ(child->position(), child_at);
    // An item made before it is added still animates once it is in the tree.
    auto late = std::make_unique<engine::Control>();
    late->set_position({10, 10});
    MetaUI::enter(late.get());
    // Ownership moves to the viewport here and late becomes null, so the returned raw pointer is
    // the one to use from now on.
    auto* lp = MetaUI::put(vp, std::move(late));
    for (int i = 0; i < 40; ++i) tree.iterate(1.0 / 60.0);
    EXPECT_FLOAT_EQ(lp->modulate().a, 1.0f);
    EXPECT_FLOAT_EQ(lp->position().y, 10.0f);
}

TEST(MetaUIDraw, PrimitivesEmitTheirTriangles) {
    {
        Canvas c = fresh();
        MetaUI::seg(c, {1, 1}, {1.005f, 1}, 4, MetaUI::INK);  // shorter than 0.01
        EXPECT_EQ(triangles(c), 0u);
        MetaUI::seg(c, {0, 0}, {10, 0}, 4, MetaUI::INK);
        EXPECT_EQ(triangles(c), 2u);
        EXPECT_FLOAT_EQ(c.vertices()[0].pos.y, 2.0f);  // half the width off the line
    }
    const glm::vec2 pts[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        size_t n;
        float w;
        bool closed;
        size_t tris;
    };
    // 2 triangles per segment, 6 per joint disc (inner points only, wider than 3).
    const Case cases[] = {{1, 5, false, 0},  {4, 3, false, 6},       {4, 3.5f, false, 6 + 2 * 6},
                          {4, 3.5f, true, 8 + 2 * 6}, {2, 3.5f, false, 2}, {2, 3.5f, true, 2}};
    // Worked case, four points closed at width 3.5: four segments give 8 triangles and the two
    // inner points 2 * 6 = 12, so 20 in all. The first and last point get no disc even when
    // closed. A width of exactly 3 draws no discs, and closing two points adds no second segment
    // back over the first.
    for (const Case& k : cases) {
        Canvas c = fresh();
        MetaUI::pline(c, std::span(pts, k.n), k.w, MetaUI::INK, k.closed);
        EXPECT_EQ(triangles(c), k.tris) << k.n << " points, width " << k.w << (k.closed ? " closed" : "");
    }
    Canvas c = fresh();
    MetaUI::disc(c, {5, 5}, 3, MetaUI::INK);
    // A disc drawn on its own has 12 triangles, twice as many as the joint discs of a line.
    EXPECT_EQ(triangles(c), 12u);
    Canvas a = fresh();
    MetaUI::arc(a, {0, 0}, 10, 0, 3.14159f, 2, MetaUI::INK, 8);
    // Eight steps along the arc, each a segment of two triangles.
    EXPECT_EQ(triangles(a), 16u);
    Canvas b = fresh();
    // The four flags choose which corners are drawn; with all of them off nothing may reach the
    // canvas.
    MetaUI::brackets(b, engine::Rect2(0, 0, 50, 50), MetaUI::TEAL, 18, 2, {false, false, false, false});
    EXPECT_EQ(triangles(b), 0u);
    MetaUI::brackets(b, engine::Rect2(0, 0, 50, 50), MetaUI::TEAL);
    EXPECT_GT(triangles(b), 0u);

    const auto hex = MetaUI::hex_points({0, 0}, 20, 40);
    // The points start at the top and run clockwise on screen, where y grows downwards. For 20 x
    // 40 the tips lie at half the height (20), and the side corners at half the width (10) and a
    // quarter of the height (10).
    EXPECT_EQ(hex[0], glm::vec2(0, -20));
    EXPECT_EQ(hex[1], glm::vec2(10, -10));
    EXPECT_EQ(hex[4], glm::vec2(-10, 10));
}

TEST(MetaUIDraw, NinePatchSkipsCellsWithoutArea) {
    // 30 x 30 texture, 10-pixel slices, drawn margins 8.
    const MetaUI::Quad slice = {10, 10, 10, 10}, width = {8, 8, 8, 8};
    // Three columns by three rows make nine cells. The last argument decides whether the centre is
    // drawn, so false leaves eight.
    auto cells = MetaUI::nine_cells({30, 30}, {100, 50}, slice, width, false);
    EXPECT_EQ(cells.size(), 8u);
    EXPECT_EQ(MetaUI::nine_cells({30, 30}, {100, 50}, slice, width, true).size(), 9u);
    // Right edge cell of the top row: source x 20..30, destination x 92..100.
    EXPECT_EQ(cells[2].src, engine::Rect2(20, 0, 10, 10));
    // The corner starts at 100 - 8 = 92. Slices of 10 source pixels are drawn 8 wide, so slice and
    // drawn width are independent of each other.
    EXPECT_EQ(cells[2].dst, engine::Rect2(92, 0, 8, 8));
    // A box narrower than its margins: the middle column has no width and is skipped.
    auto small = MetaUI::nine_cells({30, 30}, {12, 50}, slice, width, true);
    // The margins take 8 + 8 = 16 of a width of 12, which leaves the middle column at -4. Two
    // columns by three rows remain.
    EXPECT_EQ(small.size(), 3u * 2u);
    for (const auto& cell : small) EXPECT_TRUE(cell.dst.has_area());
    // Order top, right, bottom, left: a slice only at the top leaves the first row short.
    auto top_only = MetaUI::nine_cells({30, 30}, {100, 50}, {10, 0, 0, 0}, {5, 0, 0, 0}, true);
    ASSERT_EQ(top_only.size(), 2u);
    EXPECT_EQ(top_only[0].dst, engine::Rect2(0, 0, 100, 5));
}

TEST(MetaUIDraw, GlassPanelDrawsShadowBodyGlowAndOutline) {
    Canvas with = fresh();
    // The last two flags add the shadow and the glow; the second canvas leaves both off to serve
    // as the baseline.
    MetaUI::draw_glass(with, {200, 120}, MetaUI::hex("#16232899"), MetaUI::hex("#0c1518d9"), MetaUI::hex("#2ec4b640"),
                       {10, 0, 10, 0}, true, true);
    Canvas bare = fresh();
    MetaUI::draw_glass(bare, {200, 120}, MetaUI::hex("#16232899"), MetaUI::hex("#0c1518d9"), MetaUI::hex("#2ec4b640"),
                       {10, 0, 10, 0}, false, false);
    // Six shadow layers of an eight-point outline and nine visible glow layers come on top.
    EXPECT_GE(triangles(with), triangles(bare) + 6 * 6 + 9);
    // The body's top vertex carries the top colour, the bottom one the bottom colour.
    bool top_seen = false;
    // With a 10-pixel cut at the top left corner, the top edge begins at x 10. Alpha is enough to
    // tell the two colours apart: 0x99 is 0.6 for the top and 0xd9 is 0.85 for the bottom.
    for (const auto& v : bare.vertices())
        if (v.pos == glm::vec2(10, 0) && std::abs(v.color.a - MetaUI::hex("#16232899").a) < 1e-3f) top_seen = true;
    EXPECT_TRUE(top_seen);
    Canvas none = fresh();
    // A panel of zero width must draw nothing, not even its shadow or glow, which would otherwise
    // spread around an empty box.
    MetaUI::draw_glass(none, {0, 50}, MetaUI::INK, MetaUI::INK, MetaUI::INK, {0, 0, 0, 0}, true, true);
    EXPECT_EQ(triangles(none), 0u);
}

TEST(MetaUIDraw, PatternTextures) {
    auto h = MetaUI::hatch_tex();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->width(), 8);
    // Compares pointers, so a second call must return the same texture rather than an equal one.
    EXPECT_EQ(h, MetaUI::hatch_tex());  // made once
    EXPECT_EQ(MetaUI::scan_tex()->height(), 3);
}

TEST(DrawBox, AnimatedBoxRedrawsEveryFrameOrFifteenTimesASecondInMenus) {
    int calls = 0;
    auto box = DrawBox::make([&](engine::Control&, Canvas&) { ++calls; }, true, {10, 10});
    EXPECT_EQ(box->get_combined_minimum_size(), glm::vec2(10, 10));
    EXPECT_EQ(box->mouse_filter, engine::MouseFilter::Ignore);
    EXPECT_TRUE(box->is_processing());
    uint64_t before = box->redraw_serial();
    for (int i = 0; i < 8; ++i) box->step(1.0 / 60.0, false);
    EXPECT_EQ(box->redraw_serial() - before, 8u);
    before = box->redraw_serial();
    // The second argument selects the menu rate. Fifteen redraws a second are one per 4/60 s, so
    // eight steps give two.
    for (int i = 0; i < 8; ++i) box->step(1.0 / 60.0, true);
    EXPECT_EQ(box->redraw_serial() - before, 2u);  // every fourth step
    // The clock advances on all 16 steps, including those without a redraw, so the cap makes an
    // animation coarser but not slower.
    EXPECT_NEAR(box->t, 16.0 / 60.0, 1e-9);
    Canvas c = fresh();
    box->draw_self(c);
    // One call after sixteen steps: step() only asks for a redraw, and the function itself runs in
    // draw_self().
    EXPECT_EQ(calls, 1);
    DrawBox none(nullptr);
    none.draw_self(c);  // no function: nothing drawn, no crash
    EXPECT_FALSE(DrawBox(nullptr).is_processing());
}

TEST(MetaIcons, TableAndRasterisedCache) {
    EXPECT_EQ(MetaIcons::I().size(), 58u);
    // Two names share one drawing, so a change to either body shows under both.
    EXPECT_EQ(MetaIcons::body("back"), MetaIcons::body("chev"));
    EXPECT_EQ(MetaIcons::body("warn"), MetaIcons::body("fallout"));
    EXPECT_NE(MetaIcons::body("play").find("M8 5.5v13l10.5-6.5z"), std::string_view::npos);

    const std::string doc = MetaUI::icon_svg("play", MetaUI::hex("#2ed3b080"), false, 1.7f);
    EXPECT_NE(doc.find(R"(fill="#2ed3b0")"), std::string::npos);  // currentColor replaced
    EXPECT_NE(doc.find(R"(fill="none")"), std::string::npos);
    // SVG takes the opacity apart from the colour: 0x80 / 255 = 0.502. The pattern has no closing
    // quote, so further digits may follow.
    EXPECT_NE(doc.find("stroke-opacity=\"0.50"), std::string::npos);

    const auto plain = MetaUI::icon("back", MetaUI::INK, 32, false, 1.7f, false);
    const auto mirrored = MetaUI::icon("back", MetaUI::INK, 32, false, 1.7f, true);
    ASSERT_TRUE(plain && mirrored);
    // Mirroring, stroke width and the colour's alpha each lead to a texture of their own, while
    // equal arguments return the cached one. A drawing parameter missing from the cache key would
    // hand one caller another's picture.
    EXPECT_NE(plain, mirrored);
    EXPECT_EQ(plain, MetaUI::icon("back", MetaUI::INK, 32, false, 1.7f, false));
    EXPECT_NE(plain, MetaUI::icon("back", MetaUI::INK, 32, false, 2.2f, false));
    EXPECT_NE(plain, MetaUI::icon("back", MetaUI::alpha(MetaUI::INK, 0.5f), 32));
    EXPECT_EQ(plain->width(), 32);
    // The left-pointing chevron's ink sits right of centre at mid height ("M14.5 6 8.5 12l6 6"
    // has its point at x 8.5); the mirrored one's point is on the right.
    auto ink_x = [](const engine::Image& im) {
        // Averages the x of the clearly inked pixels in the middle row, where the chevron has its
        // point. Drawn from 24 units to 32 pixels, x 8.5 lands near 11.3 and its mirror image 15.5
        // near 20.7, on either side of the centre at 16.
        float sum = 0, n = 0;
        for (int x = 0; x < im.width(); ++x)
            if (im.get_pixel(x, im.height() / 2).a > 0.3f) sum += static_cast<float>(x), n += 1;
        return n > 0 ? sum / n : -1.0f;
    };
    EXPECT_LT(ink_x(plain->image()), 14.0f);
    EXPECT_GT(ink_x(mirrored->image()), 18.0f);

    const auto unknown = MetaUI::icon("no_such_icon", MetaUI::INK, 20);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->width(), 20);
    // An unknown name yields a transparent texture of the requested size, so callers get a usable
    // picture and the layout keeps its space. It is cached like any other icon.
    EXPECT_FLOAT_EQ(unknown->image().get_pixel(10, 10).a, 0.0f);
    EXPECT_EQ(unknown, MetaUI::icon("no_such_icon", MetaUI::INK, 20));

    auto shown = MetaUI::ico("gear", MetaUI::TEAL, 16);
    EXPECT_EQ(shown->texture()->width(), 32);  // twice the shown size
    EXPECT_EQ(shown->get_combined_minimum_size(), glm::vec2(16, 16));
    // The fourth argument sets the control's minimum size apart from the icon's own size of 16.
    EXPECT_EQ(MetaUI::ico("gear", MetaUI::TEAL, 16, 24)->get_combined_minimum_size(), glm::vec2(24, 24));
}

TEST(MetaUI, MissingPackageTextureIsRememberedAsNone) {
    EXPECT_EQ(MetaUI::tex("assets/ui/no_such_picture.png"), nullptr);
    EXPECT_EQ(MetaUI::tex("assets/ui/no_such_picture.png"), nullptr);
    auto r = MetaUI::img(nullptr, {8, 8});
    // Without a texture the control still reserves its size, so a missing picture does not shift
    // its neighbours.
    EXPECT_EQ(r->get_combined_minimum_size(), glm::vec2(8, 8));
}
