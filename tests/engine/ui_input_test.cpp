// Input dispatch, focus, buttons, sliders, hover and UI tweens, without GL.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/canvas_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui_fixture.h"

using namespace zk::engine;
using zk::engine::test::UiTest;

namespace {

// Sends one half of a click. A full click takes two calls, and tests act between them to check the
// held state.
UiEvent mouse(bool pressed, glm::vec2 p, int button = MOUSE_LEFT) {
    UiEvent e;
    e.kind = UiEventKind::MouseButton;
    e.pressed = pressed;
    e.pos = p;
    e.button = button;
    return e;
}

UiEvent motion(glm::vec2 p, glm::vec2 rel = {1, 0}) {
    UiEvent e;
    e.kind = UiEventKind::MouseMotion;
    e.pos = p;
    e.rel = rel;
    return e;
}

// Builds key presses only; no test here sends a key release.
UiEvent key(int k, bool shift = false) {
    UiEvent e;
    e.kind = UiEventKind::Key;
    e.key = k;
    e.pressed = true;
    e.shift = shift;
    return e;
}

// A control that records the events it gets and may consume them.
struct Probe : Control {
    // Borrowed from the test body. The log dies before the fixture's tree and its probes, so no
    // event may reach a probe once the body has ended.
    std::vector<std::string>* log = nullptr;
    bool consume = false;
    Probe(std::vector<std::string>* l, std::string n, Rect2 r, MouseFilter f) : Control(std::move(n)) {
        log = l;
        mouse_filter = f;
        set_rect(r);
    }
    // Logs before consuming, so a probe that ends the chain still shows up as its last entry.
    void _gui_input(UiEvent& e) override {
        log->push_back(name());
        if (consume) e.handled = true;
    }
};

}  // namespace

TEST_F(UiTest, DispatchRunsEarlyThenTopmostControlsThenUnhandledAndStopsWhenHandled) {
    std::vector<std::string> log;
    // Layer 50 is added first but lies over layer 10; within a layer later siblings are on top.
    auto* top = add<CanvasLayer>(vp, 50);
    auto* low = add<CanvasLayer>(vp, 10);
    auto* a = low->emplace_child<Probe>(&log, "a", Rect2(0, 0, 200, 200), MouseFilter::Stop);
    // Children are placed relative to their parent, but a and pass both start at the origin, so
    // the numbers here are viewport coordinates too.
    auto* pass = a->emplace_child<Probe>(&log, "pass", Rect2(0, 0, 100, 100), MouseFilter::Pass);
    auto* ghost = pass->emplace_child<Probe>(&log, "ghost", Rect2(0, 0, 50, 50), MouseFilter::Ignore);
    low->emplace_child<Probe>(&log, "b", Rect2(150, 150, 100, 100), MouseFilter::Stop);
    top->emplace_child<Probe>(&log, "over", Rect2(180, 180, 50, 50), MouseFilter::Stop);
    (void)ghost;
    // Registered without an owner, so this handler and the unhandled one below still run after a
    // is removed at the end of the test.
    vp->add_early_input(nullptr, [&](UiEvent&) { log.push_back("early"); });
    vp->add_unhandled_input(nullptr, [&](UiEvent&) { log.push_back("unhandled"); });

    struct Case {
        glm::vec2 at;
        std::vector<std::string> want;
    };
    for (const Case& c : {
             Case{{10, 10}, {"early", "pass", "a"}},      // ignore is transparent, pass goes on up, stop ends
             Case{{190, 190}, {"early", "over"}},         // the higher layer wins
             Case{{160, 160}, {"early", "b"}},            // the later sibling is on top
             Case{{390, 290}, {"early", "unhandled"}},    // nothing there
         }) {
        log.clear();
        vp->push_input(mouse(true, c.at));
        vp->push_input(mouse(false, c.at));
        // The release logs entries of its own behind those of the press. At (10, 10) the press
        // gives early, pass, a, and the cut to three entries leaves just these for the comparison.
        log.resize(std::min(log.size(), c.want.size()));
        EXPECT_EQ(log, c.want) << c.at.x;
    }

    // A consuming control ends the chain before its parent; an early consumer ends everything.
    pass->consume = true;
    log.clear();
    vp->push_input(mouse(true, {10, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"early", "pass"}));
    bool early_consumes = true;
    // Early handlers run in the order they were added: the logging one still writes its entry
    // before this one consumes the event. Owner a decides how long the handler lives.
    vp->add_early_input(a, [&](UiEvent& e) { e.handled = early_consumes; });
    log.clear();
    vp->push_input(mouse(true, {10, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"early"}));
    // Handlers end with their owner.
    a->get_parent()->remove_child(a);
    log.clear();
    // No control lies at (390, 290), so the event gets as far as the unhandled handler only if the
    // consuming early handler went away with a.
    vp->push_input(mouse(true, {390, 290}));
    EXPECT_EQ(log, (std::vector<std::string>{"early", "unhandled"}));
}

TEST_F(UiTest, ButtonsFireOnReleaseInsideAndCancelWhenTheReleaseIsConsumed) {
    auto* b = add<Button>(vp, "ok");
    b->set_rect(Rect2(10, 10, 100, 40));
    int fired = 0, global = 0;
    b->pressed.connect([&] { ++fired; });
    // The signal is shared by all buttons, so the handler has to compare the sender to count just
    // this one.
    Button::any_pressed().connect(*b, [&](Button* which) { global += which == b ? 1 : 0; });

    vp->push_input(mouse(true, {20, 20}));
    EXPECT_TRUE(b->is_pressing());
    // The release is at another point than the press, yet inside the button, which spans 10 to 110
    // across and 10 to 50 down. The click needs both ends inside, not the same spot.
    vp->push_input(mouse(false, {30, 25}));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(global, 1);

    // Released outside: no click.
    vp->push_input(mouse(true, {20, 20}));
    vp->push_input(motion({300, 200}));
    // The button holds the mouse from press to release, so it still draws as pressed with the
    // pointer far outside.
    EXPECT_EQ(b->draw_state(), "pressed");
    vp->push_input(mouse(false, {300, 200}));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(b->is_pressing());

    // A drag handler consumes the release before the interface: the press is cancelled.
    bool dragging = false;
    // Consumes releases only, and only while dragging is set. The flag is raised after the press,
    // so the button sees the press and never gets the matching release.
    vp->add_early_input(b, [&](UiEvent& e) {
        if (dragging && e.kind == UiEventKind::MouseButton && !e.pressed) e.handled = true;
    });
    vp->push_input(mouse(true, {20, 20}));
    dragging = true;
    vp->push_input(mouse(false, {20, 20}));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(b->is_pressing());
    // The viewport must drop the mouse focus even though the release never reached the button;
    // otherwise later mouse events would still go to it.
    EXPECT_EQ(vp->mouse_focus(), nullptr);
    // The handler stays registered for as long as b lives, so the flag must go down or the clicks
    // below would be consumed too.
    dragging = false;

    // Disabled buttons swallow clicks without firing; focused ones fire on Enter and Space.
    b->set_disabled(true);
    vp->push_input(mouse(true, {20, 20}));
    vp->push_input(mouse(false, {20, 20}));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(b->draw_state(), "disabled");
    b->set_disabled(false);
    b->grab_focus();
    vp->push_input(key(KEY_ENTER));
    vp->push_input(key(KEY_SPACE));
    // One click from the start plus one each for Enter and Space.
    EXPECT_EQ(fired, 3);

    // Window pixels on a HiDPI screen land at the viewport's coordinates.
    InputEvent px;
    px.kind = InputKind::MouseButton;
    px.button = BUTTON_LEFT;
    px.pos = {210, 90};  // (105, 45) in the viewport: inside only when scaled
    px.pressed = true;
    // A window of 800 by 600 over a viewport of 400 by 300 halves each coordinate: (210, 90)
    // becomes (105, 45). Unscaled, x = 210 would lie right of the button's edge at 110.
    vp->push_input_pixels(px, {800, 600});
    px.pressed = false;
    vp->push_input_pixels(px, {800, 600});
    EXPECT_EQ(fired, 4);

    // Hover states follow the pointer.
    vp->push_input(motion({50, 30}));
    EXPECT_EQ(b->draw_state(), "hover");
    vp->push_input(motion({350, 250}));
    EXPECT_EQ(b->draw_state(), "normal");

    // A press whose handler frees the button and its screen at once ends the event there, by
    // mouse and by key, and the click is still announced.
    for (const bool by_key : {false, true}) {
        auto* screen = add<Control>(vp);
        screen->set_rect(Rect2(0, 0, 400, 300));
        // The screen lets the mouse through to what lies under it, so a dispatch that went on
        // after the button would next visit a control that has just been removed.
        screen->mouse_filter = MouseFilter::Pass;
        auto* rebuild = add<Button>(screen, "rebuild");
        rebuild->set_rect(Rect2(200, 200, 80, 40));
        rebuild->focus_mode = FocusMode::All;
        // Removing the screen takes down the button while its own signal is still being emitted,
        // so the button's code after the emission may not rely on the button or its parents.
        rebuild->pressed.connect([this, screen] { vp->remove_child(screen); });
        int announced = 0;
        auto c = Button::any_pressed().connect([&](Button*) { ++announced; });
        if (by_key) {
            rebuild->grab_focus();
            vp->push_input(key(KEY_ENTER));
        } else {
            vp->push_input(mouse(true, {210, 210}));
            vp->push_input(mouse(false, {210, 210}));
        }
        // The lambda refers to a counter that ends with this pass of the loop, while the signal
        // lives on. Without the disconnect a later press would write to a dead variable.
        c.disconnect();
        EXPECT_EQ(announced, 1) << by_key;
        EXPECT_EQ(vp->focus_owner(), nullptr);
        // The first button ends at (110, 50), so with the screen gone nothing is left at this
        // point.
        EXPECT_EQ(vp->hit_test({210, 210}), nullptr);
    }
}

TEST_F(UiTest, FocusMovesInTreeOrderSkippingHiddenAndUnfocusableControls) {
    auto* col = add<VBoxContainer>(vp);
    auto* b1 = add<Button>(col, "1");
    auto* b2 = add<Button>(col, "2");
    auto* off = add<Button>(col, "x");
    off->focus_mode = FocusMode::None;
    auto* b3 = add<Button>(col, "3");
    auto* gone = add<Button>(col, "4");
    gone->hide();
    std::vector<std::string> order;
    // The loop variable b is captured by value, since a reference to it would dangle after the
    // loop; order outlives the presses that fill it.
    for (Button* b : {b1, b2, b3}) b->focus_entered.connect([&order, b] { order.push_back(b->text()); });

    vp->push_input(key(KEY_TAB));  // nothing focused yet: nothing moves
    EXPECT_EQ(vp->focus_owner(), nullptr);
    b1->grab_focus();
    // Starting from 1, Tab goes to 2, Down to 3 and Tab wraps round to 1. The button marked x is
    // skipped because it takes no focus, and 4 because it is hidden.
    for (int k : {KEY_TAB, KEY_DOWN, KEY_TAB}) vp->push_input(key(k));
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "1"}));
    // Shift reverses Tab, and the wrap works backwards as well: from 1 to 3.
    vp->push_input(key(KEY_TAB, true));
    EXPECT_EQ(vp->focus_owner(), b3);
    vp->push_input(key(KEY_UP));
    EXPECT_EQ(vp->focus_owner(), b2);
    // Left and right follow the reading direction.
    col->set_layout_direction(LayoutDirection::RTL);
    // In RTL the left key means next, so focus goes from 2 to 3; in LTR it would have gone back to
    // 1.
    vp->push_input(key(KEY_LEFT));
    EXPECT_EQ(vp->focus_owner(), b3);
    // Asking for focus with FocusMode::None is ignored and leaves the present owner in place.
    off->grab_focus();
    EXPECT_EQ(vp->focus_owner(), b3);
    // A freed control loses focus without dangling.
    col->remove_child(b3);
    EXPECT_EQ(vp->focus_owner(), nullptr);
}

TEST_F(UiTest, HoverSignalsAndTooltipsAfterTheDelay) {
    auto* chip = add<Control>(vp);
    chip->set_rect(Rect2(0, 0, 100, 50));
    chip->tooltip_text = "Deployments";
    auto* inner = add<Control>(chip);
    inner->set_rect(Rect2(10, 10, 20, 20));
    // With Pass the inner control gets its own hover signals while the chip below it can still
    // supply the tooltip.
    inner->mouse_filter = MouseFilter::Pass;
    int entered = 0, exited = 0;
    inner->mouse_entered.connect([&] { ++entered; });
    inner->mouse_exited.connect([&] { ++exited; });
    vp->push_input(motion({15, 15}));
    EXPECT_EQ(entered, 1);
    // The delay lies between 0.3 and 0.6 seconds: after the first step nothing shows, after the
    // second the text is there.
    vp->process(0.3);
    EXPECT_EQ(vp->tooltip(), "");
    vp->process(0.3);
    EXPECT_EQ(vp->tooltip(), "Deployments");  // the child passes the mouse on to the chip's tooltip
    // The point (60, 40) is outside the inner control, which spans 10 to 30, but still on the
    // chip. The move hides the shown tooltip and the wait starts anew.
    vp->push_input(motion({60, 40}));
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(vp->tooltip(), "");

    // With tooltips turned off the shown one goes and no other comes.
    vp->process(0.6);
    EXPECT_EQ(vp->tooltip(), "Deployments");
    vp->set_tooltips_enabled(false);
    EXPECT_EQ(vp->tooltip(), "");
    vp->push_input(motion({15, 15}));
    // One second is well past the delay, so an empty text here comes from the switch and not from
    // too short a wait.
    vp->process(1.0);
    EXPECT_EQ(vp->tooltip(), "");
    vp->set_tooltips_enabled(true);
}

// A widget that answers tooltips per region of itself.
struct Regions : Control {
    // Gets the pointer position and splits at x = 50; an empty string means no tooltip there.
    std::string get_tooltip(glm::vec2 p) const override { return p.x < 50 ? "left half" : ""; }
};

TEST_F(UiTest, TooltipsComeFromRegionsAndDrawInTheThemeAboveTheirOwner) {
    auto* hud = add<Control>(vp);
    hud->set_rect(Rect2(0, 0, 400, 300));
    hud->mouse_filter = MouseFilter::Ignore;
    auto th = std::make_shared<Theme>();
    auto panel = std::make_shared<StyleBoxFlat>();
    panel->bg_color = {0.2f, 0.4f, 0.6f, 1.0f};
    th->set_stylebox("TooltipPanel", "panel", panel);
    th->set_color("TooltipLabel", "font_color", {0.9f, 0.1f, 0.1f, 1.0f});
    // The theme is set on the parent only. The tooltip has to find it through its owner, the bar,
    // which has no theme of its own.
    hud->set_theme(th);
    auto* bar = add<Regions>(hud);
    bar->set_rect(Rect2(0, 0, 100, 40));

    vp->push_input(motion({20, 20}));
    vp->process(0.6);
    EXPECT_EQ(vp->tooltip(), "left half");
    // Drawing into a canvas fills plain vertex data, so the test can look for the theme's colours
    // without a GPU. Both colours are chosen to be easy to tell from the rest.
    Canvas c;
    c.begin({400, 300});
    vp->draw(c);
    const auto& v = c.vertices();
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const CanvasVertex& x) { return x.color == panel->bg_color; }));
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const CanvasVertex& x) { return x.color.r == 0.9f && x.color.g == 0.1f; }));

    // Still on the same control but in its right half, so the tooltip must be asked for again by
    // position and not kept per control.
    vp->push_input(motion({80, 20}, {60, 0}));
    vp->process(0.6);
    EXPECT_EQ(vp->tooltip(), "");  // outside every region there is none
}

TEST_F(UiTest, SliderFollowsTheDragInStepsAndMirrorsInRtl) {
    auto* s = add<HSlider>(vp);
    s->set_rect(Rect2(0, 0, 200, 20));
    s->set_range(0, 10, 1);
    std::vector<double> seen;
    s->value_changed.connect([&](double v) { seen.push_back(v); });
    // The slider is 200 wide for a range of 10, so a step takes 20 pixels: x = 41 gives about 2.05
    // and snaps to 2, 99 gives 4.95 and snaps to 5, and 500 is held at the maximum, 10. The
    // release at the same point reports nothing new.
    vp->push_input(mouse(true, {41, 10}));
    vp->push_input(motion({99, 10}));
    EXPECT_TRUE(s->is_dragging());
    vp->push_input(motion({500, 10}));
    vp->push_input(mouse(false, {500, 10}));
    EXPECT_EQ(seen, (std::vector<double>{2, 5, 10}));
    EXPECT_FALSE(s->is_dragging());
    s->set_layout_direction(LayoutDirection::RTL);
    // Mirrored, the value grows from the right: 20 of 200 pixels from the left leaves nine tenths
    // of the range, which is 9.
    vp->push_input(mouse(true, {20, 10}));
    EXPECT_DOUBLE_EQ(s->value(), 9);
    s->set_value(-4);
    EXPECT_DOUBLE_EQ(s->value(), 0);
}

TEST_F(UiTest, UiTweensAnimatePropertiesAndStopWithTheControl) {
    auto* c = add<Control>(vp);
    c->set_rect(Rect2(0, 0, 10, 10));
    auto* sc = add<ScrollContainer>(vp);
    sc->set_modes(ScrollMode::Disabled, ScrollMode::Auto);
    auto* content = add<Control>(sc);
    // Content 400 high in a view 100 high can scroll by up to 300, so the tween's target of 200 is
    // not clamped.
    content->set_custom_minimum_size({10, 400});
    sc->set_size({50, 100});

    auto t = c->create_tween();
    // Makes the five tweens below run side by side. One after another they would take 2.5 seconds
    // and not be done when the checks run.
    t->set_parallel();
    ui_tween::alpha(*t, c, 0.0f, 0.5);
    ui_tween::position(*t, c, {100, 50}, 0.5);
    ui_tween::scale(*t, c, {2, 2}, 0.5);
    ui_tween::rotation(*t, c, 1.0f, 0.5);
    ui_tween::scroll_vertical(*t, sc, 200, 0.5);
    // Twelve steps of 0.05 make 0.6 seconds, a little over the 0.5 of the tweens, so rounding in
    // the sum can't leave them unfinished.
    for (int i = 0; i < 12; ++i) tree.iterate(0.05);
    EXPECT_NEAR(c->modulate().a, 0.0f, 1e-4);
    EXPECT_NEAR(c->position().x, 100, 1e-3);
    EXPECT_NEAR(c->position().y, 50, 1e-3);
    EXPECT_NEAR(c->scale().x, 2, 1e-4);
    EXPECT_NEAR(c->rotation(), 1, 1e-4);
    EXPECT_NEAR(sc->scroll_vertical(), 200, 1e-3);

    auto* d = add<Control>(vp);
    // The test keeps its own handle, so the tween can still be asked for its state once d is gone.
    auto t2 = d->create_tween();
    ui_tween::x(*t2, d, 300, 1.0);
    tree.iterate(0.1);
    // The tween is a tenth of the way through here, so it still has a target to write to when its
    // control is freed. From here on d may not be used.
    d->queue_free();
    for (int i = 0; i < 20; ++i) tree.iterate(0.1);  // must not touch the freed control
    EXPECT_FALSE(t2->is_running());
}
