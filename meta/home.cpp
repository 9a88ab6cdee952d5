/*
 * Runs the home screen: a menu, a card for the selected stage, a header of campaign figures,
 * sheets, toasts and the start of a stage. _build() throws the old view away and makes a new one
 * from the services; it runs again on a language change, after the briefing and after a failed
 * start. The view is drawn in a viewport that redraws during time windows: _dirty() opens one and
 * the effects overlay's drawing closes it. The selection, the menu focus, the armory and the
 * briefing outlive a rebuild.
 */
#include "meta/home.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/app/windowed_app.h"
#include "engine/core/args.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/sub_viewport.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/viewport.h"
#include "meta/armory.h"
#include "meta/draw_box.h"
#include "meta/home_card.h"
#include "meta/home_modals.h"
#include "meta/menu_item.h"
#include "meta/meta_ui.h"
#include "meta/pause.h"
#include "meta/splash.h"
#include "services/campaign.h"
#include "services/device.h"
#include "services/i18n.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/sfx.h"

namespace zk {

using engine::Canvas;
using engine::Control;
using engine::MouseFilter;
using engine::Rect2;

using glm::vec2;
using glm::vec4;

// When set, this is used instead of the registered "intro" scene and gets the replay flag as its
// argument. A null result means no briefing is shown.
std::function<std::unique_ptr<engine::Node>(bool)> Home::intro_factory;
// When set, this is used instead of the registered "armory" scene. A null result ends in the
// NO_SCREEN toast.
std::function<std::unique_ptr<engine::Node>()> Home::armory_factory;

namespace {

// Redraw windows of the render viewport, seconds.
constexpr double WIN_BUILD = 1.6, WIN_INPUT = 0.7, WIN_RESIZE = 0.5, WIN_CARD = 0.9, WIN_START = 1.0,
                 WIN_SHEET_OPEN = 0.8, WIN_SHEET_CLOSE = 0.5, WIN_TOAST = 3.6;
constexpr double CARD_IN = 0.35, SHEET_IN = 0.45, TOAST_IN = 0.3, TOAST_HOLD = 2.6, TOAST_OUT = 0.3;
// The fade and the growth run side by side, so they end after 0.7 s, within WIN_START's 1.0. A
// failed start waits the same 0.7 s before the screen is built again.
constexpr double START_FADE = 0.6, START_GROW = 0.7, START_RETRY = 0.7;
constexpr float START_SCALE = 1.04f;
constexpr int SEGMENTS = 22;

const TextPair NO_GAME_SCENE{"صحنه‌ی بازی هنوز در این نسخه نیست", "The game scene is not in this build yet"};
const TextPair NO_SCREEN{"این بخش هنوز در این نسخه نیست", "This screen is not in this build yet"};
// Said once about the save file (a toast on the home screen).
const TextPair SAVE_RESTORED{"فایل ذخیره آسیب دیده بود و از نسخه‌ی پشتیبان بازگردانده شد؛ آخرین پیشرفت ممکن است نباشد",
                             "The save was damaged and was restored from its backup; the latest progress may be missing"};
const TextPair SAVE_FRESH{"فایل ذخیره آسیب دیده بود و کنار گذاشته شد؛ بازی از نو آغاز می‌شود",
                          "The save was damaged and has been set aside; the game starts afresh"};
const TextPair SAVE_UNWRITABLE{"پیشرفت ذخیره نمی‌شود: فایل ذخیره نوشتنی نیست",
                               "Progress is not being saved: the save file cannot be written"};
const TextPair SAVE_NO_FOLDER{"پیشرفت ذخیره نمی‌شود: پوشه‌ی داده‌های بازی ساخته نمی‌شود",
                              "Progress is not saved: the game's data folder cannot be made"};

const TextPair* save_notice_text(Save::Notice n) {
    // There is no default case, so a compiler can warn when a new notice has no text here. None
    // gives nullptr, which _build() takes as nothing to say.
    switch (n) {
        case Save::Notice::Restored: return &SAVE_RESTORED;
        case Save::Notice::StartedFresh: return &SAVE_FRESH;
        case Save::Notice::Unwritable: return &SAVE_UNWRITABLE;
        case Save::Notice::NoFolder: return &SAVE_NO_FOLDER;
        case Save::Notice::None: break;
    }
    return nullptr;
}

// The registered scene name of a package scene path ("scenes/game" -> "game").
std::string scene_name(const std::string& path) {
    const size_t at = path.rfind('/');
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::unique_ptr<Control> rule() {
    auto r = DrawBox::make([](Control& c, Canvas& ci) { ci.draw_rect(Rect2({0, 0}, c.size()), MetaUI::hex("#ffffff1f")); },
                           false, {1, 28});
    r->size_flags_v = engine::SIZE_SHRINK_CENTER;
    return r;
}

}  // namespace

vec4 Home::INK() { return MetaUI::hex("#e6eef0"); }

void Home::strip_styles(engine::Button* b) {
    // Each state has a box of its own, so each one is overridden; a state left out would still
    // show the theme's box.
    for (const char* st : {"normal", "hover", "pressed", "focus", "hover_pressed", "disabled"})
        b->add_stylebox_override(st, MetaUI::empty());
}

std::vector<vec2> Home::chamfer(vec2 sz, float cut) {
    // Cuts the top-left and bottom-right corners and leaves the other two square. The points run
    // clockwise on screen: a 100 by 40 box with a cut of 10 gives (10,0), (100,0), (100,30),
    // (90,40), (0,40), (0,10). The cut must not be larger than either side, or the outline crosses
    // itself.
    return {{cut, 0}, {sz.x, 0}, {sz.x, sz.y - cut}, {sz.x - cut, sz.y}, {0, sz.y}, {0, cut}};
}

Home::Home() : Control("Home") {}

Home::~Home() = default;

// ---------------------------------------------------------------------------------------------
// Services

I18n* Home::i18n() const { return find_service<I18n>(get_tree(), "I18n"); }
Campaign* Home::campaign() const { return find_service<Campaign>(get_tree(), "Campaign"); }
Sfx* Home::sfx() const { return find_service<Sfx>(get_tree(), "Sfx"); }

bool Home::en() const {
    const I18n* i = i18n();
    // Without the language service the screen falls back to Persian; tr2() and the layout
    // directions follow from this.
    return i && i->is_en();
}

std::string Home::tr2(const std::string& fa, const std::string& en_text) const { return en() ? en_text : fa; }
std::string Home::tr2(const TextPair& p) const { return en() ? p.en : p.fa; }

void Home::play(const char* sound, double vol, double pitch) {
    if (Sfx* s = sfx()) s->play(sound, vol, pitch);
}

std::shared_ptr<engine::Font> Home::face(int en_w, int en_sp, int fa_w) const {
    I18n* i = i18n();
    // The letter spacing applies to the English face alone; the Persian one takes just a weight.
    // Without the language service the result is null, and callers pass that on as "no font of its
    // own".
    return i ? MetaUI::font(i->is_en() ? i->raj(en_w, en_sp) : i->font(fa_w)) : nullptr;
}

std::shared_ptr<engine::Font> Home::osw(int w) const {
    I18n* i = i18n();
    return i ? MetaUI::font(i->osw(w)) : nullptr;
}

std::shared_ptr<engine::Font> Home::raj(int w) const {
    I18n* i = i18n();
    return i ? MetaUI::font(i->raj(w)) : nullptr;
}

std::string Home::num(long long n) const {
    const I18n* i = i18n();
    return i ? i->num(n) : std::to_string(n);
}

std::string Home::num(const std::string& s) const {
    const I18n* i = i18n();
    return i ? i->num(std::string_view(s)) : s;
}

std::string Home::grp(long long n) const {
    const I18n* i = i18n();
    return i ? i->grp(n) : std::to_string(n);
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void Home::_enter_tree() {
    Control::_enter_tree();
    // Services are found through the tree, so the theme cannot be set in the constructor.
    // _on_lang() sets it again when the language changes.
    if (I18n* i = i18n()) set_theme(i->theme_ptr());
    set_full_rect();
}

void Home::_ready() {
    engine::SceneTree* tree = get_tree();
    // A tree left paused by the scene before would keep the menu from animating.
    if (tree) tree->set_paused(false);
    // Stays on the campaign's current stage if that is open, otherwise moves to the next one.
    // Without a campaign sel keeps its initial value.
    if (Campaign* c = campaign()) sel = c->is_open(c->current()) ? c->current() : c->next();
    if (Sfx* s = sfx()) s->music("home");
    if (auto* d = find_service<Device>(tree, "Device")) d->set_menu_mode(true);
    // Connected here and not in _build(), which runs many times and would add a further connection
    // on each run.
    if (I18n* i = i18n()) i->lang_changed.connect(*this, [this](const std::string& l) { _on_lang(l); });
    if (engine::Viewport* v = viewport()) {
        // Pointer input over the render container opens a redraw window before anything
        // consumes it (the container covers the whole home).
        v->add_early_input(this, [this](engine::UiEvent& e) {
            // Keys are not covered here: key_input() opens its own window once it knows the home
            // screen is to get the key.
            if (e.is_pointer() && _svc && _svc->is_visible_in_tree()) _dirty(WIN_INPUT);
        });
        v->add_unhandled_input(this, [this](engine::UiEvent& e) { key_input(e); });
    }
    // Lets _size_changed() through from here on; before this there is no view to fit.
    _entered = true;
    _build();
    // The armory's vehicle model loads in the background while the player is on the home screen.
    Armory::preload_models();
    const Save* s = find_service<Save>(tree, "Save");
    // A missing or non-boolean value counts as not seen, and the type is checked before the value
    // is read as a bool. Without a save service the briefing plays as well.
    const bool seen = s && s->getv("intro_seen", false).is_boolean() && s->getv("intro_seen", false).get<bool>();
    // Runs after _build(), so the briefing is added last and lies over the finished screen. The
    // "intro" argument forces it even when it has been seen.
    if (engine::Args::user().has("intro") || !seen) play_intro(false);
}

void Home::_exit_tree() {
    // Done before the base call, while the service can still be found through the tree.
    if (auto* d = find_service<Device>(get_tree(), "Device")) d->set_menu_mode(false);
    Control::_exit_tree();
}

void Home::_size_changed() {
    if (!_entered || !_vp) return;
    // The logical size and the pixel size may both have changed, so the render size is worked out
    // afresh.
    _fit_vp();
    _dirty(WIN_RESIZE);
}

// ---------------------------------------------------------------------------------------------
// Building

void Home::_build() {
    for (size_t n = 0; n < child_count(); ++n) {
        engine::Node* c = child(n);
        // The armory and the briefing are kept across a rebuild, and children already waiting to
        // be freed are not queued twice. Freeing is put off, so the child count and the indexes
        // hold during this loop; hiding keeps the old view from showing under the new one.
        if (c == armory || c == _intro || c->is_queued_for_deletion()) continue;
        if (auto* ctl = dynamic_cast<Control*>(c)) ctl->hide();
        c->queue_free();
    }
    // From here down everything that points into the old view is dropped. Other methods test these
    // pointers for null, so a stale one would be used after its node is gone.
    menu_items.clear();
    _nodes.clear();
    _node_parts.clear();
    _node_state.clear();
    _layers.clear();
    _vp = nullptr;
    _svc = nullptr;
    _map_vp = nullptr;
    _map_root = nullptr;
    _route = nullptr;
    _map_fx = nullptr;
    _menu_wrap = nullptr;
    // The resize connection belonged to the old card box; the new box needs one of its own.
    _card_hooked = false;
    // The running tweens drive the old pill and the old ui, which are on their way out.
    if (_toast_tw) _toast_tw->kill();
    if (_start_tw) _start_tw->kill();
    // An open sheet goes with the old layer. _on_lang() therefore saves the kind before it calls
    // this.
    modal_kind.clear();

    // Background fill.
    auto bg = DrawBox::make([](Control& c, Canvas& ci) { ci.draw_rect(Rect2({0, 0}, c.size()), MetaUI::BG); });
    bg->set_name("HomeBg");
    MetaUI::full(MetaUI::put(this, std::move(bg)));

    // Render container and viewport; every input on it opens a redraw window.
    auto svc = std::make_unique<engine::SubViewportContainer>("HomeRender");
    svc->stretch = true;
    svc->mouse_filter = MouseFilter::Stop;
    _svc = MetaUI::put(this, std::move(svc));
    // The 16 by 16 size is a placeholder until _fit_vp() sets the true one just below.
    auto vp = std::make_unique<engine::SubViewport>(glm::ivec2(16, 16), "HomeViewport");
    vp->transparent_bg = false;
    vp->clear_color = MetaUI::BG;
    vp->update = engine::SubViewport::Update::Always;
    _vp = MetaUI::put(_svc, std::move(vp));
    _fit_vp();

    auto root = std::make_unique<Control>("HomeUi");
    root->mouse_filter = MouseFilter::Ignore;
    if (I18n* i = i18n()) root->set_theme(i->theme_ptr());
    // The root stays left-to-right in both languages, so the map, the card and the menu keep their
    // sides. Parts that must mirror, such as the menu rows and the sheets, set their own
    // direction.
    root->set_layout_direction(engine::LayoutDirection::LTR);
    ui = MetaUI::put(_vp, std::move(root));
    MetaUI::fit(ui, "uim");

    // The order of these calls is the drawing order: the map lies at the bottom, then the shading,
    // the header, the card, the menu and the toast, with the sheets' layer on top.
    _build_map();
    MetaUI::put(ui, MetaUI::vignette(MetaUI::hex("#020506d9"), 0.55f, {0.5f, 0.52f}));
    MetaUI::full(MetaUI::put(ui, MetaUI::vgrad({{0.0f, MetaUI::hex("#020506aa")},
                                                {0.18f, MetaUI::hex("#02050600")},
                                                {0.82f, MetaUI::hex("#02050600")},
                                                {1.0f, MetaUI::hex("#020506cc")}})));
    MetaUI::put(ui, MetaUI::scanlines(0.18f));
    _build_header();
    auto cb = std::make_unique<Control>("CardBox");
    cb->mouse_filter = MouseFilter::Ignore;
    card_box = MetaUI::put(ui, std::move(cb));
    // Needs card_box, which is set just above; without it the call returns at once.
    _draw_card();
    _build_menu();
    _build_toast();
    // Must follow _build_toast(), because toast() drops its message while there is no pill. Taking
    // the notice earlier would lose it.
    if (Save* save = find_service<Save>(get_tree(), "Save"))
        if (const TextPair* said = save_notice_text(save->take_notice())) toast(tr2(*said));
    auto ml = std::make_unique<Control>("ModalLayer");
    ml->mouse_filter = MouseFilter::Ignore;
    ml->set_layout_direction(en() ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    modal_layer = MetaUI::full(MetaUI::put(ui, std::move(ml)));

    // The effects overlay, outside both viewports; its drawing also ends the redraw windows.
    auto fx = DrawBox::make(
        [this](Control& box, Canvas& ci) {
            // The overlay is animated, so this test runs again and again while the home screen is
            // up. When the window's time is over, the viewport gets one last update, so it rests
            // on the final state and not on a half-done step. The check works from here because
            // the overlay lies outside the viewport that stops.
            if (_vp && _vp->update == engine::SubViewport::Update::Always && get_tree() &&
                get_tree()->time() >= _dirty_until) {
                _vp->update = engine::SubViewport::Update::Once;
                _vp->request_update();
            }
            _draw_map_fx(box, ci);
        },
        true);
    fx->set_name("MapFx");
    _map_fx = static_cast<DrawBox*>(MetaUI::full(MetaUI::put(this, std::move(fx))));

    // Later children are drawn over earlier ones, so the kept screens are moved above the new
    // view, the briefing last and thus over the armory.
    if (armory) move_child(armory, child_count() - 1);
    if (_intro) move_child(_intro, child_count() - 1);
    _dirty(WIN_BUILD);
}

void Home::_fit_vp() {
    if (!_vp || !_svc) return;
    const engine::Viewport* main = viewport();
    const vec2 logical = main ? main->size() : size();
    float k = 1.0f;
    const glm::ivec2 px = engine::WindowedApp::window_pixel_size();
    // k is the number of window pixels per logical unit, never below 1. With a logical size of
    // 1280 by 720 and a window 1440 pixels high, k is 2: the viewport renders 2560 by 1440, and
    // the container has that size at a scale of 0.5, so it still covers 1280 by 720. A window 540
    // pixels high keeps k at 1. A height of 0 also leaves it at 1.
    if (px.y > 0) k = std::max(1.0f, static_cast<float>(px.y) / std::max(1.0f, logical.y));
    // Layout inside the viewport works in logical units whatever the pixel size, so ui code need
    // not know k.
    _vp->set_size_2d_override(logical);
    _vp->set_size(glm::ceil(logical * k));
    _svc->set_scale({1.0f / k, 1.0f / k});
    _svc->set_position({0, 0});
    _svc->set_size(logical * k);
}

void Home::_dirty(double secs) {
    if (!_vp) return;
    if (secs <= 0.0) {
        // Zero or less asks for a single redraw. While a window is open the viewport is redrawing
        // anyway, and switching it to Once would cut that window short.
        if (_vp->update != engine::SubViewport::Update::Always) {
            _vp->update = engine::SubViewport::Update::Once;
            _vp->request_update();
        }
        return;
    }
    _vp->update = engine::SubViewport::Update::Always;
    const double now = get_tree() ? get_tree()->time() : 0.0;
    // Windows can be extended but not shortened. One opened at 10.0 for 1.6 s ends at 11.6; input
    // at 10.5 asks for 11.2, and the end stays at 11.6.
    _dirty_until = std::max(_dirty_until, now + secs);
}

// ---------------------------------------------------------------------------------------------
// Header

std::unique_ptr<Control> Home::_chip(const std::string& icon, vec4 icol, const std::string& label, int value,
                                     const std::string& tip) {
    I18n* i = i18n();
    const bool e = en();
    auto row = MetaUI::hbox(9);
    row->tooltip_text = tip;
    // The row has to notice the pointer for its tooltip to appear, so it does not use Ignore as
    // the plain layout parts do.
    row->mouse_filter = MouseFilter::Pass;
    auto ic = MetaUI::ico(icon, icol, 26);
    ic->size_flags_v = engine::SIZE_SHRINK_CENTER;
    row->add_child(std::move(ic));
    auto colw = MetaUI::vbox(0);
    colw->size_flags_v = engine::SIZE_SHRINK_CENTER;
    colw->add_child(MetaUI::lbl(label, 11, MetaUI::MUTED, i ? MetaUI::font(e ? i->raj(600, 1) : i->font(600)) : nullptr));
    // Digits and percent sign come from the language service; without it they are plain digits and
    // "%".
    const std::string v = (i ? i->num(static_cast<long long>(value)) : std::to_string(value)) + (i ? i->pct() : "%");
    auto vl = MetaUI::lbl(v, 17, MetaUI::hex("#eef4f5"), i ? MetaUI::font(i->osw(600)) : nullptr);
    vl->set_name("ChipValue");
    colw->add_child(std::move(vl));
    row->add_child(std::move(colw));
    return row;
}

void Home::_build_header() {
    I18n* i = i18n();
    Campaign* c = campaign();
    const bool e = en();
    auto strip = std::make_unique<Control>("Header");
    strip->mouse_filter = MouseFilter::Ignore;
    Control* head = MetaUI::put(ui, std::move(strip));
    // The anchors span the full width at the top edge, so the bottom offset alone sets the height.
    head->set_anchors(0, 0, 1, 0);
    head->set_offset(engine::SIDE_LEFT, 0);
    head->set_offset(engine::SIDE_RIGHT, 0);
    head->set_offset(engine::SIDE_TOP, 0);
    head->set_offset(engine::SIDE_BOTTOM, HEAD_H);
    MetaUI::full(MetaUI::put(head, MetaUI::vgrad({{0.0f, MetaUI::hex("#050b0df2")}, {1.0f, MetaUI::hex("#050b0db3")}})));
    auto edge = DrawBox::make([](Control& b, Canvas& ci) {
        const float y = b.size().y - 1;
        ci.draw_rect(Rect2({0, y}, {b.size().x, 1}), MetaUI::hex("#2ed3b02e"));
        // Draws 22 pieces, each 10 wide, over the faint full-width line. Their alpha falls from 1
        // at the left to 1/22 in the last piece, which ends at x = 220. The divisor 22 is SEGMENTS
        // written out, so the two must change together.
        for (int s = 0; s < SEGMENTS; ++s)
            ci.draw_rect(Rect2({10.0f * s, y}, {10, 1}), MetaUI::alpha(MetaUI::TEAL, 1.0f - s / 22.0f));
    });
    MetaUI::full(MetaUI::put(head, std::move(edge)));

    auto row = MetaUI::hbox(16);
    row->set_name("HeaderRow");
    row->set_layout_direction(engine::LayoutDirection::LTR);

    // Logo.
    if (auto logo = MetaUI::tex(LOGO_PIC)) {
        auto im = MetaUI::img(logo, {46, 46});
        im->size_flags_v = engine::SIZE_SHRINK_CENTER;
        row->add_child(std::move(im));
    } else {
        // When the picture cannot be had, a hexagon with a Z-shaped stroke is drawn in the same 46
        // by 46 space, so the rest of the row does not move.
        auto im = DrawBox::make(
            [](Control& b, Canvas& ci) {
                const auto hp = MetaUI::hex_points(b.size() * 0.5f, 38, 44);
                const vec4 fill = MetaUI::hex("#0b2a2a");
                ci.draw_fan(hp, std::span<const vec4>(&fill, 1));
                MetaUI::pline(ci, hp, 2.0f, MetaUI::TEAL, true);
                MetaUI::seg(ci, {16, 15}, {30, 15}, 2.5f, MetaUI::TEAL_L);
                MetaUI::seg(ci, {30, 15}, {16, 31}, 2.5f, MetaUI::TEAL_L);
                MetaUI::seg(ci, {16, 31}, {30, 31}, 2.5f, MetaUI::TEAL_L);
            },
            false, {46, 46});
        im->set_name("LogoStandIn");
        im->size_flags_v = engine::SIZE_SHRINK_CENTER;
        row->add_child(std::move(im));
    }
    row->add_child(rule());

    // Campaign progress.
    {
        const int done = c ? c->done_count() : 0;
        auto colw = MetaUI::vbox(4);
        colw->size_flags_v = engine::SIZE_SHRINK_CENTER;
        auto top = MetaUI::hbox(10);
        top->set_layout_direction(e ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
        top->add_child(MetaUI::lbl(e ? "CAMPAIGN PROGRESS" : "پیشرفت کمپین", 14, MetaUI::hex("#c6d3d6"),
                                   i ? MetaUI::font(e ? i->raj(600, 1) : i->font(600)) : nullptr));
        const std::string n = std::to_string(done);
        // The total of 14 is written out in both strings and again in the share below, so a change
        // in the number of stages has to reach all three.
        auto cnt = std::make_unique<engine::RichLabel>(
            e ? "[color=#2ed3b0][font_size=18]" + n + "[/font_size][/color] of 14"
              : "[color=#2ed3b0][font_size=18]" + I18n::fa_digits(n) + "[/font_size][/color] از ۱۴",
            "ProgressCount");
        cnt->mouse_filter = MouseFilter::Ignore;
        cnt->add_font_size_override("font_size", 15);
        cnt->add_color_override("font_color", MetaUI::hex("#dfe9eb"));
        if (i) cnt->add_font_override("font", MetaUI::font(e ? i->raj(700) : i->font(800)));
        top->add_child(std::move(cnt));
        colw->add_child(std::move(top));
        // 7 stages done give 0.5, a half-filled bar; the clamp keeps the fill inside the bar for
        // counts above 14. The bar's function holds a copy, so it shows a new count after the next
        // rebuild.
        const float share = std::clamp(done / 14.0f, 0.0f, 1.0f);
        auto bar = DrawBox::make(
            [share](Control& b, Canvas& ci) {
                ci.draw_rect(Rect2({0, 0}, b.size()), MetaUI::hex("#ffffff14"));
                if (share > 0) ci.draw_rect(Rect2({0, 0}, {b.size().x * share, b.size().y}), MetaUI::TEAL);
            },
            false, {0, 3});
        bar->set_name("ProgressBar");
        colw->add_child(std::move(bar));
        row->add_child(std::move(colw));
    }
    row->add_child(MetaUI::spacer());

    if (auto sw = Splash::lang_switch(true)) {
        sw->size_flags_v = engine::SIZE_SHRINK_CENTER;
        row->add_child(std::move(sw));
    }
    row->add_child(rule());

    // Profile.
    {
        auto prof = MetaUI::hbox(9);
        prof->set_name("Profile");
        prof->mouse_filter = MouseFilter::Pass;
        if (c) prof->tooltip_text = tr2(Campaign::rank_of(c->points()));
        auto frame_box = MetaUI::rounded(vec4(0.0f), 7, MetaUI::hex("#c9d4d6aa"), 2);
        frame_box->content_margin = {5, 5, 5, 5};
        auto frame = MetaUI::panel(frame_box);
        frame->set_custom_minimum_size({34, 34});
        frame->size_flags_v = engine::SIZE_SHRINK_CENTER;
        frame->add_child(MetaUI::ico("user", MetaUI::hex("#dfe8ea"), 22));
        prof->add_child(std::move(frame));
        auto colw = MetaUI::vbox(0);
        colw->size_flags_v = engine::SIZE_SHRINK_CENTER;
        colw->add_child(MetaUI::lbl(e ? "You" : "شما", 11, MetaUI::MUTED,
                                    i ? MetaUI::font(e ? i->raj(600, 1) : i->font(600)) : nullptr));
        colw->add_child(MetaUI::lbl(e ? "The President" : "رئیس‌جمهور", 14, MetaUI::hex("#dfe8ea"),
                                    i ? MetaUI::font(e ? i->raj(700) : i->font(800)) : nullptr));
        prof->add_child(std::move(colw));
        row->add_child(std::move(prof));
    }
    // Without a campaign the chips show the values of a default Nation. The figures are read once
    // per build, which is why play_intro() asks for a rebuild when the briefing closes.
    const Campaign::Nation nat = c ? c->nation() : Campaign::Nation{};
    row->add_child(rule());
    auto trust = _chip("trust", MetaUI::hex("#9fe9d8"), tr2("اعتماد عمومی", "Public trust"), nat.trust,
                       tr2("اعتماد مردم به دولت: با مأموریت‌های کم‌پیامد بالا می‌رود",
                           "How far people trust the government: low-fallout missions raise it"));
    trust->set_name("TrustChip");
    row->add_child(std::move(trust));
    row->add_child(rule());
    auto control = _chip("control", MetaUI::GOLD, tr2("کنترل مراکز حیاتی", "Critical sites"), nat.control,
                         tr2("مراکز حیاتی که زیر کنترل مانده‌اند", "Critical sites still under control"));
    control->set_name("ControlChip");
    row->add_child(std::move(control));

    auto m = MetaUI::margin(std::move(row), 26, 0, 22, 0);
    MetaUI::full(MetaUI::put(head, std::move(m)));
}

// ---------------------------------------------------------------------------------------------
// Front menu

void Home::_build_menu() {
    auto box = MetaUI::box(vec4(0.0f), vec4(0.0f), 0, {0, 0, 0, 0}, {11, 11, 11, 11});
    auto wrap = MetaUI::panel(box);
    wrap->set_name("FrontMenu");
    wrap->mouse_filter = MouseFilter::Ignore;
    wrap->draw_fn = [](Control& c, Canvas& ci) {
        MetaUI::draw_glass(ci, c.size(), MetaUI::hex("#16232899"), MetaUI::hex("#0c1518d9"), MetaUI::hex("#2ec4b640"),
                           {0, 0, 0, 0}, true, true);
        // The brackets stand 7 units outside the panel on each side, hence the 14 added to its
        // size. The box made above has its own margin of 11 for the rows inside.
        MetaUI::brackets(ci, Rect2({-7, -7}, c.size() + vec2(14)), MetaUI::TEAL, 18, 2);
    };
    _menu_wrap = MetaUI::put(ui, std::move(wrap));
    auto rows = MetaUI::vbox(7);
    rows->set_layout_direction(en() ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    struct Row {
        const char* ic;
        TextPair title;
        bool danger;
    };
    // The order is fixed: menu_press() chooses the action by row index, and index 4 is the exit.
    // The loop below expects five rows.
    const Row table[] = {
        {"file", {"پرونده‌ی شما", "Your dossier"}, false},
        {"units", {"یگان‌ها و تجهیزات", "Units & equipment"}, false},
        {"book", {"آموزش", "Training"}, false},
        {"gear", {"تنظیمات", "Settings"}, false},
        {"exit", {"خروج", "Exit"}, true},
    };
    auto* col = MetaUI::put(_menu_wrap, std::move(rows));
    for (int r = 0; r < 5; ++r) {
        auto item = MenuItem::make(table[r].ic, tr2(table[r].title), "", table[r].danger);
        item->set_meta("no_click", true);
        MenuItem* it = MetaUI::put(col, std::move(item));
        // Hovering moves the same focus the arrow keys move, so there is one marked row at a time.
        // The row number is captured by value, as r changes with the loop.
        it->hovered.connect(*this, [this, r] { set_menu_focus(r); });
        it->pressed.connect(*this, [this, r] { menu_press(r); });
        menu_items.push_back(it);
        // The value rises from 0.30 for the first row to 0.54 for the fifth, so the rows come in
        // one after another.
        MetaUI::enter(it, 0.3 + 0.06 * r);
    }
    // menu_focus is not reset by a rebuild, so the new rows take over the mark of the old ones.
    set_menu_focus(menu_focus);

    // Bottom-left corner, growing upward; stays on the left in both languages.
    auto place = [this] {
        if (!_menu_wrap || !ui) return;
        // The width is capped at 270 and the height is what the rows need. The top follows from
        // that height, so the bottom edge stays put when the content grows.
        const float w = std::min(270.0f, MetaUI::vw(*ui, 26));
        const float h = _menu_wrap->get_combined_minimum_size().y;
        _menu_wrap->set_position({MetaUI::vw(*ui, 2.2f), ui->size().y - MetaUI::vh(*ui, 6) - h});
        _menu_wrap->set_size({w, h});
    };
    // Both connections are tied to the panel and end with it, so rebuilds do not pile them up. The
    // second is needed because a change in the rows' height moves the top edge without any resize
    // of ui.
    ui->resized.connect(*_menu_wrap, place);
    _menu_wrap->minimum_size_changed.connect(*_menu_wrap, place);
    place();
}

void Home::set_menu_focus(int i) {
    if (menu_items.empty()) return;
    const int n = static_cast<int>(menu_items.size());
    // Wraps in both directions. With five rows, 5 becomes 0, and -1 becomes ((-1 % 5) + 5) % 5 =
    // 4; the added n is needed because % keeps the sign in C++.
    menu_focus = ((i % n) + n) % n;
    for (int r = 0; r < n; ++r) menu_items[r]->set_focused(r == menu_focus);
}

void Home::menu_press(int i) {
    if (i < 0 || i >= static_cast<int>(menu_items.size())) return;
    play("ui_click", 0.5);
    // The exit row sounds a warning in place of the usual toggle.
    if (i == 4)
        play("ui_warning", 0.3);
    else
        play("ui_toggle_on", 0.45);
    switch (i) {
        case 0: modal("file"); break;
        case 1: open_armory(); break;
        case 2: modal("learn"); break;
        case 3: open_settings(); break;
        // The range check above leaves index 4, the exit row, for this case.
        default: open_exit(); break;
    }
}

// ---------------------------------------------------------------------------------------------
// Card host

void Home::_draw_card() {
    if (!card_box) return;
    _refresh_nodes();
    _dirty(WIN_CARD);
    for (size_t n = 0; n < card_box->child_count(); ++n) {
        // The old card is freed a little later, so it is hidden now and does not show through the
        // new one as that fades in.
        if (auto* c = dynamic_cast<Control*>(card_box->child(n))) c->hide();
        card_box->child(n)->queue_free();
    }
    // Both side anchors sit on the right edge, so _relayout_card() gives its left and right
    // offsets as negative distances from there.
    card_box->set_anchors(1, 0, 1, 0);
    _relayout_card();
    card_box->set_layout_direction(engine::LayoutDirection::LTR);
    // This method runs for each change of selection but the box lives until the next rebuild, so
    // the connection is made once per box. _build() clears the flag when it makes a new one.
    if (!_card_hooked) {
        _card_hooked = true;
        ui->resized.connect(*card_box, [this] { _relayout_card(); });
    }
    Control* card = MetaUI::put(card_box, HomeCard::build(sel, this));
    card->set_full_rect();
    card->set_modulate({1, 1, 1, 0});
    // Top and bottom start at the same offset and are moved together by the tween, so the card
    // slides up 10 units without changing its height.
    card->set_offset(engine::SIDE_TOP, 10);
    card->set_offset(engine::SIDE_BOTTOM, 10);
    auto tw = MetaUI::tween(card);
    tw->set_parallel(true);
    engine::ui_tween::alpha(*tw, card, 1.0f, CARD_IN);
    tw->tween_value(
        [card](double y) {
            card->set_offset(engine::SIDE_TOP, static_cast<float>(y));
            card->set_offset(engine::SIDE_BOTTOM, static_cast<float>(y));
        },
        10.0, 0.0, CARD_IN, engine::Ease::CubicOut);
}

void Home::_relayout_card() {
    if (!card_box || !ui) return;
    const float H = ui->size().y;
    const float cw = std::min(360.0f, MetaUI::vw(*ui, 31));
    const float right = MetaUI::vw(*ui, 1.6f);
    const bool touch = MetaUI::is_touch();
    const float top = touch ? 70.0f : 58.0f + MetaUI::vh(*ui, 2);
    float bottom = H - MetaUI::vh(*ui, 2.4f);
    // On touch devices top is 70, so this keeps the bottom at H - 12 or higher: 708 for a height
    // of 720.
    if (touch) bottom = std::min(bottom, top + H - 82.0f);
    // With a right margin of 20 and a width of 360, the offsets are -380 on the left and -20 on
    // the right.
    card_box->set_offset(engine::SIDE_LEFT, -right - cw);
    card_box->set_offset(engine::SIDE_RIGHT, -right);
    card_box->set_offset(engine::SIDE_TOP, top);
    card_box->set_offset(engine::SIDE_BOTTOM, bottom);
}

// ---------------------------------------------------------------------------------------------
// Sheets

void Home::modal(const std::string& kind, bool instant) {
    if (!modal_layer) return;
    auto sheet = HomeModals::build(kind, this);
    if (!sheet) {
        // A kind this build has no sheet for: say so and leave the open sheet alone.
        toast(tr2(NO_SCREEN));
        return;
    }
    // Has to come before close_modal(), which clears modal_kind. A sheet opened again with the
    // same kind, or put back after a language change, makes no sound.
    if (kind != modal_kind && !instant) play("radio_static_short", 0.18, 1.2);
    // Clears the kind and makes the layer ignore the pointer, so both are set after this call.
    // Silent, because one sheet gives way to another and the closing sound would be wrong.
    close_modal(true);
    _dirty(WIN_SHEET_OPEN);
    modal_kind = kind;
    modal_layer->mouse_filter = MouseFilter::Stop;

    auto back = std::make_unique<engine::Button>("", "Backdrop");
    back->focus_mode = engine::FocusMode::None;
    strip_styles(back.get());
    back->set_meta("no_click", true);
    auto dim = DrawBox::make([](Control& c, Canvas& ci) { ci.draw_rect(Rect2({0, 0}, c.size()), MetaUI::hex("#04080a99")); });
    MetaUI::full(MetaUI::put(back.get(), std::move(dim)));
    back->add_child(MetaUI::vignette(MetaUI::hex("#030607ee"), 0.0f));
    // Added before the sheet, so it lies beneath it: a press beside the sheet reaches this button
    // and closes the sheet.
    auto* bp = MetaUI::put(modal_layer, std::move(back));
    bp->set_full_rect();
    bp->pressed.connect(*this, [this] { close_modal(); });

    auto center = std::make_unique<engine::CenterContainer>();
    // The container covers the backdrop; if it took the pointer, presses beside the sheet would no
    // longer close it.
    center->mouse_filter = MouseFilter::Ignore;
    auto* ctr = MetaUI::put(modal_layer, std::move(center));
    ctr->set_full_rect();
    Control* sp = MetaUI::put(ctr, std::move(sheet));
    // An instant sheet is at full strength from the start, so a language change does not make it
    // fade in again.
    if (!instant) {
        sp->set_modulate({1, 1, 1, 0});
        engine::ui_tween::alpha(*MetaUI::tween(sp), sp, 1.0f, SHEET_IN);
    }
}

void Home::close_modal(bool silent) {
    // With no sheet there is no sound and no redraw, so select_stage() can call this without
    // looking first.
    if (!modal_layer || modal_layer->child_count() == 0) return;
    if (!silent) play("ui_toggle_off", 0.4);
    // key_input() and markers_shown() read the empty kind as "no sheet is open".
    modal_kind.clear();
    _dirty(WIN_SHEET_CLOSE);
    for (size_t n = 0; n < modal_layer->child_count(); ++n) {
        if (auto* c = dynamic_cast<Control*>(modal_layer->child(n))) c->hide();
        modal_layer->child(n)->queue_free();
    }
    // The layer covers the whole ui; left on Stop it would block the menu and the map once the
    // sheet is gone.
    modal_layer->mouse_filter = MouseFilter::Ignore;
}

void Home::select_stage(int id) {
    // Set before the card is drawn, as _draw_card() builds from it. Whether the stage is open is
    // not tested here; start() does that.
    sel = id;
    close_modal();
    _draw_card();
}

// ---------------------------------------------------------------------------------------------
// Toast

void Home::_build_toast() {
    const bool e = en();
    auto sb = MetaUI::box(MetaUI::hex("#0b1416e6"), MetaUI::hex("#2ed3b055"), 1, {0, 0, 0, 0}, {16, 8, 16, 9});
    // The thick accent edge changes side with the language: entry 0 in English, entry 2 in
    // Persian. The other edges stay at 1.
    sb->border_width[e ? 0 : 2] = 3;
    auto pill = MetaUI::panel(sb);
    pill->set_name("Toast");
    I18n* i = i18n();
    auto l = e ? MetaUI::lbl("", 14, INK(), i ? MetaUI::font(i->ui(600, 1)) : nullptr)
               : MetaUI::lbl("", 13, INK(), i ? MetaUI::font(i->font(500)) : nullptr);
    _toast_text = MetaUI::put(pill.get(), std::move(l));
    // The pill stays in the view at all times and is merely transparent between messages.
    pill->set_modulate({1, 1, 1, 0});
    toast_lbl = MetaUI::put(ui, std::move(pill));
}

void Home::toast(const std::string& msg) {
    if (!toast_lbl || !_toast_text || !ui) return;
    _toast_text->set_text(msg);
    // The size comes from the text, so the text is set first; the position below in turn needs
    // this size.
    toast_lbl->set_size(toast_lbl->get_combined_minimum_size());
    const float H = ui->size().y;
    // The pill starts 10 units low and rises into place. For a height of 720 and a pill of 40, top
    // is 684 - 40 + 10 = 654 and it comes to rest at 644, its lower edge at 95% of the height.
    const float top = 0.95f * H - toast_lbl->size().y + 10;
    toast_lbl->set_position({(ui->size().x - toast_lbl->size().x) / 2, top});
    // A new message replaces one still showing; with the old tween alive, its fade-out would hide
    // the new text early.
    if (_toast_tw) _toast_tw->kill();
    _dirty(WIN_TOAST);
    _toast_tw = MetaUI::tween(toast_lbl);
    Control* p = toast_lbl;
    engine::ui_tween::alpha(*_toast_tw, p, 1.0f, TOAST_IN);
    // Makes the rise run together with the fade-in. The hold and the fade-out then follow in turn.
    _toast_tw->parallel();
    engine::ui_tween::position(*_toast_tw, p, {p->position().x, top - 10}, TOAST_IN);
    _toast_tw->interval(TOAST_HOLD);
    engine::ui_tween::alpha(*_toast_tw, p, 0.0f, TOAST_OUT);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

void Home::key_input(engine::UiEvent& e) {
    if (e.kind != engine::UiEventKind::Key || !e.pressed || e.handled) return;
    // While the briefing, the armory or the pause menu is up, keys are left unhandled for them and
    // do not move the menu beneath.
    if (_intro || armory || Pause::is_open()) return;
    _dirty(WIN_INPUT);
    if (!modal_kind.empty()) {
        if (e.key == engine::KEY_ESCAPE) {
            close_modal();
            e.handled = true;
        }
        // With a sheet open, Escape is the one key that acts here; the others must not move the
        // focus or the selection behind it.
        return;
    }
    switch (e.key) {
        case engine::KEY_DOWN: set_menu_focus(menu_focus + 1); break;
        case engine::KEY_UP: set_menu_focus(menu_focus - 1); break;
        case engine::KEY_ENTER:
        case engine::KEY_KP_ENTER: menu_press(menu_focus); break;
        case engine::KEY_RIGHT:
        case engine::KEY_LEFT: {
            Campaign* c = campaign();
            // Leaving through break still marks the key as handled, although there is no stage to
            // step to.
            if (!c || open_stages(*c).empty()) break;
            sel = step_selection(*c, sel, e.key == engine::KEY_RIGHT ? 1 : -1);
            play("ui_toggle_on", 0.4);
            _draw_card();
            break;
        }
        // Returns before the mark below, so other keys stay free for other listeners.
        default: return;
    }
    e.handled = true;
}

std::vector<int> Home::open_stages(const Campaign& c) {
    std::vector<int> out;
    // Keeps the order of STAGES(), which is thus the order in which the arrow keys step through
    // the stages.
    for (const Stage& s : c.STAGES())
        if (c.is_open(s.id)) out.push_back(s.id);
    return out;
}

int Home::step_selection(const Campaign& c, int sel, int dir) {
    const std::vector<int> open = open_stages(c);
    if (open.empty()) return sel;
    const auto it = std::find(open.begin(), open.end(), sel);
    const int at = it == open.end() ? -1 : static_cast<int>(it - open.begin());
    const int n = static_cast<int>(open.size());
    // Wraps like the menu focus. With stages 1, 2 and 5 open, a step right from 5 gives index 3 %
    // 3 = 0, stage 1; a step left from 1 gives index -1, which wraps to 2, stage 5.
    return open[(((at + dir) % n) + n) % n];
}

// ---------------------------------------------------------------------------------------------
// Stage start

void Home::start(int id) {
    Campaign* c = campaign();
    // _starting blocks a second press while the screen is fading out.
    if (!c || !c->is_open(id) || _starting) return;
    _start(id);
}

void Home::_start(int id) {
    // Used without a null test below: start() has already checked the campaign and that the stage
    // is open.
    Campaign* c = campaign();
    engine::SceneTree* tree = get_tree();
    if (!engine::SceneTree::has_scene(scene_name(Campaign::GAME_SCENE))) {
        // The choice is still stored, so the same stage is selected next time. _starting stays
        // false and the button can be pressed again.
        c->set_current(id);
        play("ui_warning", 0.3);
        toast(tr2(NO_GAME_SCENE));
        return;
    }
    _starting = true;
    // Set before the battle begins, because GameOver records its result for the campaign's current
    // stage.
    c->set_current(id);
    if (auto* d = find_service<Device>(tree, "Device")) d->set_menu_mode(false);
    _dirty(WIN_START);
    play("ui_command_confirm", 0.75);
    play("radio_static_short", 0.3, 0.95);
    static std::mt19937 rng{std::random_device{}()};
    // Both ends are included, so the sound is one of "squad_select_01" to "squad_select_03".
    const int pick = std::uniform_int_distribution<int>(1, 3)(rng);
    const std::string voice = "squad_select_0" + std::to_string(pick);
    play(voice.c_str(), 0.5);
    if (ui) {
        // Puts the pivot in the middle, so the screen grows evenly outward and not away from its
        // top-left corner.
        ui->set_pivot(ui->size() / 2.0f);
        _start_tw = MetaUI::tween(ui);
        _start_tw->set_parallel(true);
        engine::ui_tween::alpha(*_start_tw, ui, 0.0f, START_FADE);
        // Multiplies the scale ui already has, which need not be 1 after it was fitted.
        engine::ui_tween::scale(*_start_tw, ui, ui->scale() * START_SCALE, START_GROW);
    }
    // On failure the view is by now fading to nothing, so after the wait it is built anew at full
    // strength and starting is allowed again. The toast comes after _build(), which replaces the
    // pill. On success _starting stays set.
    if (!c->start_stage(id) && tree) {
        auto t = tree->create_timer(START_RETRY);
        t->timeout.connect(*this, [this] {
            _starting = false;
            _build();
            toast(tr2(NO_GAME_SCENE));
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Armory, briefing, settings and exit

void Home::open_armory() {
    // One armory at a time; the pointer also tells key_input() and _build() that it is open.
    if (armory) return;
    auto a = armory_factory ? armory_factory() : engine::SceneTree::make_scene("armory");
    if (!a) {
        toast(tr2(NO_SCREEN));
        return;
    }
    armory = add_child(std::move(a));
    // Clears the pointer as the armory leaves the tree, so it can be opened again and the keys
    // work on the home screen once more.
    armory->tree_exiting.connect(*this, [this] { armory = nullptr; });
}

void Home::play_intro(bool replay) {
    if (_intro) return;
    std::unique_ptr<engine::Node> n;
    if (intro_factory) {
        n = intro_factory(replay);
    } else if ((n = engine::SceneTree::make_scene("intro"))) {
        n->set_meta("replay", replay);  // read by the briefing when it enters the tree
    }
    // Unlike the armory, a missing briefing is passed over without a toast, since it may be asked
    // for on entry without any press by the player.
    if (!n) return;
    _intro = add_child(std::move(n));
    _intro->tree_exiting.connect(*this, [this] {
        // Cleared first, so the rebuild does not try to keep a briefing that is leaving. The
        // rebuild itself is put off through a tween because the tree is in the middle of removing
        // the node; when the home screen is leaving too, there is none.
        _intro = nullptr;
        // Rebuild once the briefing is gone, so the header shows the meters its choice moved.
        if (is_inside_tree()) create_tween()->callback([this] { _build(); });
    });
}

void Home::open_settings() {
    engine::SceneTree* tree = get_tree();
    Pause::Options o;
    o.quiet = true;
    o.on_intro = [tree] {
        // Looks for the home screen when the button is used and does not capture this, so nothing
        // happens if another scene is current by then.
        if (auto* h = tree ? dynamic_cast<Home*>(tree->current_scene()) : nullptr) h->play_intro(true);
    };
    Pause::open("settings", std::move(o), tree);
}

void Home::open_exit() {
    engine::SceneTree* tree = get_tree();
    Pause::Options o;
    o.quiet = true;
    o.msg = {"از بازی خارج می‌شوی. پیشرفت کمپین ذخیره شده است.",
             "You are leaving the game. Your campaign progress is saved."};
    o.on_yes = [tree] {
        if (!tree) return;
        // Writes out pending progress before the program is told to quit, to match what the
        // message promises.
        if (auto* s = find_service<Save>(tree, "Save")) s->flush();
        tree->quit();
    };
    Pause::open("confirm", std::move(o), tree);
}

// ---------------------------------------------------------------------------------------------
// Language

void Home::_on_lang(const std::string&) {
    // A copy, because _build() clears modal_kind; the sheet is then put back in the new language
    // without sound or fade.
    const std::string kind = modal_kind;
    if (I18n* i = i18n()) set_theme(i->theme_ptr());
    _build();
    if (!kind.empty()) modal(kind, true);
}

// Markers are for the bare map: a sheet, the armory or the briefing hides them, and so does a map
// that has not been built.
bool Home::markers_shown() const { return modal_kind.empty() && !armory && !_intro && _map_root; }

}  // namespace zk
