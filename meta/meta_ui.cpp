/*
 * Supplies the palette, scaling, style boxes and widget factories from which the menu screens are
 * assembled. Scaling flows from css_size(), which finds the screen's size in CSS pixels, through
 * scale_for(), which turns it into a zoom, to fit(), which applies the zoom to a root control and
 * repeats this when the viewport changes size. The factories return owned widgets that are not yet
 * in a tree, and the decorative ones ignore the mouse so that input reaches the controls around
 * them. enter() fades such widgets in once they are in a tree.
 */
#include "meta/meta_ui.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/args.h"
#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/container.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/viewport.h"
#include "services/device.h"
#include "services/engine_font_source.h"
#include "services/service_lookup.h"

namespace zk {

using engine::Control;
using engine::MouseFilter;

// These colours are set by calls to hex() during static initialisation, so a static initialiser in
// another file may run before they have their values.
const MetaUI::Vec4 MetaUI::TEAL = hex("#2ed3b0");
const MetaUI::Vec4 MetaUI::TEAL_L = hex("#6cf2d6");
const MetaUI::Vec4 MetaUI::TEAL_D = hex("#179880");
const MetaUI::Vec4 MetaUI::CARD_TEAL = hex("#35d9cb");
const MetaUI::Vec4 MetaUI::ARM_TEAL = hex("#16e0cf");
const MetaUI::Vec4 MetaUI::RED = hex("#e34b3f");
const MetaUI::Vec4 MetaUI::RED_L = hex("#ff8a80");
const MetaUI::Vec4 MetaUI::GOLD = hex("#f0a640");
const MetaUI::Vec4 MetaUI::CARD_GOLD = hex("#d7a84c");
const MetaUI::Vec4 MetaUI::HOT = hex("#f07a3a");
const MetaUI::Vec4 MetaUI::INK = hex("#e6eef0");
const MetaUI::Vec4 MetaUI::INK2 = hex("#dce8e7");
const MetaUI::Vec4 MetaUI::MUTED = hex("#7f969b");
const MetaUI::Vec4 MetaUI::MUTED2 = hex("#8fa3a7");
const MetaUI::Vec4 MetaUI::BG = hex("#040809");
const MetaUI::Vec4 MetaUI::ON_TEAL = hex("#04221c");

namespace {

// Base zoom of a screen laid out at CSS size c.
constexpr float BASE_H = 700.0f, BASE_W = 1240.0f, BASE_MIN = 0.55f;
// Zoom of touch menus: larger rows on small screens.
constexpr float TOUCH_H = 540.0f, TOUCH_W = 1150.0f, TOUCH_MIN = 0.68f;
constexpr float BUTTON_MIN_H = 44.0f;

// "--css=WxH", read once for the life of the process.
const std::optional<std::pair<int, int>>& css_arg() {
    static const std::optional<std::pair<int, int>> v = engine::Args::user().css();
    return v;
}

bool mobile_platform() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

}  // namespace

MetaUI::Vec4 MetaUI::hex(std::string_view text) { return engine::parse_hex_color(text, Vec4(1.0f)); }

// A "--css" size counts as touch too, so a desktop run with that argument gets the touch zooms.
bool MetaUI::is_touch() { return mobile_platform() || engine::Args::user().mobile() || css_arg().has_value(); }

// The command line wins over the device, and the device over the viewport. Off mobile platforms,
// or without a Device service, the viewport size itself serves as the CSS size.
MetaUI::Vec2 MetaUI::css_size(Vec2 vp) {
    if (const auto& c = css_arg()) return {static_cast<float>(c->first), static_cast<float>(c->second)};
    if (mobile_platform()) {
        if (Device* d = find_service<Device>("Device")) {
            // One CSS pixel is 1/160 inch: at 420 dpi the ratio is 2.625, so a 2400 x 1080 window
            // counts as about 914 x 411. The floor of 1 stops a low or zero dpi from enlarging the
            // result or dividing by zero.
            const double px = std::max(1.0, d->host().screen_dpi() / 160.0);
            return Vec2(d->host().window_size()) / static_cast<float>(px);
        }
    }
    return vp;
}

// p is a percentage, so 50 gives half the CSS width. The result is 0 while the control has no
// viewport, so sizes computed too early collapse.
float MetaUI::vw(const Control& ctrl, float p) {
    const engine::Viewport* v = ctrl.viewport();
    return v ? css_w(v->size()) * p / 100.0f : 0.0f;
}

float MetaUI::vh(const Control& ctrl, float p) {
    const engine::Viewport* v = ctrl.viewport();
    return v ? css_h(v->size()) * p / 100.0f : 0.0f;
}

// For a CSS size of 914 x 411 the base zoom is min(411 / 700, 914 / 1240) = 0.587. On touch, "uim"
// gets min(411 / 540, 914 / 1150) = 0.761 and "hud" gets 0.587 * 1.2 = 0.705. Without touch both
// keep the base zoom, as does an unknown kind.
float MetaUI::scale_for(Vec2 vp, Vec2 css, std::string_view kind, bool touch) {
    if (css.x <= 0.0f || css.y <= 0.0f) return 1.0f;
    const float base = std::clamp(std::min(css.y / BASE_H, css.x / BASE_W), BASE_MIN, 1.0f);
    float z = base;
    if (kind == "uim" && touch)
        z = std::clamp(std::min(css.y / TOUCH_H, css.x / TOUCH_W), TOUCH_MIN, 1.0f);
    else if (kind == "hud" && touch)
        z = std::min(1.0f, base * 1.2f);
    else if (kind == "none")
        z = 1.0f;
    // Converts the zoom from CSS pixels to viewport units by height alone. With a viewport 720
    // high, 0.761 becomes 0.761 * 720 / 411 = 1.333.
    return z * vp.y / css.y;
}

float MetaUI::ui_scale(Vec2 vp, std::string_view kind) { return scale_for(vp, css_size(vp), kind, is_touch()); }

void MetaUI::fit(Control* root, std::string_view kind) {
    engine::Viewport* vp = root ? root->viewport() : nullptr;
    // Without a viewport nothing is applied or connected, so call this after root has entered the
    // tree.
    if (!vp) return;
    // kind is copied into a string because the lambda outlives this call, and the view might by
    // then point at freed text.
    auto apply = [root, vp, k = std::string(kind)] {
        const Vec2 v = vp->size();
        float s = ui_scale(v, k);
        if (s <= 0.0f) s = 1.0f;
        root->set_scale({s, s});
        root->set_position({0.0f, 0.0f});
        // Dividing by the scale makes the scaled root cover the viewport exactly: 1280 x 720 at
        // scale 1.25 is laid out as 1024 x 576.
        root->set_size(v / s);
    };
    apply();
    vp->size_changed.connect(*root, apply);
}

MetaUI::Tex MetaUI::tex(const std::string& path) {
    static std::map<std::string, Tex> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    Tex t;
    if (auto im = engine::Resources::image(path); im && !im->empty()) t = engine::Texture::from_image(*im);
    // A failed load is cached as well, so a missing image is tried once and then stays null for
    // the rest of the run.
    cache.emplace(path, t);
    return t;
}

MetaUI::Box MetaUI::box(Vec4 bg, Vec4 border, float bw, Quad cut, Quad pad) {
    auto s = std::make_shared<engine::StyleBoxFlat>();
    s->bg_color = bg;
    s->border_color = border;
    s->set_border_width_all(bw);
    s->corner_radius = cut;
    // One segment per corner turns the radius into a straight cut; rounded() raises this to 6 for
    // a curve.
    s->corner_detail = 1;
    s->anti_aliasing = true;
    s->content_margin = pad;
    return s;
}

MetaUI::Box MetaUI::rounded(Vec4 bg, float r, Vec4 border, float bw) {
    auto s = box(bg, border, bw, {r, r, r, r});
    s->corner_detail = 6;
    return s;
}

std::shared_ptr<engine::StyleBoxEmpty> MetaUI::empty() {
    auto s = std::make_shared<engine::StyleBoxEmpty>();
    s->set_content_margin_all(0.0f);
    return s;
}

MetaUI::Font MetaUI::font(const FontRef& f) { return EngineFontSource::font_of(f); }

std::unique_ptr<engine::Label> MetaUI::lbl(const std::string& text, float size, Vec4 col, Font f,
                                           engine::TextAlign align) {
    auto l = std::make_unique<engine::Label>(text);
    l->add_font_size_override("font_size", size);
    l->add_color_override("font_color", col);
    // Without a font the label keeps the one from its theme.
    if (f) l->add_font_override("font", std::move(f));
    l->set_horizontal_alignment(align);
    l->set_vertical_alignment(engine::VAlign::Center);
    l->mouse_filter = MouseFilter::Ignore;
    return l;
}

engine::Label* MetaUI::wrap(engine::Label* l) {
    l->set_autowrap(engine::TextWrap::WordSmart);
    // The small minimum width lets a layout make the label narrower than its text, which then
    // wraps.
    l->set_custom_minimum_size({10.0f, l->custom_minimum_size().y});
    return l;
}

engine::Label* MetaUI::shadow(engine::Label* l, Vec4 col, Vec2 off, float outline) {
    l->add_color_override("font_shadow_color", col);
    // Offsets are rounded to whole units, so one below 0.5 disappears.
    l->add_constant_override("shadow_offset_x", std::round(off.x));
    l->add_constant_override("shadow_offset_y", std::round(off.y));
    if (outline > 0.0f) {
        l->add_constant_override("outline_size", outline);
        l->add_color_override("font_outline_color", col);
    }
    return l;
}

std::unique_ptr<engine::TextureRect> MetaUI::img(Tex t, Vec2 sz, engine::StretchMode mode) {
    auto r = std::make_unique<engine::TextureRect>();
    // The minimum size then comes from sz alone. The texture may be null at first and set later
    // without moving the layout, as MenuItem::build() does.
    r->set_ignore_texture_size(true);
    r->set_texture(std::move(t));
    r->set_stretch(mode);
    r->set_custom_minimum_size(sz);
    r->mouse_filter = MouseFilter::Ignore;
    return r;
}

Control* MetaUI::full(Control* c) {
    c->set_full_rect();
    return c;
}

std::unique_ptr<engine::HBoxContainer> MetaUI::hbox(float sep) {
    auto b = std::make_unique<engine::HBoxContainer>();
    b->add_constant_override("separation", sep);
    b->mouse_filter = MouseFilter::Ignore;
    return b;
}

std::unique_ptr<engine::VBoxContainer> MetaUI::vbox(float sep) {
    auto b = std::make_unique<engine::VBoxContainer>();
    b->add_constant_override("separation", sep);
    b->mouse_filter = MouseFilter::Ignore;
    return b;
}

std::unique_ptr<engine::PanelContainer> MetaUI::panel(std::shared_ptr<engine::StyleBox> sb) {
    auto p = std::make_unique<engine::PanelContainer>();
    p->add_stylebox_override("panel", std::move(sb));
    p->mouse_filter = MouseFilter::Ignore;
    return p;
}

std::unique_ptr<engine::MarginContainer> MetaUI::margin(std::unique_ptr<Control> c, float l, float t, float r,
                                                        float b) {
    auto m = std::make_unique<engine::MarginContainer>();
    m->set_margins(l, t, r, b);
    m->mouse_filter = MouseFilter::Ignore;
    if (c) m->add_child(std::move(c));
    return m;
}

std::unique_ptr<Control> MetaUI::spacer(bool h) {
    auto s = std::make_unique<Control>("Spacer");
    if (h)
        s->size_flags_h = engine::SIZE_EXPAND_FILL;
    else
        s->size_flags_v = engine::SIZE_EXPAND_FILL;
    s->mouse_filter = MouseFilter::Ignore;
    return s;
}

std::unique_ptr<engine::Button> MetaUI::button(const std::string& text, std::shared_ptr<engine::StyleBox> normal,
                                               std::shared_ptr<engine::StyleBox> hover, Font f, float size, Vec4 col,
                                               Vec4 hover_col) {
    auto b = std::make_unique<engine::Button>(text);
    b->focus_mode = engine::FocusMode::All;
    // A null hover box means the button looks the same when hovered or pressed.
    if (!hover) hover = normal;
    b->add_stylebox_override("normal", normal);
    b->add_stylebox_override("disabled", normal);
    b->add_stylebox_override("hover", hover);
    b->add_stylebox_override("pressed", hover);
    b->add_stylebox_override("hover_pressed", hover);
    // The button can take keyboard focus, but the empty box means that no focus frame is drawn for
    // it.
    b->add_stylebox_override("focus", empty());
    b->add_font_size_override("font_size", size);
    // A fully transparent hover_col stands for "no hover colour" and falls back to col.
    const Vec4 hot = hover_col.a > 0.0f ? hover_col : col;
    b->add_color_override("font_color", col);
    b->add_color_override("font_focus_color", col);
    b->add_color_override("font_hover_color", hot);
    b->add_color_override("font_pressed_color", hot);
    b->add_color_override("font_hover_pressed_color", hot);
    if (f) b->add_font_override("font", std::move(f));
    b->set_custom_minimum_size({0.0f, BUTTON_MIN_H});
    return b;
}

std::unique_ptr<engine::TextureRect> MetaUI::scanlines(float a) {
    auto r = img(scan_tex(), {0, 0}, engine::StretchMode::Tile);
    r->set_full_rect();
    r->set_modulate({1.0f, 1.0f, 1.0f, a});
    return r;
}

std::unique_ptr<engine::TextureRect> MetaUI::vignette(Vec4 edge, float inner, Vec2 center) {
    // The clear stops keep the edge's own red, green and blue with zero alpha, so the fade changes
    // only in opacity and does not darken on the way. The centre stays clear out to inner, a
    // fraction of the gradient's radius.
    const engine::ui_images::Stops stops = {{0.0f, alpha(edge, 0.0f)}, {inner, alpha(edge, 0.0f)}, {1.0f, edge}};
    auto im = engine::ui_images::radial_gradient(128, 128, center, {0.72f, 0.72f}, stops);
    auto r = img(engine::Texture::from_image(im), {0, 0}, engine::StretchMode::Scale);
    r->set_full_rect();
    return r;
}

std::unique_ptr<engine::TextureRect> MetaUI::vgrad(const engine::ui_images::Stops& stops, bool horizontal) {
    // 64 pixels along the gradient and 4 across are enough, since the picture is stretched to the
    // widget's size.
    auto im = horizontal ? engine::ui_images::linear_gradient(64, 4, stops, true)
                         : engine::ui_images::linear_gradient(4, 64, stops, false);
    return img(engine::Texture::from_image(im), {0, 0}, engine::StretchMode::Scale);
}

std::shared_ptr<engine::Tween> MetaUI::tween(engine::Node* node) { return node->create_tween(); }

void MetaUI::enter(Control* item, double delay, double dur, Vec2 from) {
    if (!item) return;
    Vec4 m = item->modulate();
    // Hidden at once rather than when the tween starts, or the item would show at full strength
    // during the delay.
    m.a = 0.0f;
    item->set_modulate(m);
    auto start = [item, delay, dur, from] {
        auto t = tween(item);
        // Fade and slide run together; in sequence the slide would wait for the fade to end.
        t->set_parallel(true);
        engine::ui_tween::alpha(*t, item, 1.0f, dur).delay(delay);
        // A container places its children itself and would fight a position tween, so such items
        // only fade.
        if (!dynamic_cast<engine::Container*>(item->get_parent())) {
            // Read when the animation starts, not when enter() is called, so a position set in
            // between is respected. With from = (0, 20) the item starts 20 below home and moves
            // up.
            const Vec2 home = item->position();
            item->set_position(home + from);
            engine::ui_tween::position(*t, item, home, dur).delay(delay);
        }
    };
    if (item->is_inside_tree()) {
        start();
        return;
    }
    // Tweens run only on nodes inside a tree: start when the item enters one.
    auto once = std::make_shared<engine::Connection>();
    *once = item->tree_entered.connect(*item, [start, once] {
        // Disconnects before starting, so that leaving and re-entering the tree does not replay
        // the entrance. The connection is held in a shared pointer because the lambda must refer
        // to a handle that exists only once connect() has returned.
        once->disconnect();
        start();
    });
}

}  // namespace zk
