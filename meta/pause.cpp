/*
 * Runs the pause overlay as a single instance that pauses the tree on entry and unpauses it on
 * leaving, unless it was opened as quiet. One view is shown at a time: changing view, language or
 * a layout-relevant size throws the content away and builds it again from _view, _focus and the
 * root's size. Building fills _ring with the selectable buttons, and both pointer and keys act
 * through that ring and _focus. Leaving goes through close() or yes(), which mark the overlay
 * closed first and delete it later, because they usually run inside a signal of one of its own
 * buttons.
 */
#include "meta/pause.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/viewport.h"
#include "meta/meta_popup.h"
#include "meta/meta_ui.h"
#include "meta/menu_item.h"
#include "services/campaign.h"
#include "services/i18n.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/sfx.h"

namespace zk {

using engine::Button;
using engine::Control;
using engine::UiEvent;

namespace {

// Does not own the overlay; the tree's root does. It is cleared on closing and in the destructor.
Pause* g_open = nullptr;

constexpr int KEY_W = 'w';
constexpr int KEY_S = 's';
constexpr double ENTRANCE = 0.45;
constexpr float ENTRANCE_SCALE = 0.96f;
constexpr double RING_FADE = 0.3, RING_STAGGER = 0.045;

}  // namespace

Pause::Pause(std::string view, Options opts) : CanvasLayer(LAYER, "Pause"), _opts(std::move(opts)) {
    // Naming a view, even "main", opens it alone: going back from it then closes the overlay
    // instead of showing the main menu.
    _solo = !view.empty();
    _view = view.empty() ? "main" : view;
    if (_view == "confirm") {
        _confirm_for = "exit";
        _focus = 1;  // the confirmation opens on Cancel
    }
    // The overlay pauses the tree it lives in, so it has to keep processing itself during the
    // pause.
    set_process_mode(engine::ProcessMode::Always);
}

Pause::~Pause() {
    // Covers deletion without close(). The comparison matters because a closed overlay lives on
    // until its queued deletion, and a new one may be open by then.
    if (g_open == this) g_open = nullptr;
}

// While an overlay is open, a second call returns it and ignores the new view and options. Returns
// nullptr when there is no tree or root.
Pause* Pause::open(const std::string& v, Options o, engine::SceneTree* tree) {
    if (g_open) return g_open;
    if (!tree) tree = main_tree();
    if (!tree || !tree->root()) return nullptr;
    auto p = std::make_unique<Pause>(v, std::move(o));
    // Set before add_child() so that code run while the overlay is being added already finds it
    // open.
    g_open = p.get();
    tree->root()->add_child(std::move(p));
    return g_open;
}

bool Pause::is_open() { return g_open != nullptr; }

void Pause::close_menu() {
    if (g_open) g_open->close();
}

Pause* Pause::instance() { return g_open; }

I18n* Pause::i18n() const { return find_service<I18n>(get_tree(), "I18n"); }
Save* Pause::save() const { return find_service<Save>(get_tree(), "Save"); }
Sfx* Pause::sfx() const { return find_service<Sfx>(get_tree(), "Sfx"); }

// Gives nullptr when the current scene does not implement PauseScene; yes() then falls back to
// Campaign.
PauseScene* Pause::scene() const {
    return get_tree() ? dynamic_cast<PauseScene*>(get_tree()->current_scene()) : nullptr;
}

// Without the I18n service this is false, so tr() returns its first text and the layout runs right
// to left.
bool Pause::en() const {
    const I18n* i = i18n();
    return i && i->is_en();
}

std::string Pause::tr(const std::string& fa, const std::string& en_text) const { return en() ? en_text : fa; }

void Pause::play(const char* sound, double vol) {
    if (Sfx* s = sfx()) s->play(sound, vol);
}

void Pause::_enter_tree() {
    if (!_opts.quiet && get_tree()) get_tree()->set_paused(true);
}

void Pause::_ready() {
    auto root = std::make_unique<Control>("PauseRoot");
    root->mouse_filter = engine::MouseFilter::Ignore;
    root->set_layout_direction(engine::LayoutDirection::LTR);
    if (I18n* i = i18n()) {
        root->set_theme(i->theme_ptr());
        i->lang_changed.connect(*this, [this](const std::string&) { rebuild(); });
    }
    _root = MetaUI::put(this, std::move(root));
    // Must come before build(), which reads the root's size to choose spacing and panel width.
    MetaUI::fit(_root, "uim");
    _root->resized.connect(*this, [this] {
        // Rebuilds only when the spacing mode or panel width would change. build() stores both
        // values, so a further resize with the same result does nothing.
        const bool t = _root->size().y < TIGHT_BELOW;
        if (t != _tight || _panel_w != std::min(PANEL_W, _root->size().x * 0.92f)) rebuild();
    });
    if (engine::Viewport* vp = _root->viewport()) vp->add_early_input(this, [this](UiEvent& e) { key_input(e); });
    build();

    // Entrance: the panel fades in and grows from 96 % about its centre.
    if (_panel) {
        // Belongs to the first build only; later rebuilds swap the panel without this entrance.
        _panel->set_pivot(_panel->size() / 2.0f);
        _panel->set_scale({ENTRANCE_SCALE, ENTRANCE_SCALE});
        auto tw = MetaUI::tween(_panel);
        tw->set_parallel(true);
        engine::ui_tween::scale(*tw, _panel, {1.0f, 1.0f}, ENTRANCE);
        MetaUI::enter(_panel, 0.0, ENTRANCE);
    }
}

void Pause::rebuild() {
    // Language and resize signals can still arrive between close() and the actual deletion.
    if (_closed || !_root) return;
    build();
}

void Pause::build() {
    if (_content) {
        // The old content may hold the button whose signal is running, so it is hidden at once and
        // freed later.
        _content->hide();
        _content->queue_free();
    }
    // The ring holds plain pointers into the old content, so it is emptied before the new view
    // fills it. _focus is kept, which lets a language change leave the same row selected.
    _ring.clear();
    _panel = nullptr;
    const glm::vec2 rs = _root->size();
    _tight = rs.y < TIGHT_BELOW;
    // Before the first layout the width can be 0, and the full panel width is used. A root 400
    // wide allows at most 368.
    _panel_w = rs.x > 0.0f ? std::min(PANEL_W, rs.x * 0.92f) : PANEL_W;
    const bool touch = MetaUI::is_touch();

    auto content = std::make_unique<Control>("PauseView");
    content->mouse_filter = engine::MouseFilter::Ignore;
    _content = MetaUI::put(_root, std::move(content));
    _content->set_full_rect();

    // Backdrop: a tap anywhere off the panel closes the overlay.
    auto backdrop = std::make_unique<Button>("", "Backdrop");
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        backdrop->add_stylebox_override(s, MetaUI::empty());
    backdrop->set_meta("no_click", true);
    auto* bd = MetaUI::put(_content, std::move(backdrop));
    bd->set_full_rect();
    auto dim = std::make_unique<Control>("Dim");
    dim->mouse_filter = engine::MouseFilter::Ignore;
    dim->draw_fn = [](Control& c, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2(glm::vec2(0.0f), c.size()), MetaUI::hex("#04080a8c"));
    };
    MetaUI::full(MetaUI::put(bd, std::move(dim)));
    bd->add_child(MetaUI::vignette(MetaUI::hex("#030607e6"), 0.0f));
    bd->add_child(MetaUI::scanlines(0.35f));
    bd->pressed.connect(*this, [this] { close(); });

    auto center = std::make_unique<engine::CenterContainer>();
    center->mouse_filter = engine::MouseFilter::Ignore;
    center->set_layout_direction(en() ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    auto* ctr = MetaUI::put(_content, std::move(center));
    ctr->set_full_rect();

    // Panel.
    auto sb = MetaUI::box(MetaUI::hex("#121d21f5"), MetaUI::hex("#2ec4b638"), 1, {18, 0, 18, 0},
                          {22, touch ? 16.0f : 22.0f, 22, touch ? 12.0f : 16.0f});
    sb->border_width[engine::SIDE_RIGHT] = 3;
    sb->shadow_color = {0, 0, 0, 0.6f};
    sb->shadow_size = 30;
    auto panel = MetaUI::panel(sb);
    // Stops taps on the panel from reaching the backdrop, which would close the overlay.
    panel->mouse_filter = engine::MouseFilter::Stop;
    panel->set_custom_minimum_size({_panel_w, 0});
    panel->draw_fn = [sb](Control& c, engine::Canvas& ci) {
        const engine::Rect2 in = sb->content_rect(engine::Rect2(glm::vec2(0.0f), c.size()));
        // Grows the content rectangle by 22 on the left, top and right and by 16 at the bottom,
        // matching the non-touch padding. The brackets mark the two corners that have no cut.
        const engine::Rect2 out(in.pos - glm::vec2(22, 22), in.size + glm::vec2(44, 38));
        MetaUI::brackets(ci, out, MetaUI::TEAL, 22, 2, {false, true, false, true});
    };
    auto* pn = MetaUI::put(ctr, std::move(panel));
    _panel = pn;

    auto col = MetaUI::vbox(_tight ? 8.0f : 12.0f);
    auto* vb = col.get();
    auto sc = MetaPopup::scroll(std::move(col));
    auto* scp = MetaUI::put(pn, std::move(sc));

    vb->add_child(header());
    if (_view == "main" && !_solo) vb->add_child(status_tiles());
    auto body = MetaUI::vbox(_tight ? 5.0f : 7.0f);
    auto* bp = MetaUI::put(vb, std::move(body));
    // A view name not listed here falls through to the main menu.
    if (_view == "settings")
        build_settings(bp);
    else if (_view == "controls")
        build_controls(bp);
    else if (_view == "confirm")
        build_confirm(bp);
    else
        build_main(bp);
    if (!touch) vb->add_child(footer());

    MetaPopup::autosize(pn, scp, vb, MetaPopup::cap(rs.y, CAP_FRAC));
    // Runs once the ring is full, and also brings _focus back into range if the new view has fewer
    // rows.
    apply_focus();
}

void Pause::add_to_ring(Button* b, std::function<void()> action) {
    const int index = static_cast<int>(_ring.size());
    _ring.push_back(b);
    b->mouse_entered.connect(*this, [this, index] {
        _focus = index;
        apply_focus();
    });
    // Actions rebuild or free the overlay; the row that fired is freed at the end of the frame.
    b->pressed.connect(*this, std::move(action));
    // Rows fade in one after another: the fourth, index 3, starts after 0.135 s.
    if (dynamic_cast<MenuItem*>(b)) MetaUI::enter(b, RING_STAGGER * index, RING_FADE);
}

void Pause::apply_focus() {
    if (_ring.empty()) return;
    const int n = static_cast<int>(_ring.size());
    // Wraps in both directions, adding n because the remainder of a negative number is negative.
    // With five rows, -1 becomes 4 and 5 becomes 0.
    _focus = ((_focus % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        Button* b = _ring[static_cast<size_t>(i)];
        const bool on = i == _focus;
        if (auto* m = dynamic_cast<MenuItem*>(b)) {
            m->set_focused(on);
        } else if (b->has_meta("pz_back")) {
            const float k = on ? 1.25f : 1.0f;
            b->set_modulate({k, k, k, 1.0f});
            auto look = on ? MetaUI::box(MetaUI::hex("#2ed3b01a"), MetaUI::hex("#2ed3b077"), 1)
                           : MetaUI::box(MetaUI::hex("#ffffff08"), MetaUI::hex("#ffffff1c"), 1);
            // The same look goes on each state, so hovering or pressing does not hide the focus
            // highlight.
            for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
                b->add_stylebox_override(s, look);
            b->queue_redraw();
        }
    }
}

void Pause::move_focus(int step) {
    if (_ring.empty()) return;
    _focus += step;
    apply_focus();
}

void Pause::press_focused() {
    if (_ring.empty()) return;
    // Taken before emitting, because the action may rebuild and refill the ring. build() only
    // queues old rows for deletion, so the pointer still serves for the second signal.
    Button* b = _ring[static_cast<size_t>(_focus)];
    // What a click does: the button's own signal, then the process-wide one the click sound
    // listens to.
    b->pressed.emit();
    Button::any_pressed().emit(b);
}

void Pause::key_input(UiEvent& e) {
    if (_closed || e.kind != engine::UiEventKind::Key || !e.pressed) return;
    switch (e.key) {
    case engine::KEY_ESCAPE:
        // Escape closes the main menu but leads from a sub-view back to it; for a view opened
        // alone, back() closes as well.
        if (_view == "main" && !_solo)
            close();
        else
            back();
        break;
    case engine::KEY_DOWN:
    case KEY_S:
        move_focus(1);
        break;
    case engine::KEY_UP:
    case KEY_W:
        move_focus(-1);
        break;
    case engine::KEY_ENTER:
    case engine::KEY_KP_ENTER:
    case engine::KEY_SPACE:
        press_focused();
        break;
    default:
        // Leaves handled unset, so keys the menu does not use pass on.
        return;
    }
    e.handled = true;
}

void Pause::go(const std::string& v) {
    _view = v;
    _focus = 0;
    rebuild();
}

void Pause::ask(const std::string& k) {
    _confirm_for = k;
    _view = "confirm";
    // Starts on Cancel, so a repeated Enter does not confirm by accident.
    _focus = 1;
    rebuild();
}

void Pause::back() {
    if (_solo) {
        close();
        return;
    }
    go("main");
}

void Pause::close() {
    if (_closed) return;
    // Set first, so a closed handler that calls close() again returns at once. Clearing g_open and
    // unpausing also precede the signal, so a handler may open a new overlay without its pause
    // being undone here.
    _closed = true;
    if (g_open == this) g_open = nullptr;
    if (!_opts.quiet && get_tree()) get_tree()->set_paused(false);
    closed.emit();
    if (_root) _root->hide();
    queue_free();
}

void Pause::yes() {
    if (_opts.on_yes) {
        // Copied so that the call does not depend on the overlay's options after close(). The
        // callback replaces the default action and runs once the overlay is closed.
        auto fn = _opts.on_yes;
        close();
        fn();
        return;
    }
    // Tree, scene and choice are read while the overlay is still in place, before handlers of
    // closed can run.
    engine::SceneTree* tree = get_tree();
    PauseScene* sc = scene();
    const std::string what = _confirm_for;
    // The default action always unpauses, also for a quiet overlay.
    _closed = true;
    if (g_open == this) g_open = nullptr;
    if (_root) _root->hide();
    queue_free();
    if (tree) tree->set_paused(false);
    closed.emit();
    Campaign* c = tree ? find_service<Campaign>(tree, "Campaign") : nullptr;
    if (what == "restart") {
        // The scene gets the first chance; Campaign acts only when there is no PauseScene or its
        // handler returns false. A choice other than "restart" means leaving.
        if (!(sc && sc->on_pause_restart()) && c) c->restart_stage();
    } else {
        if (!(sc && sc->on_pause_quit()) && c) c->go_home();
    }
}

}  // namespace zk
