// The canvas recording, style box geometry, layers, sub-viewports and run-time images, on the
// null device.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/canvas_renderer.h"
#include "engine/gfx/image.h"
#include "engine/gfx/null_device.h"
#include "engine/gfx/texture.h"
#include "engine/scene/canvas_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/style_box.h"
#include "engine/ui/sub_viewport.h"
#include "engine/ui/ui_images.h"
#include "engine/ui/ui_renderer.h"
#include "tests/engine/ui_fixture.h"

using namespace zk::engine;
using zk::engine::test::UiTest;

namespace {

std::shared_ptr<Texture> tex(int w, int h) { return Texture::from_image(Image(w, h)); }

bool near_point(const std::vector<CanvasVertex>& v, glm::vec2 p, float eps = 0.01f) {
    return std::any_of(v.begin(), v.end(), [&](const CanvasVertex& x) { return glm::distance(x.pos, p) < eps; });
}

// The texture unit a vertex samples, and how.
int unit(const CanvasVertex& v) { return CanvasVertex::unit_of(v.kind); }
Sampling how(const CanvasVertex& v) { return CanvasVertex::sampling_of(v.kind); }

}  // namespace

// Drawn batches: a batch joins an earlier one of its material and clip only past batches it does
// not touch, by moving back or by the earlier one moving forward, when their textures fit one
// batch; its vertices then sample the units of the batch they are drawn in.
TEST(Canvas, MergedJoinsOnlyPastWhatItDoesNotTouch) {
    auto glyphs = tex(8, 8);
    std::vector<std::shared_ptr<Texture>> cards;
    for (int i = 0; i < 10; i++) cards.push_back(tex(4, 4));
    auto material = std::make_shared<CanvasMaterial>();
    Canvas c;
    c.begin({800, 100});
    // 0: a card and its mark.
    c.draw_texture_rect(cards[0], Rect2(0, 0, 50, 50));
    c.draw_mask_quad(glyphs, Rect2(5, 5, 6, 9), Rect2(0, 0, 1, 1), glm::vec4(1));
    // 1: clipped, over the first card.
    c.push_clip(Rect2(0, 0, 100, 100));
    c.draw_texture_rect(cards[1], Rect2(20, 0, 50, 50));
    c.pop_clip();
    // 2: beside everything: moves back into 0, its card on 0's third unit.
    c.draw_texture_rect(cards[2], Rect2(200, 0, 50, 50));
    c.draw_mask_quad(glyphs, Rect2(205, 5, 6, 9), Rect2(0, 0, 1, 1), glm::vec4(1));
    // 3: a custom shader keeps its place even where it touches nothing.
    c.push_material(material);
    c.draw_texture_rect(cards[1], Rect2(300, 0, 20, 20));
    c.pop_material();
    // 4: over the clipped card: stays after it.
    c.push_clip(Rect2(0, 0, 800, 100));
    c.draw_rect(Rect2(300, 60, 5, 5), glm::vec4(1));
    c.pop_clip();
    c.draw_texture_rect(cards[3], Rect2(30, 0, 50, 50));
    ASSERT_EQ(c.batches().size(), 6u);

    std::vector<CanvasBatch> out;
    std::vector<uint32_t> idx;
    std::vector<CanvasVertex> verts;
    c.merged(out, idx, verts);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].units, 3);
    EXPECT_EQ(out[0].textures[2], cards[2]);
    EXPECT_EQ(out[0].count, 24u) << "two cards and two marks";
    EXPECT_TRUE(out[1].clip);
    EXPECT_EQ(out[2].material, material);
    EXPECT_TRUE(out[3].clip);
    EXPECT_EQ(out[4].textures[0], cards[3]) << "the last card overlaps the clipped one";
    EXPECT_EQ(idx.size(), c.indices().size());
    // Batch 2's card moved from unit 0 to unit 2, its mark from unit 1 to unit 1; the card's
    // vertices keep their uvs.
    const CanvasBatch& moved = c.batches()[2];
    EXPECT_EQ(unit(c.vertices()[moved.vfirst]), 0);
    EXPECT_EQ(unit(verts[moved.vfirst]), 2);
    EXPECT_EQ(how(verts[moved.vfirst]), Sampling::Colour);
    EXPECT_EQ(verts[moved.vfirst].uv, c.vertices()[moved.vfirst].uv);
    EXPECT_EQ(unit(verts[moved.vfirst + 4]), 1);
    EXPECT_EQ(how(verts[moved.vfirst + 4]), Sampling::Mask);
    // Each recorded batch's triangles keep their order inside the drawn batch.
    EXPECT_TRUE(std::equal(c.indices().begin() + moved.first, c.indices().begin() + moved.first + moved.count,
                           idx.begin() + out[0].first + c.batches()[0].count));

    // Batches whose textures do not fit one batch stay apart.
    c.begin({800, 100});
    for (int i = 0; i < 6; i++) c.draw_texture_rect(cards[static_cast<size_t>(i)], Rect2(10.0f * i, 0, 5, 5));
    c.push_clip(Rect2(0, 0, 50, 50));
    c.draw_rect(Rect2(0, 60, 5, 5), glm::vec4(1));
    c.pop_clip();
    for (int i = 6; i < 9; i++) c.draw_texture_rect(cards[static_cast<size_t>(i)], Rect2(100.0f * i, 0, 5, 5));
    c.merged(out, idx, verts);
    EXPECT_EQ(out.size(), 3u);
}

TEST(Canvas, BatchesByStateClipsAndModulates) {
    Canvas c;
    c.begin({100, 100});
    c.draw_rect(Rect2(0, 0, 10, 10), glm::vec4(1, 0, 0, 1));
    c.draw_line({0, 0}, {10, 0}, glm::vec4(1), 2);
    EXPECT_EQ(c.batches().size(), 1u);
    // Pictures, glyphs and plain colour share a batch of up to eight textures, each vertex
    // naming its texture and how it reads it.
    auto t = tex(4, 4), glyphs = tex(8, 8);
    c.draw_texture_rect(t, Rect2(0, 0, 8, 8));
    c.draw_texture_rect(t, Rect2(8, 0, 8, 8), false, glm::vec4(1), true);
    // Flipped horizontally: the left edge samples u = 1.
    EXPECT_FLOAT_EQ(c.vertices()[c.vertices().size() - 4].uv.x, 1.0f);
    c.draw_rect(Rect2(0, 20, 10, 10), glm::vec4(0, 1, 0, 1));
    c.draw_mask_quad(glyphs, Rect2(0, 40, 6, 9), Rect2(0, 0, 1, 1), glm::vec4(1));
    for (int i = 0; i < 6; i++) c.draw_texture_rect(tex(4, 4), Rect2(0, 0, 8, 8));
    ASSERT_EQ(c.batches().size(), 1u);
    EXPECT_EQ(c.batches()[0].units, 8);
    EXPECT_EQ(c.batches()[0].textures[0], t);
    EXPECT_EQ(c.batches()[0].textures[1], glyphs);
    EXPECT_EQ(c.vertices().front().kind, CanvasVertex::PLAIN);
    EXPECT_EQ(c.vertices()[8].kind, CanvasVertex::kind_of(0, Sampling::Colour));
    EXPECT_EQ(c.vertices()[20].kind, CanvasVertex::kind_of(1, Sampling::Mask));
    EXPECT_EQ(c.vertices().back().kind, CanvasVertex::kind_of(7, Sampling::Colour));
    c.draw_texture_rect(t, Rect2(0, 0, 8, 8));
    EXPECT_EQ(c.batches().size(), 1u) << "a texture the batch holds";
    c.draw_texture_rect(tex(4, 4), Rect2(0, 0, 8, 8));
    EXPECT_EQ(c.batches().size(), 2u) << "a ninth texture";

    glm::mat3 m(1.0f);
    m[2] = glm::vec3(20, 30, 1);
    c.push_transform(m);
    c.push_clip(Rect2(0, 0, 50, 50));
    c.push_clip(Rect2(40, 40, 100, 100));
    c.push_modulate(glm::vec4(2, 2, 2, 0.5f));
    c.draw_rect(Rect2(0, 0, 5, 5), glm::vec4(0.25f, 0.5f, 1, 1));
    ASSERT_EQ(c.batches().size(), 3u);
    EXPECT_TRUE(c.batches().back().clip);
    EXPECT_EQ(c.batches().back().clip_rect, Rect2(60, 70, 10, 10));  // both clips, in target pixels
    EXPECT_EQ(c.vertices().back().color, glm::vec4(0.5f, 1, 2, 0.5f));  // above 1 allowed
    EXPECT_EQ(c.vertices().back().pos, glm::vec2(20, 35));
    c.pop_modulate();
    c.push_clip(Rect2(500, 500, 1, 1));
    EXPECT_TRUE(c.clipped_out());
    const size_t n = c.vertices().size();
    c.draw_rect(Rect2(0, 0, 5, 5), glm::vec4(1));
    EXPECT_EQ(c.vertices().size(), n);

    // Degenerate input draws nothing.
    c.begin({100, 100});
    c.draw_rect(Rect2(0, 0, 0, 10), glm::vec4(1));
    c.draw_line({1, 1}, {1, 1}, glm::vec4(1));
    const glm::vec2 one[1] = {{1, 1}};
    c.draw_polyline(one, glm::vec4(1));
    c.draw_texture_rect(nullptr, Rect2(0, 0, 5, 5));
    c.draw_texture_rect(tex(4, 4), Rect2(0, 0, 5, 5), true);  // tiles: 2 x 2 quads, last ones cut
    EXPECT_EQ(c.vertices().size(), 16u);
}

TEST(Canvas, StyleBoxesChamferRoundShadowAndSkipEmptyRects) {
    Canvas c;
    StyleBoxFlat chamfer;
    chamfer.bg_color = glm::vec4(0.1f, 0.2f, 0.3f, 1);
    chamfer.corner_radius = {10, 0, 10, 0};
    chamfer.corner_detail = 1;
    chamfer.anti_aliasing = false;
    c.begin({200, 200});
    chamfer.draw(c, Rect2(0, 0, 100, 50));
    // The cut corners are straight 45-degree segments; the others are square.
    EXPECT_TRUE(near_point(c.vertices(), {0, 10}));
    EXPECT_TRUE(near_point(c.vertices(), {10, 0}));
    EXPECT_TRUE(near_point(c.vertices(), {90, 50}));
    EXPECT_TRUE(near_point(c.vertices(), {100, 0}));
    EXPECT_FALSE(near_point(c.vertices(), {0, 0}));

    StyleBoxFlat round;
    round.set_corner_radius_all(12);
    round.corner_detail = 6;
    round.shadow_size = 8;
    round.shadow_color = glm::vec4(0, 0, 0, 0.5f);
    round.shadow_offset = {0, 4};
    round.set_border_width_all(2);
    round.border_color = glm::vec4(1, 1, 1, 1);
    c.begin({200, 200});
    round.draw(c, Rect2(20, 20, 100, 60));
    // The shadow fades out to alpha 0 beyond the box, by its size and offset.
    float lowest = 0;
    bool faded = false;
    for (const CanvasVertex& v : c.vertices()) {
        lowest = std::max(lowest, v.pos.y);
        faded |= v.color.a == 0.0f && v.pos.y > 80;
    }
    EXPECT_NEAR(lowest, 20 + 60 + 4 + 8, 0.01);
    EXPECT_TRUE(faded);
    // Corners too large for the box are scaled down to fit.
    c.begin({200, 200});
    round.shadow_size = 0;
    round.set_corner_radius_all(500);
    round.draw(c, Rect2(0, 0, 40, 20));
    for (const CanvasVertex& v : c.vertices()) EXPECT_TRUE(v.pos.x >= -1 && v.pos.x <= 41 && v.pos.y >= -1 && v.pos.y <= 21);

    // A box that is not laid out yet draws nothing.
    c.begin({200, 200});
    round.draw(c, Rect2(0, 0, 0, 0));
    round.draw(c, Rect2(0, 0, 100, -5));
    EXPECT_TRUE(c.vertices().empty());

    StyleBoxFlat m;
    m.set_border_width_all(3);
    EXPECT_EQ(m.minimum_size(), glm::vec2(6, 6));  // margins default to the borders
    m.content_margin = {1, 2, 3, 4};
    EXPECT_EQ(m.content_rect(Rect2(0, 0, 10, 10)), Rect2(1, 2, 6, 4));
}

TEST_F(UiTest, LayersDrawInIndexOrderWithSubtreeAndSelfTints) {
    auto colour_box = [](Node* parent, glm::vec4 col) {
        auto* c = parent->emplace_child<Control>();
        c->set_rect(Rect2(0, 0, 10, 10));
        c->draw_fn = [col](Control&, Canvas& cv) { cv.draw_rect(Rect2(0, 0, 10, 10), col); };
        return c;
    };
    auto* pause = add<CanvasLayer>(vp, 90);
    auto* hud = add<CanvasLayer>(vp, 10);
    auto* hidden = add<CanvasLayer>(vp, 95);
    hidden->set_visible(false);
    Control* p = colour_box(pause, {0, 0, 1, 1});
    Control* h = colour_box(hud, {1, 0, 0, 1});
    Control* child = colour_box(h, {0, 1, 0, 1});
    colour_box(hidden, {1, 1, 1, 1});
    h->set_modulate({1, 1, 1, 0.5f});
    h->set_self_modulate({0.5f, 0.5f, 0.5f, 1});
    (void)p;
    Canvas c;
    c.begin({400, 300});
    vp->draw(c);
    ASSERT_EQ(c.vertices().size(), 12u);
    EXPECT_EQ(c.vertices()[0].color, glm::vec4(0.5f, 0, 0, 0.5f));  // HUD first, both tints
    EXPECT_EQ(c.vertices()[4].color, glm::vec4(0, 1, 0, 0.5f));     // its child: subtree tint only
    EXPECT_EQ(c.vertices()[8].color, glm::vec4(0, 0, 1, 1));        // pause over the HUD
    child->hide();
    c.begin({400, 300});
    vp->draw(c);
    EXPECT_EQ(c.vertices().size(), 8u);

    // Snapping puts each control's origin on a whole pixel.
    h->set_position({10.4f, 5.6f});
    vp->snap_2d = true;
    c.begin({400, 300});
    vp->draw(c);
    EXPECT_EQ(c.vertices()[0].pos, glm::vec2(10, 6));
}

TEST(CanvasRenderer, OneDrawPerBatchAndNothingForAZeroTarget) {
    NullDevice dev;
    CanvasRenderer r(dev);
    Canvas c;
    c.begin({64, 64});
    c.draw_rect(Rect2(0, 0, 10, 10), glm::vec4(1));
    c.draw_texture_rect(tex(2, 2), Rect2(0, 0, 10, 10));
    c.push_material(CanvasMaterial::greyscale());
    c.draw_rect(Rect2(0, 0, 10, 10), glm::vec4(1));
    dev.begin_frame();
    r.render(c, 0, {64, 64});
    EXPECT_EQ(dev.draws().size(), 2u) << "plain colour and picture in one, the material apart";
    EXPECT_EQ(dev.draws()[0].state.blend, BlendMode::Alpha);
    EXPECT_FALSE(dev.draws()[0].state.depth_test);
    dev.begin_frame();
    r.render(c, 0, {0, 64});
    EXPECT_TRUE(dev.draws().empty());
}

TEST_F(UiTest, SubViewportsDrawOnRequestAndTakeInputInTheirOwnCoordinates) {
    NullDevice dev;
    UiRenderer ui(dev);
    auto* box = add<SubViewportContainer>(vp);
    box->set_rect(Rect2(100, 50, 200, 100));
    auto* sub = add<SubViewport>(box, glm::ivec2(64, 64));
    sub->update = SubViewport::Update::Once;
    EXPECT_EQ(sub->size(), glm::vec2(200, 100));  // stretched to the container
    auto* b = add<Button>(sub, "in");
    b->set_rect(Rect2(150, 60, 40, 30));
    int fired = 0;
    b->pressed.connect([&] { ++fired; });

    ui.render(*vp, 0, {400, 300});
    ui.render(*vp, 0, {400, 300});
    EXPECT_EQ(sub->times_rendered(), 1);
    sub->request_update();
    ui.render(*vp, 0, {400, 300});
    EXPECT_EQ(sub->times_rendered(), 2);
    EXPECT_EQ(sub->texture()->width(), 200);
    // The container composites the picture as premultiplied colour.
    const auto& drawn = ui.canvas().vertices();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const CanvasVertex& v) {
        return v.kind != CanvasVertex::PLAIN && CanvasVertex::sampling_of(v.kind) == Sampling::Premultiplied;
    }));

    // A sub-viewport nested in another renders first, and the outer one shows its picture.
    auto* inner_box = add<SubViewportContainer>(sub);
    inner_box->set_rect(Rect2(0, 0, 32, 32));
    auto* inner = add<SubViewport>(inner_box, glm::ivec2(32, 32));
    add<Control>(inner)->draw_fn = [](Control&, Canvas& cv) { cv.draw_rect(Rect2(0, 0, 8, 8), glm::vec4(1)); };
    sub->request_update();
    ui.render(*vp, 0, {400, 300});
    EXPECT_EQ(inner->times_rendered(), 1);
    const auto& outer = sub->canvas().batches();
    EXPECT_TRUE(std::any_of(outer.begin(), outer.end(), [&](const CanvasBatch& b) { return b.has(inner->texture()); }));
    sub->remove_child(inner_box);

    UiEvent e;
    e.kind = UiEventKind::MouseButton;
    e.button = MOUSE_LEFT;
    e.pos = {100 + 160, 50 + 70};
    e.pressed = true;
    vp->push_input(e);
    e.pressed = false;
    vp->push_input(e);
    EXPECT_EQ(fired, 1);

    // Touches and drags over the container reach the sub-viewport's own handlers, converted.
    std::vector<UiEvent> seen;
    sub->add_early_input(nullptr, [&](UiEvent& t) {
        if (t.kind == UiEventKind::Drag) seen.push_back(t);
    });
    UiEvent touch;
    touch.kind = UiEventKind::Drag;
    touch.pos = {100 + 100, 50 + 50};
    touch.rel = {20, 10};
    vp->push_input(touch);
    touch.pos = {10, 10};  // outside the container
    vp->push_input(touch);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].pos, glm::vec2(100, 50));  // the container is 200 x 100, the viewport too
    EXPECT_EQ(seen[0].rel, glm::vec2(20, 10));

    // A 2D size override lays the interface out in its own units, draws it scaled to the
    // picture's pixels, and input arrives in those units.
    sub->set_size_2d_override({100, 50});
    EXPECT_EQ(sub->size(), glm::vec2(100, 50));
    EXPECT_EQ(sub->pixel_size(), glm::vec2(200, 100));
    b->set_rect(Rect2(75, 30, 20, 15));  // the same place on screen in half the units
    sub->request_update();
    ui.render(*vp, 0, {400, 300});
    EXPECT_EQ(sub->texture()->width(), 200);
    glm::vec2 top_left(1e9f);
    for (const CanvasVertex& v : sub->canvas().vertices()) top_left = glm::min(top_left, v.pos);
    EXPECT_NEAR(top_left.x, 150.0f, 1.5f);
    EXPECT_NEAR(top_left.y, 60.0f, 1.5f);
    e.pressed = true;
    vp->push_input(e);
    e.pressed = false;
    vp->push_input(e);
    EXPECT_EQ(fired, 2);
    touch.pos = {100 + 100, 50 + 50};
    vp->push_input(touch);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].pos, glm::vec2(50, 25));
    EXPECT_EQ(seen[1].rel, glm::vec2(10, 5));
    sub->set_size_2d_override({0, 0});
    EXPECT_EQ(sub->size(), glm::vec2(200, 100));

    // Without stretching the viewport keeps its size; a zero-sized one draws nothing.
    box->stretch = false;
    sub->set_size({0, 0});
    sub->request_update();
    ui.render(*vp, 0, {400, 300});
    EXPECT_EQ(sub->times_rendered(), 4);
    ui.render(*vp, 0, {0, 0});  // a minimised window
    vp->remove_child(box);  // frees its target while the device lives
}

TEST(UiImages, GradientsAndSvgIconsMirrored) {
    using namespace ui_images;
    const Stops stops = {{0.0f, {0, 0, 0, 1}}, {0.5f, {1, 0, 0, 1}}, {1.0f, {1, 1, 1, 0}}};
    EXPECT_EQ(sample(stops, -1), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(sample(stops, 0.25f), glm::vec4(0.5f, 0, 0, 1));
    EXPECT_EQ(sample(stops, 2), glm::vec4(1, 1, 1, 0));
    const Image v = linear_gradient(4, 64, stops);
    EXPECT_NEAR(v.get_pixel(0, 0).r, 0, 0.01);
    EXPECT_NEAR(v.get_pixel(3, 63).a, 0, 0.01);
    const Image hz = linear_gradient(64, 4, stops, true);
    EXPECT_NEAR(hz.get_pixel(63, 0).g, 1, 0.01);
    const Image rad = radial_gradient(128, 128, {0.5f, 0.5f}, {0.72f, 0.72f}, {{0.5f, {0, 0, 0, 0}}, {1.0f, {0, 0, 0, 1}}});
    EXPECT_LT(rad.get_pixel(64, 64).a, 0.01);
    EXPECT_GT(rad.get_pixel(0, 0).a, 0.9);
    EXPECT_TRUE(linear_gradient(0, 4, stops).empty());

    // A left-pointing chevron: ink on the left half; mirrored, on the right half.
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" fill="none" )"
        R"(stroke="#ff0000" stroke-width="2"><path d="M14.5 6 8.5 12l6 6"/></svg>)";
    const Image plain = rasterize_svg(svg, 2.0f);
    const Image mirrored = rasterize_svg(svg, 2.0f, true);
    ASSERT_EQ(plain.width(), 48);
    auto ink_x = [](const Image& img) {
        float sum = 0, n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const float a = img.get_pixel(x, y).a;
                sum += a * static_cast<float>(x);
                n += a;
            }
        return n > 0 ? sum / n : -1.0f;
    };
    EXPECT_LT(ink_x(plain), 24);
    EXPECT_GT(ink_x(mirrored), 24);
    EXPECT_NEAR(ink_x(plain) + ink_x(mirrored), 47, 0.5);
    // The stroke keeps its colour: the most opaque pixel is red.
    glm::vec4 ink(0.0f);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.get_pixel(x, y).a > ink.a) ink = plain.get_pixel(x, y);
    EXPECT_GT(ink.a, 0.9f);
    EXPECT_GT(ink.r, 0.9f);
    EXPECT_LT(ink.g + ink.b, 0.1f);
    EXPECT_TRUE(rasterize_svg("<svg", 1.0f).empty());
    EXPECT_TRUE(rasterize_svg(svg, 0.0f).empty());
}
