// The pause overlay: opening and closing with the tree's pause, the focus ring and keys, the
// views and their settings, the confirmation's actions.
#include "meta/pause.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "meta/front_hooks.h"
#include "meta/menu_item.h"
#include "meta/meta_ui.h"
#include "screen_fixture.h"
#include "services/i18n.h"
#include "services/save.h"
#include "sim/scene/screen_hooks.h"

using namespace zk;
using engine::KEY_DOWN;
using engine::KEY_ENTER;
using engine::KEY_ESCAPE;
using engine::KEY_UP;

namespace {

// A node and a PauseScene in one, so it can be the tree's current scene and also answer the
// overlay. The quit and restart handlers count their calls and return true, which lets a test see
// which one was reached and how often.
struct BattleScene : engine::Node, PauseScene {
    BattleScene() : engine::Node("Battle") {}
    std::vector<std::string> stats = {"۰۳:۲۰", "۱۸"};
    int quits = 0, restarts = 0;
    std::vector<std::string> pause_stats() override { return stats; }
    bool on_pause_quit() override { return ++quits > 0; }
    bool on_pause_restart() override { return ++restarts > 0; }
};

struct PauseTest : test::ScreenTest {
    BattleScene* scene = nullptr;
    void start_battle() {
        start();
        auto s = std::make_unique<BattleScene>();
        // The raw pointer is taken before the move, because the tree owns the scene afterwards.
        scene = s.get();
        tree->set_current_scene(std::move(s));
    }
    // Runs frames after opening, so the tests see the overlay once the tree has processed it. The
    // options are taken by value, so a test can open twice with the same set.
    Pause* open(const std::string& v = "", PauseOptions o = {}) {
        Pause* p = Pause::open(v, std::move(o));
        frames();
        return p;
    }
    // Searches the tree on every call. Changing a view or a setting rebuilds the content, and
    // pointers kept from before would then point at replaced items.
    std::vector<MenuItem*> rows(Pause* p) { return find<MenuItem>(p->root()); }
    std::vector<engine::Button*> toggles(Pause* p) {
        return find<engine::Button>(p->root(), [](engine::Button* b) { return b->name() == "Toggle"; });
    }
};

}  // namespace

TEST_F(PauseTest, BattlePauseOpensPausedShowsStatsAndEscapeResumes) {
    start_battle();
    Pause* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Pause::is_open());
    EXPECT_TRUE(tree->is_paused());
    EXPECT_EQ(p->layer(), Pause::LAYER);
    EXPECT_EQ(p->view(), "main");
    EXPECT_FALSE(p->solo());
    // Uses ASSERT because the checks below index up to row 4.
    ASSERT_EQ(rows(p).size(), 5u);
    EXPECT_EQ(p->ring().size(), 5u);
    EXPECT_EQ(rows(p)[0]->title, "ادامه بازی");
    EXPECT_EQ(rows(p)[4]->title, "خروج از بازی");
    EXPECT_TRUE(rows(p)[4]->danger);
    EXPECT_EQ(rows(p)[0]->key_cap, "ESC");
    EXPECT_TRUE(rows(p)[0]->focused());
    // Two values from the scene, the third tile without one.
    EXPECT_NE(label(p->root(), "۰۳:۲۰"), nullptr);
    EXPECT_NE(label(p->root(), "۱۸"), nullptr);
    EXPECT_NE(label(p->root(), "—"), nullptr);
    EXPECT_NE(label(p->root(), "زارموک · ZARMOUK"), nullptr);
    // Opening again hands back the same overlay, view and options untouched.
    EXPECT_EQ(Pause::open("settings"), p);
    EXPECT_EQ(p->view(), "main");

    int closed = 0;
    p->closed.connect(*tree->root(), [&closed] { closed++; });
    // Closing takes effect within the key press: the signal, is_open() and the tree's pause are
    // all checked before another frame runs. Only instance() waits for frames().
    key(KEY_ESCAPE);
    EXPECT_EQ(closed, 1);
    Pause::close_menu();  // nothing is open any more: no second signal
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Pause::is_open());
    EXPECT_FALSE(tree->is_paused());
    frames();
    EXPECT_EQ(Pause::instance(), nullptr);
}

TEST_F(PauseTest, FocusRingWrapsAndEnterPressesAsAClick) {
    start_battle();
    Pause* p = open();
    key(KEY_UP);
    // Up from the first of five rows wraps to index 4, and Down from there wraps back to 0.
    EXPECT_EQ(p->focus(), 4);
    EXPECT_TRUE(rows(p)[4]->focused());
    EXPECT_FALSE(rows(p)[0]->focused());
    key(KEY_DOWN);
    EXPECT_EQ(p->focus(), 0);
    key('s');
    key('s');
    key('w');
    // From 0, two steps down and one up: 0, 1, 2, 1.
    EXPECT_EQ(p->focus(), 1);

    int clicks = 0;
    // This signal belongs to all buttons, not to one overlay, and the handler holds a reference to
    // a local. It has to be disconnected before the test ends, or a later press would write to a
    // dead variable.
    auto c = engine::Button::any_pressed().connect([&](engine::Button*) { ++clicks; });
    // Two steps up from row 1 pass row 0 and wrap to row 4.
    key(KEY_UP);
    key(KEY_UP);  // Quit game
    key(KEY_ENTER);
    EXPECT_EQ(clicks, 1);
    frames();
    EXPECT_EQ(p->view(), "confirm");
    EXPECT_EQ(p->confirm_for(), "exit");
    // The confirmation starts on Cancel, so pressing Enter twice in a row on the quit row leads
    // back to the main view instead of ending the game.
    EXPECT_EQ(p->focus(), 1);  // Cancel
    ASSERT_EQ(p->ring().size(), 2u);
    EXPECT_NE(label(p->root(), "از بازی خارج می‌شوی و پیشرفت این مأموریت از دست می‌رود."), nullptr);
    key(KEY_ENTER);
    frames();
    EXPECT_EQ(p->view(), "main");
    // The main view starts again at its first row, not at the quit row it was left from.
    EXPECT_EQ(p->focus(), 0);
    // Escape from the confirmation also returns to the main view.
    p->ask("restart");
    frames();
    EXPECT_EQ(p->view(), "confirm");
    EXPECT_NE(label(p->root(), "مأموریت از اول شروع می‌شود و پیشرفت فعلی از دست می‌رود."), nullptr);
    key(KEY_ESCAPE);
    EXPECT_EQ(p->view(), "main");
    EXPECT_TRUE(tree->is_paused());
    c.disconnect();
}

TEST_F(PauseTest, ConfirmationYesHandsOverToTheSceneOrTheCaller) {
    start_battle();
    Pause* p = open();
    p->ask("restart");
    frames();
    // Yes is index 0, one step above the preselected Cancel.
    key(KEY_UP);  // Yes
    key(KEY_ENTER);
    EXPECT_EQ(scene->restarts, 1);
    EXPECT_FALSE(Pause::is_open());
    EXPECT_FALSE(tree->is_paused());
    // Lets the closed overlay leave the tree before the next one opens.
    frames();

    // A quiet overlay from the home screen with its own action: closes, then runs it.
    int yes = 0;
    PauseOptions o;
    o.quiet = true;
    o.msg = {"از بازی خارج می‌شوی. پیشرفت کمپین ذخیره شده است.",
             "You are leaving the game. Your campaign progress is saved."};
    o.on_yes = [&] {
        // Checked inside the callback, because the order matters: the overlay is already closed
        // when the caller's action runs, so the action may open something else.
        EXPECT_FALSE(Pause::is_open());
        ++yes;
    };
    // Paused by hand before opening, so that the check after the action can tell "left alone" from
    // "unpaused".
    tree->set_paused(true);
    p = open("confirm", o);
    EXPECT_TRUE(p->solo());
    EXPECT_NE(label(p->root(), o.msg.fa), nullptr);
    p->move_focus(-1);
    p->press_focused();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(tree->is_paused());  // quiet: the pause state is left alone
    // The caller's own action replaces the default one; the scene is not asked to quit as well.
    EXPECT_EQ(scene->quits, 0);
    frames();

    // The default exit action unpauses even a quiet overlay and calls the scene's quit.
    PauseOptions quiet;
    quiet.quiet = true;
    p = open("confirm", quiet);
    p->move_focus(-1);
    p->press_focused();
    EXPECT_EQ(scene->quits, 1);
    // The tree was still paused from above, so this shows that the default exit lifts the pause
    // itself.
    EXPECT_FALSE(tree->is_paused());
}

TEST_F(PauseTest, SoloSettingsFromHomeCloseOnEscapeAndBackWithoutTouchingPause) {
    start_battle();
    PauseOptions o;
    o.quiet = true;
    int intro = 0;
    o.on_intro = [&] { ++intro; };
    Pause* p = open("settings", o);
    // A quiet overlay does not pause the tree on opening, unlike the battle pause.
    EXPECT_FALSE(tree->is_paused());
    EXPECT_EQ(p->view(), "settings");
    EXPECT_EQ(label(p->root(), "زمان باقی‌مانده"), nullptr);  // no status tiles
    EXPECT_NE(label(p->root(), "بازگشت"), nullptr);          // footer and Back button
    EXPECT_EQ(label(p->root(), "ادامه"), nullptr);
    // The ring holds just the Back button. The toggles, sliders and segments of the settings are
    // not part of it.
    ASSERT_EQ(p->ring().size(), 1u);
    EXPECT_TRUE(p->ring()[0]->has_meta("pz_back"));
    EXPECT_NE(label(p->root(), "داستان"), nullptr);
    key(KEY_ESCAPE);
    EXPECT_FALSE(Pause::is_open());
    EXPECT_FALSE(tree->is_paused());
    frames();

    p = open("settings", o);
    auto replay = find<engine::Button>(p->root(), [](engine::Button* b) { return b->text() == "پخش دوباره"; });
    ASSERT_EQ(replay.size(), 1u);
    replay[0]->pressed.emit();
    // Replaying the intro runs the caller's action and also closes the overlay.
    EXPECT_EQ(intro, 1);
    EXPECT_FALSE(Pause::is_open());
    frames();

    // The Back button of a solo overlay closes it too.
    p = open("controls", o);
    // No focus move is needed, since Back is already focused.
    p->press_focused();
    EXPECT_FALSE(Pause::is_open());
}

TEST_F(PauseTest, TightLayoutAndPanelWidthFollowTheRoot) {
    start_battle();
    Pause* p = open();
    // One pixel below the limit: a height of 599 is tight and 600 is not. The width plays no part,
    // as the narrower root further down is the one that is not tight.
    p->root()->set_size({800, 599});
    EXPECT_TRUE(p->tight());
    EXPECT_FLOAT_EQ(p->panel_width(), 470.0f);
    ASSERT_EQ(rows(p).size(), 5u);
    EXPECT_FLOAT_EQ(rows(p)[0]->ic_size, 32.0f);
    EXPECT_FLOAT_EQ(rows(p)[0]->pad_y, 7.0f);
    p->root()->set_size({400, 600});
    EXPECT_FALSE(p->tight());
    // The panel is 470 wide when there is room, and otherwise leaves 32 pixels of the root's
    // width: 400 - 32 = 368.
    EXPECT_FLOAT_EQ(p->panel_width(), 368.0f);
    EXPECT_FLOAT_EQ(rows(p)[0]->ic_size, 38.0f);
    EXPECT_GE(p->panel()->size().x, 368.0f);
    // The panel grows with its content but stays within 84 % of the root's height.
    frames(2);
    // The limit is 600 * 0.84 = 504, with one pixel allowed for rounding.
    EXPECT_LE(p->panel()->size().y, 600.0f * 0.84f + 1.0f);
}

TEST_F(PauseTest, SettingsApplyStoreAndRebuild) {
    start_battle();
    Pause* p = open();
    p->go("settings");
    frames();
    // Camera speed at its default: 100 with the per-cent sign, in the language's digits.
    EXPECT_NE(label(p->root(), "۱۰۰٪"), nullptr);

    // Sound effects off: muted, stored, the toggle drawn off after the rebuild.
    auto t = toggles(p);
    ASSERT_EQ(t.size(), 4u);  // sound effects, music, edge scrolling, tooltips
    ASSERT_FALSE(sfx->muted());
    t[0]->pressed.emit();
    EXPECT_TRUE(sfx->muted());
    EXPECT_EQ(svc.save->getv("audio").value("m", false), true);
    frames();
    EXPECT_EQ(p->view(), "settings");
    // The old pointer is only compared, not followed, because the rebuild has replaced that
    // toggle.
    EXPECT_NE(toggles(p)[0], t[0]);

    // Edge scrolling flips the stored preference.
    const bool edge = svc.save->prefs().value("edgePan", false);
    toggles(p)[2]->pressed.emit();
    // Compared with the value read before the press, so the check does not depend on the default.
    EXPECT_EQ(svc.save->prefs().value("edgePan", false), !edge);
    frames();

    // Sliders store on every change.
    auto sliders = find<engine::HSlider>(p->root());
    ASSERT_EQ(sliders.size(), 2u);
    sliders[1]->set_value(150);
    // The slider works in per cent and the preference stores a factor: 150 becomes 1.5. No frame
    // runs before the checks, so both the store and the label follow the change directly.
    EXPECT_DOUBLE_EQ(svc.save->prefs().value("panSpeed", 0.0), 1.5);
    EXPECT_NE(label(p->root(), "۱۵۰٪"), nullptr);
    sliders[0]->set_value(40);
    EXPECT_DOUBLE_EQ(sfx->volume(), 0.4);
    sliders[1]->set_value(1000);
    // 1000 is held at the slider's maximum of 250, stored as 2.5. The English label "250%" further
    // down relies on this value.
    EXPECT_DOUBLE_EQ(svc.save->prefs().value("panSpeed", 0.0), 2.5);

    // Quality segments hand the choice to the save store.
    auto low = find<engine::Button>(p->root(), [](engine::Button* b) { return b->text() == "کم"; });
    ASSERT_EQ(low.size(), 1u);
    low[0]->pressed.emit();
    EXPECT_EQ(svc.save->quality_choice(), "low");
    frames();

    // The language switch rebuilds in place, in English, with its segment selected.
    auto english = find<engine::Button>(p->root(), [](engine::Button* b) { return b->text() == "English"; });
    ASSERT_EQ(english.size(), 1u);
    english[0]->pressed.emit();
    frames();
    EXPECT_EQ(svc.i18n->lang(), "en");
    EXPECT_EQ(p->view(), "settings");
    EXPECT_NE(label(p->root(), "Camera speed"), nullptr);
    EXPECT_NE(label(p->root(), "250%"), nullptr);
    // Searched again, since the language switch has replaced the buttons found before it.
    english = find<engine::Button>(p->root(), [](engine::Button* b) { return b->text() == "English"; });
    ASSERT_EQ(english.size(), 1u);
    // The text colour shows which segment is selected: the active one uses the ink for a teal
    // ground, the other a grey.
    EXPECT_EQ(english[0]->get_color("font_color"), MetaUI::ON_TEAL);
    auto farsi = find<engine::Button>(p->root(), [](engine::Button* b) { return b->text() == "فارسی"; });
    ASSERT_EQ(farsi.size(), 1u);
    EXPECT_EQ(farsi[0]->get_color("font_color"), MetaUI::hex("#9fb0b4"));
    // Back returns to the main view of a battle overlay.
    key(KEY_ESCAPE);
    frames();
    EXPECT_EQ(p->view(), "main");
    EXPECT_NE(label(p->root(), "Paused"), nullptr);
}

TEST_F(PauseTest, TouchDevicesHaveNoKeyCapsOrFooter) {
    // Set before the fixture starts, so everything after it is built for a touch device.
    engine::Args::set_user(engine::Args(std::vector<std::string>{"zarmouk", "--mobile"}));
    start_battle();
    Pause* p = open();
    EXPECT_EQ(label(p->root(), "ESC"), nullptr);
    EXPECT_EQ(label(p->root(), "انتخاب"), nullptr);
    for (MenuItem* r : rows(p)) EXPECT_TRUE(r->key_cap.empty());
    EXPECT_EQ(rows(p)[2]->sub, "لمس و حرکات انگشت");
    p->go("controls");
    frames();
    EXPECT_NE(label(p->root(), "باز و بسته: زوم"), nullptr);
    EXPECT_EQ(label(p->root(), "دو انگشت"), nullptr);
}

TEST_F(PauseTest, BackdropTapClosesInEveryView) {
    start_battle();
    Pause* p = open();
    p->go("controls");
    frames();
    EXPECT_NE(label(p->root(), "همه‌ی گردان‌ها"), nullptr);
    engine::UiEvent e;
    e.kind = engine::UiEventKind::MouseButton;
    e.button = engine::MOUSE_LEFT;
    e.pressed = true;
    // A point near the root's corner, outside the panel, so the press reaches the backdrop.
    e.pos = {10, 10};
    vp.push_input(e);
    // The same event is sent again as a release, which completes the tap. In this view Escape
    // would only go back to the main one, while the tap closes the overlay at once.
    e.pressed = false;
    vp.push_input(e);
    EXPECT_FALSE(Pause::is_open());
    EXPECT_FALSE(tree->is_paused());
}

TEST_F(PauseTest, GameSceneHooksReachTheOverlay) {
    start_battle();
    install_front_hooks();
    const ScreenHooks& h = ScreenHooks::get();
    // Stops the test here if a hook was not installed, before the calls below would use it.
    ASSERT_TRUE(h.pause_is_open && h.pause_open && h.pause_close && h.show_game_over);
    EXPECT_FALSE(h.pause_is_open());
    // From here the overlay is driven through the hooks alone, the way the game scene reaches it
    // without naming Pause.
    h.pause_open();
    EXPECT_TRUE(h.pause_is_open());
    EXPECT_TRUE(tree->is_paused());
    h.pause_close();
    EXPECT_FALSE(h.pause_is_open());
    EXPECT_FALSE(tree->is_paused());
}
