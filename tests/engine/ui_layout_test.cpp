// Container arithmetic, anchors, scrolling and labels, in both layout directions, without GL.
#include <gtest/gtest.h>

#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/center_container.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "tests/engine/ui_fixture.h"

using namespace zk::engine;
using zk::engine::test::UiTest;

namespace {

// Adds a plain control with a fixed minimum, owned by the parent. The flags and the ratio act
// along the horizontal axis; vertically the child fills, which is why children 20 high come out 40
// high in the first row below.
Control* sized(Node* parent, glm::vec2 min, int hflags = SIZE_FILL, float ratio = 1.0f) {
    auto* c = parent->emplace_child<Control>();
    c->set_custom_minimum_size(min);
    c->size_flags_h = hflags;
    c->stretch_ratio = ratio;
    c->set_size_flags(hflags, SIZE_FILL);
    return c;
}

}  // namespace

// Layout is read straight after each change in these tests: sizes and positions must be up to date
// without a frame being run.
TEST_F(UiTest, HBoxSharesFreeSpaceByStretchRatioAndMirrorsInRtl) {
    auto* box = add<HBoxContainer>(vp);
    box->add_constant_override("separation", 10);
    Control* a = sized(box, {50, 20});
    Control* b = sized(box, {40, 20}, SIZE_EXPAND_FILL);
    Control* c = sized(box, {30, 20}, SIZE_EXPAND_FILL, 2.0f);
    box->set_size({300, 40});
    // 300 - 2 separations - 50 leaves 230: thirds rounded down, the pixel left over to the last.
    struct Want {
        Control* c;
        float ltr_x, w;
    };
    // Each x is the one before plus its width and the separation: 50 + 10 = 60, then 60 + 76 + 10
    // = 146. The last child ends at 300, so no pixel is lost to rounding.
    for (const Want& w : {Want{a, 0, 50}, Want{b, 60, 76}, Want{c, 146, 154}}) {
        EXPECT_FLOAT_EQ(w.c->position().x, w.ltr_x);
        EXPECT_FLOAT_EQ(w.c->size().x, w.w);
        EXPECT_FLOAT_EQ(w.c->size().y, 40);
    }
    box->set_layout_direction(LayoutDirection::RTL);
    for (const Want& w : {Want{a, 0, 50}, Want{b, 60, 76}, Want{c, 146, 154}}) {
        // The mirrored x is the box width minus the old right edge: a goes to 250, b to 164 and c
        // to 0, with widths unchanged.
        EXPECT_FLOAT_EQ(w.c->position().x, 300 - w.ltr_x - w.w);
        EXPECT_FLOAT_EQ(w.c->size().x, w.w);
    }
    // The minimum counts expanding children by their own minimum and adds two separations of 10,
    // giving 140.
    EXPECT_FLOAT_EQ(box->get_combined_minimum_size().x, 50 + 40 + 30 + 20);

    // A row inside an inheriting column follows a direction set far above it.
    auto* screen = add<Control>(vp);
    auto* column = add<VBoxContainer>(screen);
    auto* inner = add<HBoxContainer>(column);
    Control* first = sized(inner, {30, 10});
    sized(inner, {30, 10});
    column->set_size({200, 50});
    EXPECT_FLOAT_EQ(first->position().x, 0);
    screen->set_layout_direction(LayoutDirection::RTL);
    // The row is 200 wide, so the first child, 30 wide, starts at 170.
    EXPECT_FLOAT_EQ(first->position().x, 170);
    screen->set_layout_direction(LayoutDirection::Inherit);
    // With the screen back on Inherit, the direction comes from the viewport, and changing it
    // there must lay out the nested row again.
    vp->set_rtl(true);
    EXPECT_FLOAT_EQ(first->position().x, 170);
    vp->set_rtl(false);
    EXPECT_FLOAT_EQ(first->position().x, 0);

    // A share below a child's minimum keeps the minimum; the others split what remains.
    b->set_custom_minimum_size({200, 20});
    EXPECT_FLOAT_EQ(b->size().x, 200);
    EXPECT_FLOAT_EQ(c->size().x, 30);

    // Nothing expands: the row sits at the end (the left in RTL, where begin and end swap).
    auto* row = add<HBoxContainer>(vp);
    row->add_constant_override("separation", 0);
    Control* x = sized(row, {40, 10});
    row->set_size({200, 10});
    row->set_alignment(BoxAlign::End);
    // Free space is 200 - 40 = 160, all of it put before the child. Centred it is split into 80 on
    // both sides, which is the same in either direction.
    EXPECT_FLOAT_EQ(x->position().x, 160);
    row->set_layout_direction(LayoutDirection::RTL);
    EXPECT_FLOAT_EQ(x->position().x, 0);
    row->set_alignment(BoxAlign::Center);
    EXPECT_FLOAT_EQ(x->position().x, 80);
}

TEST_F(UiTest, VBoxStacksMinimumsAndPlacesShrunkChildrenByTheirFlags) {
    auto* box = add<VBoxContainer>(vp);
    box->add_constant_override("separation", 5);
    Control* a = sized(box, {30, 10}, SIZE_SHRINK_END);
    Control* b = sized(box, {20, 15}, SIZE_SHRINK_CENTER);
    Control* hidden = sized(box, {500, 500});
    hidden->hide();
    // The width is that of the widest visible child and the height is 10 + 5 + 15 = 30. The hidden
    // child adds neither its size nor a separation.
    EXPECT_EQ(box->get_combined_minimum_size(), glm::vec2(30, 30));
    box->set_size({100, 30});
    // Shrunk children keep their minimum width: at the end a starts at 100 - 30 = 70, and centred
    // b starts at (100 - 20) / 2 = 40.
    EXPECT_EQ(a->position(), glm::vec2(70, 0));
    EXPECT_EQ(b->position(), glm::vec2(40, 15));
    box->set_layout_direction(LayoutDirection::RTL);
    EXPECT_EQ(a->position(), glm::vec2(0, 0));  // end is the left in RTL
    EXPECT_EQ(b->position(), glm::vec2(40, 15));
    // A child growing its minimum grows the box (minimum sizes travel up).
    b->set_custom_minimum_size({20, 40});
    // 10 + 5 + 40 = 55 is more than the height of 30 set above, so the box has to grow by itself.
    EXPECT_FLOAT_EQ(box->size().y, 55);
    hidden->show();
    EXPECT_FLOAT_EQ(box->get_combined_minimum_size().x, 500);
}

TEST_F(UiTest, MovingAChildToTheFrontPlacesItFirstAtOnce) {
    auto* box = add<VBoxContainer>(vp);
    box->add_constant_override("separation", 8);
    Control* old = sized(box, {30, 10});
    Control* newer = sized(box, {30, 20});
    // The box was never given a size, so the y of 10 + 8 = 18 comes from the minimums alone.
    EXPECT_FLOAT_EQ(newer->position().y, 18);
    // Index 0 is the first place. The older child moves down to 20 + 8 = 28 as soon as the order
    // changes.
    box->move_child(newer, 0);  // the newest on top, as the toast column and the feed do
    EXPECT_FLOAT_EQ(newer->position().y, 0);
    EXPECT_FLOAT_EQ(old->position().y, 28);
}

TEST_F(UiTest, GridColumnsChangeAtRunTimeAndMirrorInRtl) {
    auto* g = add<GridContainer>(vp);
    g->add_constant_override("h_separation", 2);
    g->add_constant_override("v_separation", 3);
    g->set_columns(3);
    std::vector<Control*> cells;
    // Widths run from 10 to 14, so with three columns the rows are 10, 11, 12 and 13, 14.
    for (int i = 0; i < 5; ++i) cells.push_back(sized(g, {10.0f + static_cast<float>(i), 8}));
    // Columns are as wide as their widest cell: (13, 14, 12).
    EXPECT_EQ(g->get_combined_minimum_size(), glm::vec2(13 + 14 + 12 + 4, 8 + 8 + 3));
    // The fifth cell is in the second column of the second row: x = 13 + 2 and y = 8 + 3.
    EXPECT_EQ(cells[4]->position(), glm::vec2(15, 11));
    g->set_columns(2);
    // With two columns the cells fall into 10, 12, 14 and 11, 13, which makes the widths 14 and 13
    // and needs three rows.
    EXPECT_EQ(g->get_combined_minimum_size(), glm::vec2(14 + 13 + 2, 3 * 8 + 2 * 3));
    EXPECT_EQ(cells[2]->position(), glm::vec2(0, 11));
    g->set_size({0, 0});  // shrinks to the new minimum
    g->set_layout_direction(LayoutDirection::RTL);
    // The first column now touches the right edge. It is compared by its right side, since the
    // grid's width is taken from the grid itself.
    EXPECT_FLOAT_EQ(cells[0]->position().x + cells[0]->size().x, g->size().x);
    EXPECT_FLOAT_EQ(cells[1]->position().x, 0);
    // A column count below one is raised to one.
    g->set_columns(0);
    EXPECT_EQ(g->columns(), 1);
}

TEST_F(UiTest, FlowWrapsLinesWithGapsFromTheReadingStart) {
    auto* f = add<FlowContainer>(vp);
    f->add_constant_override("h_separation", 10);
    f->add_constant_override("v_separation", 6);
    std::vector<Control*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(sized(f, {40, 20}));
    // Two children take 40 + 10 + 40 = 90 of the 100, and a third would need 140, so the five
    // children wrap into lines of two, two and one.
    f->set_size({100, 10});
    EXPECT_EQ(kids[1]->position(), glm::vec2(50, 0));
    EXPECT_EQ(kids[2]->position(), glm::vec2(0, 26));
    EXPECT_EQ(kids[4]->position(), glm::vec2(0, 52));
    // The minimum height follows from the width given: three lines of 20 and two gaps of 6 make
    // 72. That is also why a height of 0 below comes out as 72.
    EXPECT_FLOAT_EQ(f->get_combined_minimum_size().y, 72);
    f->set_size({100, 0});
    EXPECT_FLOAT_EQ(f->size().y, 72);
    f->set_layout_direction(LayoutDirection::RTL);
    // Lines fill from the right: 100 - 40 = 60 for the first child, then 60 - 10 - 40 = 10.
    EXPECT_EQ(kids[0]->position(), glm::vec2(60, 0));
    EXPECT_EQ(kids[1]->position(), glm::vec2(10, 0));
}

TEST_F(UiTest, AnchorsAndOffsetsFollowTheParentAndMinimumSizesHold) {
    auto* corner = add<Control>(vp);
    // With all anchors at 1 the offsets count from the parent's bottom right corner. In 400 by 300
    // the left edge is 400 - 110 = 290 and the top 300 - 60 = 240.
    corner->set_anchors(1, 1, 1, 1);
    corner->set_offset(SIDE_LEFT, -110);
    corner->set_offset(SIDE_TOP, -60);
    corner->set_offset(SIDE_RIGHT, -10);
    corner->set_offset(SIDE_BOTTOM, -10);
    auto* full = add<Control>(vp);
    full->set_full_rect();
    auto* half = add<Control>(full);
    // The order is left, top, right, bottom: this is the right half of the width and the upper
    // half of the height.
    half->set_anchors(0.5f, 0, 1, 0.5f);
    EXPECT_EQ(corner->rect(), Rect2(290, 240, 100, 50));
    EXPECT_EQ(half->rect(), Rect2(200, 0, 200, 150));
    vp->set_size({800, 600});
    EXPECT_EQ(corner->rect(), Rect2(690, 540, 100, 50));
    EXPECT_EQ(full->size(), glm::vec2(800, 600));
    EXPECT_EQ(half->rect(), Rect2(400, 0, 400, 300));
    // A minimised window: everything collapses to zero without failing.
    vp->set_size({0, 0});
    EXPECT_EQ(full->size(), glm::vec2(0, 0));
    // Both anchors of an axis lie on the same edge, so the size comes from the offsets alone and
    // stays 100 by 50 however small the parent gets.
    EXPECT_EQ(corner->size(), glm::vec2(100, 50));

    auto* m = add<Control>(vp);
    m->set_custom_minimum_size({50, 40});
    // A size below the minimum is raised to it, on both axes.
    m->set_size({10, 10});
    EXPECT_EQ(m->size(), glm::vec2(50, 40));
    int resized = 0;
    // Connected after the first sizes are set, so the count covers only the growth below, which
    // must be reported exactly once.
    m->resized.connect([&] { ++resized; });
    m->set_custom_minimum_size({70, 40});  // a larger minimum grows the control
    EXPECT_EQ(m->size(), glm::vec2(70, 40));
    EXPECT_EQ(resized, 1);
}

TEST_F(UiTest, MarginPanelAndCenterInsetTheirChildren) {
    auto* margin = add<MarginContainer>(vp);
    // The order is left, top, right, bottom, which leaves 100 - 4 - 8 = 88 by 100 - 6 - 10 = 84
    // for the child.
    margin->set_margins(4, 6, 8, 10);
    Control* a = sized(margin, {20, 20});
    margin->set_size({100, 100});
    EXPECT_EQ(a->rect(), Rect2(4, 6, 88, 84));
    // Margins stay as given in RTL.
    margin->set_layout_direction(LayoutDirection::RTL);
    EXPECT_EQ(a->rect(), Rect2(4, 6, 88, 84));

    auto* panel = add<PanelContainer>(vp);
    auto sb = std::make_shared<StyleBoxFlat>();
    sb->content_margin = {3, 5, 7, 9};
    panel->add_stylebox_override("panel", sb);
    Control* b = sized(panel, {10, 10});
    // The style box's content margins add to the child's minimum: 10 + 3 + 7 = 20 and 10 + 5 + 9 =
    // 24.
    EXPECT_EQ(panel->get_combined_minimum_size(), glm::vec2(20, 24));
    panel->set_size({50, 50});
    EXPECT_EQ(b->rect(), Rect2(3, 5, 40, 36));

    auto* center = add<CenterContainer>(vp);
    Control* c = sized(center, {10, 20});
    center->set_size({50, 50});
    // The child keeps its minimum size even though its flags say fill, and the free space is
    // halved: (50 - 10) / 2 = 20 and (50 - 20) / 2 = 15.
    EXPECT_EQ(c->rect(), Rect2(20, 15, 10, 20));
}

TEST_F(UiTest, ScrollOffsetsClampAndStartAtTheRightInRtl) {
    auto* sc = add<ScrollContainer>(vp);
    sc->set_modes(ScrollMode::Auto, ScrollMode::Disabled);
    Control* content = sized(sc, {1000, 50});
    sc->set_size({300, 100});
    EXPECT_EQ(content->size(), glm::vec2(1000, 100));  // vertical disabled: squeezed to the view
    // The range is content minus view: 1000 - 300 = 700 across, and nothing down, as the content
    // is exactly as high as the view. Offsets beyond it are clamped, so 5000 ends at 700 and a
    // vertical 30 at 0.
    EXPECT_EQ(sc->max_scroll(), glm::vec2(700, 0));
    EXPECT_TRUE(sc->h_bar_visible());
    EXPECT_FLOAT_EQ(content->position().x, 0);
    sc->set_scroll_horizontal(5000);
    EXPECT_FLOAT_EQ(sc->scroll_horizontal(), 700);
    EXPECT_FLOAT_EQ(content->position().x, -700);
    sc->set_scroll_vertical(30);
    EXPECT_FLOAT_EQ(sc->scroll_vertical(), 0);

    sc->set_layout_direction(LayoutDirection::RTL);
    sc->set_scroll_horizontal(0);
    EXPECT_FLOAT_EQ(content->position().x, -700);  // offset 0 shows the right end
    // In RTL the offset counts from the right end, so a larger one moves the content right, from
    // -700 to -600.
    sc->set_scroll_horizontal(100);
    EXPECT_FLOAT_EQ(content->position().x, -600);

    // Content narrower than the view fills its width; never-shown bars still scroll.
    auto* list = add<ScrollContainer>(vp);
    list->set_modes(ScrollMode::Disabled, ScrollMode::NeverShow);
    Control* rows = sized(list, {100, 500});
    list->set_size({240, 200});
    EXPECT_EQ(rows->size(), glm::vec2(240, 500));
    EXPECT_FALSE(list->v_bar_visible());
    list->set_scroll_vertical(120);
    EXPECT_FLOAT_EQ(rows->position().y, -120);
    // On an axis that can't scroll, the container must ask for its content's minimum, or the
    // content would be cut off. On the scrolling axis it asks for nothing.
    EXPECT_FLOAT_EQ(list->get_combined_minimum_size().x, 100);
    EXPECT_FLOAT_EQ(list->get_combined_minimum_size().y, 0);
}

TEST_F(UiTest, LabelsMeasureWrapAndLimitLines) {
    auto* l = add<Label>(vp, "ZARMOUK");
    const glm::vec2 m = l->get_combined_minimum_size();
    // The label rounds the measured width up to whole pixels. With no override the font size is
    // 16.
    EXPECT_FLOAT_EQ(m.x, std::ceil(zk::engine::test::ui_test_font()->measure("ZARMOUK", 16).x));
    EXPECT_GT(m.y, 16);
    l->add_font_size_override("font_size", 32);
    // Both widths are rounded up on their own, so twice the small one may differ slightly from the
    // large one.
    EXPECT_NEAR(l->get_combined_minimum_size().x, 2 * m.x, 2.0f);

    // Wrapped in a column: the label takes the column's width and the column grows downwards.
    auto* col = add<VBoxContainer>(vp);
    auto* w = add<Label>(col, "همه‌ی گردان‌ها به سمت میدان اصلی شهر حرکت می‌کنند");
    w->set_autowrap(TextWrap::WordSmart);
    w->set_custom_minimum_size({10, 0});
    col->set_size({120, 10});
    EXPECT_FLOAT_EQ(w->size().x, 120);
    EXPECT_GT(w->line_count(), 2);
    EXPECT_FLOAT_EQ(col->size().y, w->size().y);
    EXPECT_GE(w->size().y, w->layout().height() - 1);
    // Persian text starts at the right edge of the label.
    const TextLine& first = w->layout().lines()[0];
    // TextAlign::Left means the reading start, so in a Persian line the left over space comes
    // first and the line ends at 120. The line is borrowed from the layout and is read before the
    // limits below change it.
    EXPECT_NEAR(w->layout().line_x(first, 120, TextAlign::Left) + first.width, 120, 0.01);

    w->set_max_lines_visible(2);
    w->set_overrun(TextOverrun::Ellipsis);
    EXPECT_EQ(w->line_count(), 2);
    EXPECT_TRUE(w->layout().truncated());

    // An ellipsis label asks for no width and cuts to what it gets.
    auto* cut = add<Label>(vp, "A rather long English caption");
    cut->set_overrun(TextOverrun::Ellipsis);
    EXPECT_FLOAT_EQ(cut->get_combined_minimum_size().x, 0);
    cut->set_size({60, 20});
    EXPECT_TRUE(cut->layout().truncated());
    EXPECT_LE(cut->layout().width(), 60);

    l->set_visible_ratio(0.5f);
    // Half of the seven letters is 3.5, rounded down to 3. The full ratio gives -1, which stands
    // for no limit, not for a count.
    EXPECT_EQ(l->visible_characters(), 3);
    l->set_visible_ratio(1.0f);
    EXPECT_EQ(l->visible_characters(), -1);
}

TEST_F(UiTest, RichLabelReadsColourAndSizeTagsOnly) {
    auto* r = add<RichLabel>(vp, "[color=#2ed3b0][font_size=18]۳[/font_size][/color] از ۱۴");
    // One span for the tagged digit and one for the plain rest, whose leading space belongs to the
    // text.
    ASSERT_EQ(r->spans().size(), 2u);
    EXPECT_EQ(r->spans()[0].text, "۳");
    EXPECT_TRUE(r->spans()[0].has_color);
    EXPECT_NEAR(r->spans()[0].color.g, 0xd3 / 255.0f, 1e-5);
    EXPECT_FLOAT_EQ(r->spans()[0].size, 18);
    EXPECT_FALSE(r->spans()[1].has_color);
    EXPECT_EQ(r->plain_text(), "۳ از ۱۴");
    EXPECT_GT(r->get_combined_minimum_size().x, 20);
    // A space at the end of a span still separates it from the next one.
    r->set_markup("Squads: [color=#2ed3b0]3[/color]");
    auto* plain = add<Label>(vp, "Squads: 3");
    // Compared with a plain label of the same text: if the space before the tag were dropped, the
    // rich one would be narrower by more than the pixel allowed.
    EXPECT_NEAR(r->get_combined_minimum_size().x, plain->get_combined_minimum_size().x, 1.0f);
    r->set_markup("[b]x[/b] [color=zz]y[/color]");
    EXPECT_EQ(r->plain_text(), "[b]x[/b] y");  // unknown tags stay text; a bad colour is white
    EXPECT_EQ(r->spans().back().color, glm::vec4(1.0f));
}

TEST_F(UiTest, TextureRectStretchModesAndZeroSizes) {
    Image img(200, 100);
    auto tex = Texture::from_image(img);
    auto* t = add<TextureRect>(vp);
    t->set_texture(tex);
    EXPECT_EQ(t->get_combined_minimum_size(), glm::vec2(200, 100));
    // Without this the texture's 200 by 100 would be the minimum, and the size of 100 by 100 set
    // next would not hold.
    t->set_ignore_texture_size(true);
    t->set_size({100, 100});
    Rect2 dst, src;
    t->set_stretch(StretchMode::KeepAspectCentered);
    t->placement(dst, src);
    // The width limits the scale to one half, giving 100 by 50, and the 50 rows left over are
    // split above and below.
    EXPECT_EQ(dst, Rect2(0, 25, 100, 50));
    t->set_stretch(StretchMode::KeepAspectCovered);
    t->placement(dst, src);
    EXPECT_EQ(dst, Rect2(0, 0, 100, 100));
    // To cover the square the scale must be 1, from the height. The texture is then 100 too wide,
    // so 50 pixels are cut from both sides through the source rectangle.
    EXPECT_EQ(src, Rect2(50, 0, 100, 100));
    t->set_stretch(StretchMode::KeepCentered);
    t->placement(dst, src);
    // Unscaled and centred, the texture sticks out of the control: (100 - 200) / 2 = -50.
    EXPECT_EQ(dst, Rect2(-50, 0, 200, 100));
    // Not laid out yet: nothing to place, no division by zero.
    t->set_size({0, 0});
    t->set_stretch(StretchMode::KeepAspectCovered);
    t->placement(dst, src);
    EXPECT_FALSE(dst.has_area());
    EXPECT_TRUE(std::isfinite(src.pos.x) && std::isfinite(src.size.x));
}
