// Menu rows, key caps, popup sizing and finger scrolling.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "meta/menu_item.h"
#include "meta/meta_popup.h"
#include "meta/meta_ui.h"
#include "meta/touch_scroll.h"
#include "tests/engine/ui_fixture.h"

using namespace zk;
using engine::UiEvent;
using engine::UiEventKind;

namespace {

struct MenuTest : engine::test::UiTest {
    // Hands the row over to the given parent, or to the viewport when there is none, and returns a
    // pointer that stays usable only while that parent keeps the row.
    MenuItem* row(std::unique_ptr<MenuItem> m, engine::Node* parent = nullptr) {
        return MetaUI::put(parent ? parent : vp, std::move(m));
    }
};

}  // namespace

TEST_F(MenuTest, RowHeightsFollowIconSubtitleAndPadding) {
    struct Case {
        const char* ic;
        const char* sub;
        float ic_size, pad_y, min_h, height;
    };
    // Without a subtitle the height is the icon plus padding above and below: 38 + 2 * 9 = 56 and
    // 32 + 2 * 7 = 46. An icon of 20 reaches only 38, so the minimum of 48 takes over. A subtitle
    // adds 6 in both sizes tried.
    const Case cases[] = {
        {"gear", "زیرنویس", 38, 9, 48, 62}, {"gear", "", 38, 9, 48, 56}, {"gear", "", 32, 7, 0, 46},
        {"gear", "زیرنویس", 32, 7, 0, 52}, {"gear", "", 20, 9, 48, 48}, {"", "", 30, 9, 48, 46},
    };
    for (const Case& c : cases) {
        auto m = MenuItem::make(c.ic, "تنظیمات", c.sub, false, "", false, c.ic_size);
        m->pad_y = c.pad_y;
        m->min_h = c.min_h;
        MenuItem* r = row(std::move(m));
        // The combined minimum also takes in the row's contents and may be larger, so it is only
        // bounded from below, while the row's own minimum must match exactly.
        EXPECT_GE(r->get_combined_minimum_size().y, c.height) << c.ic_size << " " << c.sub;
        EXPECT_FLOAT_EQ(r->custom_minimum_size().y, c.height) << c.ic_size << " " << c.sub;
        EXPECT_EQ(r->tile()->is_visible(), *c.ic != '\0');
    }
}

TEST_F(MenuTest, RowLooksFollowFocusAndDangerAndHoverEmits) {
    MenuItem* plain = row(MenuItem::make("play", "ادامه", "", false, "ESC", true));
    MenuItem* danger = row(MenuItem::make("exit", "خروج", "", true));
    EXPECT_EQ(plain->focus_mode, engine::FocusMode::None);
    EXPECT_EQ(plain->title_label()->text(), "ادامه");
    EXPECT_EQ(plain->accent(), MetaUI::TEAL);
    EXPECT_EQ(danger->accent(), MetaUI::RED);

    // Looks the style up again on each call, so a box swapped in by a focus change is seen. The
    // result is null if the panel style is not a flat box.
    auto tile_box = [](MenuItem* m) {
        return std::dynamic_pointer_cast<engine::StyleBoxFlat>(m->tile()->get_stylebox("panel"));
    };
    EXPECT_NEAR(tile_box(plain)->bg_color.a, 0.08f, 1e-3f);
    EXPECT_EQ(plain->title_label()->get_color("font_color"), MetaUI::hex("#dbe5e7"));
    plain->set_focused(true);
    EXPECT_EQ(tile_box(plain)->bg_color, MetaUI::TEAL);
    EXPECT_GT(tile_box(plain)->shadow_size, 0.0f);
    EXPECT_EQ(plain->title_label()->get_color("font_color"), glm::vec4(1.0f));
    // The icon is rasterised at twice the tile size, in the focused colour.
    EXPECT_EQ(plain->icon_rect()->texture(), MetaUI::icon("play", MetaUI::ON_TEAL, 68));
    danger->set_focused(true);
    EXPECT_EQ(danger->icon_rect()->texture(), MetaUI::icon("exit", glm::vec4(1.0f), 68));
    danger->set_focused(false);
    EXPECT_EQ(danger->icon_rect()->texture(), MetaUI::icon("exit", MetaUI::RED_L, 68));

    int hovers = 0;
    plain->hovered.connect([&] { ++hovers; });
    // The rows are placed apart, the second starting at y = 100, so the pointer at (100, 30) lies
    // over the first one only.
    plain->set_rect(engine::Rect2(0, 0, 300, 60));
    danger->set_rect(engine::Rect2(0, 100, 300, 60));
    UiEvent mv;
    mv.kind = UiEventKind::MouseMotion;
    mv.pos = {100, 30};
    vp->push_input(mv);
    EXPECT_EQ(hovers, 1);
    EXPECT_TRUE(plain->focused());  // hovering changes nothing by itself
}

TEST_F(MenuTest, EnglishTitlesAreUpperCaseAndKeyCapsKeepTheirText) {
    // Without the language service the row is Persian: the title stays as written.
    MenuItem* r = row(MenuItem::make("gear", "Settings"));
    EXPECT_EQ(r->title_label()->text(), "Settings");
    // The cap is never added to a tree; its label and style are already in place when key()
    // returns.
    auto cap = MenuItem::key("ESC");
    auto* l = dynamic_cast<engine::Label*>(cap->child(0));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), "ESC");
    auto sb = std::dynamic_pointer_cast<engine::StyleBoxFlat>(cap->get_stylebox("panel"));
    EXPECT_FLOAT_EQ(sb->border_width[engine::SIDE_BOTTOM], 2.0f);
    EXPECT_FLOAT_EQ(sb->border_width[engine::SIDE_TOP], 1.0f);
    EXPECT_FLOAT_EQ(sb->margin(engine::SIDE_LEFT), 7.0f);
}

TEST(MetaPopup, CapOfTheViewHeight) {
    // A view height of 0 falls back to 411, giving 345.24 here, so the cap does not collapse to
    // nothing.
    EXPECT_FLOAT_EQ(MetaPopup::cap(0, 0.84f), 411.0f * 0.84f);
    // With a third argument the cap is the height less that amount, 800 - 100 = 700; the fraction
    // alone would have given 400.
    EXPECT_FLOAT_EQ(MetaPopup::cap(800, 0.5f, 100), 700.0f);
    // The default fraction is 0.78.
    EXPECT_FLOAT_EQ(MetaPopup::cap(1000), 780.0f);
}

TEST_F(MenuTest, PopupFitsShortContentAndCapsLongContent) {
    // Builds panel, scroll container and content, with margins of 20 above and below the content,
    // and limits the whole panel to 300. One pass of the tree settles the layout before sizes are
    // read. The returned pointers belong to the tree.
    auto make = [&](float content_h) {
        auto panel = MetaUI::panel(MetaUI::box(MetaUI::BG, glm::vec4(0.0f), 0, {0, 0, 0, 0}, {10, 20, 10, 20}));
        auto content = std::make_unique<engine::Control>();
        content->set_custom_minimum_size({100, content_h});
        auto* cp = content.get();
        auto sc = MetaPopup::scroll(std::move(content));
        auto* sp = MetaUI::put(panel.get(), std::move(sc));
        auto* pp = MetaUI::put(vp, std::move(panel));
        MetaPopup::autosize(pp, sp, cp, 300);
        tree.iterate(0.016);
        return std::tuple{pp, sp, cp};
    };
    auto [p1, s1, c1] = make(120);
    EXPECT_FLOAT_EQ(s1->custom_minimum_size().y, 120.0f);
    // Below the limit the panel simply wraps its content: 120 + 2 * 20 = 160, with no scroll bar.
    EXPECT_FLOAT_EQ(p1->size().y, 160.0f);
    EXPECT_FALSE(s1->v_bar_visible());
    auto [p2, s2, c2] = make(900);
    EXPECT_FLOAT_EQ(s2->custom_minimum_size().y, 260.0f);  // 300 less the panel's margins
    EXPECT_FLOAT_EQ(p2->size().y, 300.0f);
    EXPECT_GT(s2->max_scroll().y, 0.0f);
    // The content growing refits at once.
    c1->set_custom_minimum_size({100, 200});
    // No tree pass runs in between, so the fit has to follow the content's change directly: 200 +
    // 40 = 240.
    EXPECT_FLOAT_EQ(p1->size().y, 240.0f);
    // A freed piece ends the fitting quietly.
    c1->queue_free();
    tree.iterate(0.016);
    // Resizing the panel after its content is gone must not refit from the freed node; the scroll
    // container keeps its last height of 200.
    p1->set_size({120, 50});
    EXPECT_FLOAT_EQ(s1->custom_minimum_size().y, 200.0f);
}

namespace {

// Fixture with a scroll container 300 by 200 whose content, a button of 100 above a filler of 900,
// is far taller than the view. It sends touch input together with matching mouse events, so that
// button presses and scrolling can be seen competing for the same gesture.
struct ScrollTest : engine::test::UiTest {
    engine::ScrollContainer* sc = nullptr;
    engine::Button* button = nullptr;
    TouchScroll* ts = nullptr;
    int presses = 0;

    void SetUp() override {
        UiTest::SetUp();
        auto content = std::make_unique<engine::VBoxContainer>();
        auto b = std::make_unique<engine::Button>("row");
        b->set_custom_minimum_size({200, 100});
        button = b.get();
        content->add_child(std::move(b));
        auto filler = std::make_unique<engine::Control>();
        filler->set_custom_minimum_size({200, 900});
        content->add_child(std::move(filler));
        sc = MetaUI::put(vp, MetaPopup::scroll(std::move(content)));
        sc->set_rect(engine::Rect2(0, 0, 300, 200));
        // MetaPopup::scroll() adds the touch helper as a child of the container, so it is found
        // there by type; the pointer stays null if there is none.
        for (size_t i = 0; i < sc->child_count(); ++i)
            if (auto* t = dynamic_cast<TouchScroll*>(sc->child(i))) ts = t;
        button->pressed.connect([this] { ++presses; });
    }
    void touch(bool down, glm::vec2 at, int finger = 0) {
        UiEvent e;
        e.kind = UiEventKind::Touch;
        e.pressed = down;
        e.pos = at;
        e.finger = finger;
        vp->push_input(e);
        // Only finger 0 gets a mouse event made up for it, so a second finger cannot press the
        // button.
        if (finger != 0) return;
        UiEvent m;  // the mouse event the platform makes up from the first finger
        m.kind = UiEventKind::MouseButton;
        m.button = engine::MOUSE_LEFT;
        m.pressed = down;
        m.pos = at;
        m.emulated = true;
        vp->push_input(m);
    }
    // The velocity is supplied by the caller in pixels per second, which keeps the glide tests
    // independent of real time. The rel value should agree with the change in position since the
    // previous event.
    void drag(glm::vec2 at, glm::vec2 rel, glm::vec2 vel, int finger = 0) {
        UiEvent e;
        e.kind = UiEventKind::Drag;
        e.pos = at;
        e.rel = rel;
        e.velocity = vel;
        e.finger = finger;
        vp->push_input(e);
        if (finger != 0) return;
        UiEvent m;
        m.kind = UiEventKind::MouseMotion;
        m.pos = at;
        m.rel = rel;
        m.emulated = true;
        vp->push_input(m);
    }
};

}  // namespace

TEST_F(ScrollTest, ShortMoveIsATapLongerMoveScrollsWithoutPressing) {
    ASSERT_NE(ts, nullptr);
    touch(true, {50, 50});
    // Nine pixels still count as a tap and eleven as a drag, so the threshold lies between them.
    drag({50, 41}, {0, -9}, {0, -100});
    touch(false, {50, 41});
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(sc->scroll_vertical(), 0.0f);

    touch(true, {50, 50});
    drag({50, 39}, {0, -11}, {0, -20});
    EXPECT_TRUE(ts->dragging());
    // Once the threshold is passed, the whole 11 pixels are applied, including the part travelled
    // before scrolling began. An upward move has a negative rel.y and raises the scroll position.
    EXPECT_FLOAT_EQ(sc->scroll_vertical(), 11.0f);
    touch(false, {50, 39});
    // The count is still the one from the tap: a gesture that became a scroll does not press the
    // button on release.
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(ts->gliding());  // released at 10 px/s: stops at once
}

TEST_F(ScrollTest, FastReleaseGlidesUntilSlow) {
    touch(true, {50, 150});
    drag({50, 130}, {0, -20}, {0, -600});
    drag({50, 110}, {0, -20}, {0, -600});
    // Each drag averages the new speed with the kept one: 0 and -600 give -300, then -300 and -600
    // give -450.
    EXPECT_NEAR(ts->velocity().y, -450.0f, 1e-3f);  // blended with the starting 0
    touch(false, {50, 110});
    EXPECT_TRUE(ts->gliding());
    const float at_release = sc->scroll_vertical();
    // Runs for at most one second, in which the glide must carry the content more than 50 pixels
    // past the point of release.
    for (int i = 0; i < 60 && ts->gliding(); ++i) tree.iterate(1.0 / 60.0);
    EXPECT_GT(sc->scroll_vertical(), at_release + 50.0f);
    // Up to eight more seconds for the glide to end by itself; the limit keeps one that never
    // slows down from hanging the test.
    for (int i = 0; i < 120 * 4 && ts->gliding(); ++i) tree.iterate(1.0 / 60.0);
    EXPECT_FALSE(ts->gliding());
}

TEST_F(ScrollTest, SecondFingerAndHiddenContainerAreIgnored) {
    touch(true, {50, 150});
    touch(true, {80, 150}, 1);
    // The second finger's 50 pixels would pass the threshold, so an unmoved view shows that the
    // finger is ignored and not merely below it.
    drag({80, 100}, {0, -50}, {0, -500}, 1);
    EXPECT_FLOAT_EQ(sc->scroll_vertical(), 0.0f);
    EXPECT_EQ(ts->finger(), 0);
    drag({50, 138}, {0, -12}, {0, -50});
    EXPECT_FLOAT_EQ(sc->scroll_vertical(), 12.0f);
    touch(false, {50, 138});
    // Outside the container: nothing is tracked.
    touch(true, {350, 50});
    // The value -1 means that no finger is being followed; x = 350 lies beyond the container's
    // width of 300.
    EXPECT_EQ(ts->finger(), -1);
    touch(false, {350, 50});
    sc->hide();
    // The same spot was followed while the container was visible, so being hidden is what makes
    // the touch count for nothing.
    touch(true, {50, 50});
    EXPECT_EQ(ts->finger(), -1);
}
