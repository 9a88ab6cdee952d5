// The loading screen's picture: background, shading, frame, status texts, title lockup,
// loader with its bar, the cast cards and the language switch.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/args.h"
#include "engine/gfx/canvas_material.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/text_layout.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/viewport.h"
#include "meta/draw_box.h"
#include "meta/meta_ui.h"
#include "meta/splash.h"
#include "services/campaign.h"
#include "services/i18n.h"
#include "services/service_lookup.h"
#include "services/sfx.h"

namespace zk {

using engine::Control;
using engine::Label;
using F2 = glm::vec2;
using V4 = glm::vec4;

namespace {

// The frame, the corner texts, the loader and the cards all measure from this share, so changing
// it moves them together. On a screen 1080 high a bar is 45.36 high.
constexpr float BAR_H = 0.042f;  // letterbox bars, share of the screen height
// Seconds for one direction of the zoom, so going in and back out takes 90.
constexpr double ZOOM_TIME = 45.0;
constexpr float ZOOM_FROM = 1.03f, ZOOM_TO = 1.1f;
constexpr const char* BG_PICTURE = "assets/ui/loading_bg.webp";
constexpr const char* LOGO = "assets/ui/logo.webp";
constexpr const char* VERSION = "v0.9 · BUILD 1204";
constexpr const char* SILVER_SHADER = "meta/shaders/silver.glsl";

// Adds an empty layer that lets the pointer through, leaving presses to the root or to the
// language switch. The parent owns the control; the returned pointer is just for further set-up.
Control* plain(Control* parent, const char* name) {
    auto c = std::make_unique<Control>(name);
    c->mouse_filter = engine::MouseFilter::Ignore;
    return MetaUI::put(parent, std::move(c));
}

// Places c with its minimum size so that the given point of it lies at p (fractions of its size).
void place(Control* c, F2 p, F2 pivot) {
    // The size is taken at the moment of the call, so contents and custom minimum sizes have to be
    // set before it. With pivot {1, 0} and p.x = 1866, a row 200 wide starts at x = 1666 and ends
    // at 1866.
    const F2 s = c->get_combined_minimum_size();
    c->set_rect(engine::Rect2(p - s * pivot, s));
}

// A rounded square outline of side s, corner radius r, as a polygon.
std::vector<F2> rounded_square(float inset, float side, float r) {
    std::vector<F2> pts;
    // Corner centres in the order top right, bottom right, bottom left, top left. The arcs below
    // run in the same order, which keeps the outline from crossing itself.
    const F2 centres[4] = {{inset + side - r, inset + r}, {inset + side - r, inset + side - r},
                           {inset + r, inset + side - r}, {inset + r, inset + r}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= 6; ++k) {
            // Seven points per quarter circle, 28 in all. Corner 0 runs from -90 to 0 degrees;
            // with y pointing down, its first point is straight above the centre, on the top edge.
            // The straight sides appear by joining one arc's last point to the next arc's first.
            const float a = (static_cast<float>(c) - 1.0f + static_cast<float>(k) / 6.0f) * 1.5707963f;
            pts.push_back(centres[c] + r * F2(std::cos(a), std::sin(a)));
        }
    return pts;
}

}  // namespace

// May return null, so callers here test it. Without the service the texts fall back to fa and the
// labels get no font of their own.
I18n* Splash::i18n() const { return find_service<I18n>(get_tree(), "I18n"); }

bool Splash::en() const {
    const I18n* i = i18n();
    return i && i->is_en();
}

std::string Splash::tr(const TextRow& t) const { return std::string(en() ? t.en : t.fa); }

// A percentage of the root's width, and 0 until build() has set _root. For a width of 1920, vw(26)
// is 499.2.
float Splash::vw(float p) const { return _root ? _root->size().x * p / 100.0f : 0.0f; }
float Splash::vh(float p) const { return _root ? _root->size().y * p / 100.0f : 0.0f; }

std::string Splash::counter_text() const {
    const auto steps = seq(mode);
    const auto it = std::find(steps.begin(), steps.end(), _stage);
    // Counted from 1: in boot, "city" has index 2 and gives "STEP 3/5". A step name that is not in
    // the sequence would give one more than the step count.
    const long long at = (it - steps.begin()) + 1, n = static_cast<long long>(steps.size());
    if (en()) return "STEP " + std::to_string(at) + "/" + std::to_string(n);
    const I18n* i = i18n();
    return "مرحله " + (i ? i->num(at) : I18n::fa_digits(std::to_string(at))) + " از " +
           (i ? i->num(n) : I18n::fa_digits(std::to_string(n)));
}

void Splash::write_labels() {
    // The labels are null before loader() has made them, and again for a moment inside relabel(),
    // so both are tested. A step without a table entry leaves the previous label text standing.
    if (_counter) _counter->set_text(counter_text());
    if (_step_label)
        if (const SplashStage* s = MetaData::sp_stage(_stage)) _step_label->set_text(tr(s->label));
}

std::unique_ptr<engine::PanelContainer> Splash::lang_switch(bool home) {
    // This method is static and has no node to start from, so it looks the services up without a
    // tree.
    I18n* i = find_service<I18n>("I18n");
    const std::string cur = i ? i->lang() : "fa";
    auto frame = MetaUI::panel(MetaUI::box(home ? V4(0.0f) : MetaUI::hex("#050a0cb3"), MetaUI::hex("#ffffff33"), 1,
                                           {0, 0, 0, 0}, {1, 1, 1, 1}));
    frame->mouse_filter = engine::MouseFilter::Stop;
    // Fixed so that the two buttons keep their places whatever the language is.
    frame->set_layout_direction(engine::LayoutDirection::LTR);
    auto row = MetaUI::hbox(0);
    for (const auto& [key, text] : {std::pair{"fa", "فا"}, std::pair{"en", "EN"}}) {
        const bool on = cur == key;
        const MetaUI::Quad pad = home ? MetaUI::Quad{11, 5, 11, 5} : MetaUI::Quad{15, 6, 15, 6};
        auto normal = MetaUI::box(on ? MetaUI::TEAL : V4(0.0f), V4(0.0f), 0, {0, 0, 0, 0}, pad);
        // The selected button and both home buttons reuse the normal box, so their background does
        // not change under the pointer.
        auto hover = (on || home) ? normal : MetaUI::box(MetaUI::hex("#ffffff14"), V4(0.0f), 0, {0, 0, 0, 0}, pad);
        MetaUI::Font f;
        if (i) f = MetaUI::font(home && std::string_view(key) == "en" ? i->raj(700, 1) : i->font(700));
        auto b = MetaUI::button(text, normal, hover, f, home ? 13.0f : 12.0f, on ? MetaUI::ON_TEAL : MetaUI::hex("#9fb0b4"),
                                on ? V4(0.0f) : V4(1.0f));
        b->focus_mode = engine::FocusMode::None;
        b->set_custom_minimum_size({0, 0});
        // The button of the current language gets no handler, so pressing it neither plays the
        // sound nor sets the language again.
        if (!on)
            b->pressed.connect([k = std::string(key)] {
                // Services are looked up at the press rather than captured, so the button holds no
                // pointer to them. It keeps just its own copy of the language key.
                if (Sfx* s = find_service<Sfx>("Sfx")) s->play("ui_toggle_on", 0.45, 1.1);
                if (I18n* l = find_service<I18n>("I18n")) l->set_lang(k);
            });
        row->add_child(std::move(b));
    }
    frame->add_child(std::move(row));
    return frame;
}

// Builds the layers from back to front: base, picture, shading, cast, frame, texts. The order of
// the calls is the stacking order, so moving one changes what covers what.
void Splash::build() {
    auto root = std::make_unique<Control>("SplashRoot");
    root->mouse_filter = engine::MouseFilter::Stop;  // nothing below can be pressed
    if (I18n* i = i18n()) {
        root->set_theme(i->theme_ptr());
        i->lang_changed.connect(*this, [this](const std::string&) { relabel(); });
    }
    _root = MetaUI::put(this, std::move(root));
    MetaUI::fit(_root, "uiz");
    // Read after fit(), because the picture's rectangle below is worked out from the root's size.
    const F2 size = _root->size();

    // Background: a near-black base and the picture, covering with 3 % overscan.
    auto* base = plain(_root, "Base");
    base->set_full_rect();
    base->draw_fn = [](Control& c, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2(F2(0.0f), c.size()), MetaUI::BG);
    };
    std::string pic = BG_PICTURE;
    bool stage_pic = false;
    if (mode == "deploy") {
        const Campaign* c = find_service<Campaign>(get_tree(), "Campaign");
        char path[64];
        // Stage 3 gives "stage_03.webp"; without a Campaign, stage 1 is used. A stage that has no
        // picture keeps the general one, and stage_pic then stays false so the extra darkening is
        // skipped.
        std::snprintf(path, sizeof path, "assets/gen/meta/loading/stage_%02d.webp", c ? c->current() : 1);
        if (engine::Resources::exists(path)) {
            pic = path;
            stage_pic = true;
        }
    }
    auto bg = MetaUI::img(MetaUI::tex(pic), {0, 0}, engine::StretchMode::KeepAspectCovered);
    bg->set_modulate({0.82f, 0.82f, 0.82f, 1.0f});
    auto* bgp = MetaUI::put(_root, std::move(bg));
    // Starts 3 % outside the top left corner and is 6 % larger, which leaves 3 % on each side. At
    // 1920 wide that is x = -57.6 and a width of 2035.2. The zoom below stays above 1, so it does
    // not pull the edges into view.
    bgp->set_rect(engine::Rect2(-0.03f * size, size * 1.06f));
    if (!MetaUI::is_touch()) {
        bgp->set_pivot(bgp->size() * F2(0.5f, 0.38f));
        bgp->set_scale({ZOOM_FROM, ZOOM_FROM});
        auto zoom = MetaUI::tween(bgp);
        // The two legs run one after the other and end at the scale they started from, so a repeat
        // shows no jump.
        engine::ui_tween::scale(*zoom, bgp, {ZOOM_TO, ZOOM_TO}, ZOOM_TIME, engine::Ease::SineInOut);
        engine::ui_tween::scale(*zoom, bgp, {ZOOM_FROM, ZOOM_FROM}, ZOOM_TIME, engine::Ease::SineInOut);
        zoom->set_loops(0);
    }
    if (stage_pic) {
        // Black from 40 % at the top to about 70 % at the bottom, laid over stage pictures only,
        // to keep the texts readable.
        auto dark = MetaUI::vgrad({{0.0f, MetaUI::hex("#00000066")}, {1.0f, MetaUI::hex("#000000b3")}});
        MetaUI::full(MetaUI::put(_root, std::move(dark)));
    }

    // Shading.
    _root->add_child(MetaUI::vignette(MetaUI::hex("#000000e6"), 0.35f, {0.5f, 0.32f}));
    // Dark at the top behind the corner texts, clear from 20 % to 42 % of the height, then
    // darkening to solid black at 92 %, behind the title and the loader.
    auto grad = MetaUI::vgrad({{0.0f, MetaUI::hex("#000000a6")},
                               {0.2f, MetaUI::hex("#00000000")},
                               {0.42f, MetaUI::hex("#00000000")},
                               {0.92f, MetaUI::hex("#000000ff")}});
    MetaUI::full(MetaUI::put(_root, std::move(grad)));
    _root->add_child(MetaUI::scanlines(0.18f));

    // Placed above the shading but below the frame and the texts, so cards are not darkened and
    // never cover the title. As a layer apart from _texts it also survives relabel().
    _cast = plain(_root, "Cast");
    _cast->set_full_rect();

    // Frame: letterbox bars and faint corner brackets between them.
    auto frame = DrawBox::make([](Control& c, engine::Canvas& ci) {
        const float w = c.size().x, h = c.size().y, bar = h * BAR_H;
        ci.draw_rect(engine::Rect2(0, 0, w, bar), V4(0, 0, 0, 1));
        ci.draw_rect(engine::Rect2(0, h - bar, w, bar), V4(0, 0, 0, 1));
        // The insets are halves of what is taken off the size: 18.5 on each side makes 37, and
        // 16.5 above and below makes 33, so the brackets sit centred between the bars.
        const engine::Rect2 r(18.5f, bar + 16.5f, w - 37.0f, h - 2 * bar - 33.0f);
        MetaUI::brackets(ci, r, V4(1, 1, 1, 0.22f), 26, 1, {true, true, true, true});
    });
    MetaUI::full(MetaUI::put(_root, std::move(frame)));

    _texts = plain(_root, "Texts");
    _texts->set_full_rect();
    build_texts();
}

// Fills _texts from the current language and the root's size. build() and relabel() both call it
// on a fresh, empty layer, so everything added here has to go under _texts or it would pile up
// with each language change.
void Splash::build_texts() {
    I18n* i = i18n();
    const F2 size = _root->size();
    const float bar = size.y * BAR_H;

    // Top right: live dot, "LIVE", divider, place line; right to left in both languages.
    auto row = MetaUI::hbox(8);
    row->set_layout_direction(engine::LayoutDirection::RTL);
    row->add_child(DrawBox::make(
        [](Control& c, engine::Canvas& ci) {
            // The cast holds because the control passed in is the DrawBox itself. The dot is
            // bright for the first 0.7 seconds of every 1.4 and faint for the rest.
            const double t = static_cast<DrawBox&>(c).t;
            const float a = std::fmod(t, 1.4) < 0.7 ? 1.0f : 0.15f;
            MetaUI::disc(ci, c.size() / 2.0f, 4, MetaUI::alpha(MetaUI::RED, a));
        },
        true, {10, 10}));
    row->add_child(MetaUI::lbl(en() ? "LIVE" : "زنده", 12, MetaUI::RED_L, i ? MetaUI::font(i->raj(700, 1)) : nullptr));
    row->add_child(DrawBox::make(
        [](Control& c, engine::Canvas& ci) { ci.draw_rect(engine::Rect2(0, 2, 1, c.size().y - 4), V4(1, 1, 1, 0.25f)); },
        false, {1, 14}));
    row->add_child(MetaUI::lbl(en() ? "TALVERO D7 · 23:40 · RAIN" : "تالورو، منطقه‌ی ۷ · ۲۳:۴۰ · بارانی", 12,
                               MetaUI::hex("#c9d6d9"), i ? MetaUI::font(en() ? i->raj(600, 1) : i->font(500)) : nullptr));
    auto* rp = MetaUI::put(_texts, std::move(row));
    place(rp, {size.x - 54, bar + 18}, {1, 0});

    // Logo, clipped to a rounded square.
    const float side = std::min(vh(8), 64.0f);
    auto logo = DrawBox::make(
        [t = MetaUI::tex(LOGO), side](Control&, engine::Canvas& ci) {
            if (!t) return;
            // For side 64 the inset is 2.69 and the inner square 58.62, with a corner radius of
            // 11.14. Texture coordinates are divided by the full side, so the picture keeps its
            // scale and its outer rim is cut off instead of being squeezed in.
            const float inset = side * 0.042f, inner = side - 2 * inset;
            const auto pts = rounded_square(inset, inner, inner * 0.19f);
            std::vector<F2> uvs;
            for (const F2& p : pts) uvs.push_back(p / side);
            // A single colour stands for the whole polygon.
            const V4 col[1] = {V4(1, 1, 1, 0.92f)};
            ci.draw_polygon(pts, col, uvs, t);
        },
        false, {side, side});
    auto* lp = MetaUI::put(_texts, std::move(logo));
    place(lp, {size.x - 54, bar + 54}, {1, 0});

    // Top left: the language switch.
    auto* ls = MetaUI::put(_texts, lang_switch(false));
    place(ls, {56, bar + 16}, {0, 0});

    // Bottom right: the version stamp.
    auto ver = MetaUI::lbl(VERSION, 11, V4(1, 1, 1, 0.3f), i ? MetaUI::font(i->raj(600, 1)) : nullptr);
    auto* vp = MetaUI::put(_texts, std::move(ver));
    place(vp, {size.x - 54, size.y - bar - 22}, {1, 1});

    auto* title = MetaUI::put(_texts, title_lockup());
    // Anchored by its bottom centre at 73 % of the height, so the taller or shorter lockup of the
    // other language grows upward and keeps its distance from the loader.
    place(title, {size.x / 2, size.y * 0.73f}, {0.5f, 1.0f});

    auto* load = MetaUI::put(_texts, loader());
    const float lw = std::min(620.0f, vw(78));
    // The width has to be set before place(), which reads the minimum size. Below a root width of
    // about 795 the 78 % share applies instead of 620.
    load->set_custom_minimum_size({lw, 0});
    place(load, {size.x / 2, size.y * 0.94f - size.y * BAR_H}, {0.5f, 1.0f});
    // loader() creates the counter and step label empty and the percentage as "0". Filling them
    // here makes a rebuilt layer show the current state at once.
    write_labels();
    if (_pct) _pct->set_text(percent_text());
}

// The silver shader's source; empty when the package lacks it (the face then draws plain white).
static const std::string& silver_source() {
    // Loaded at the first call and kept for the process. An empty result is kept as well, so a
    // missing shader is not looked for again.
    static const std::string src = [] {
        auto m = engine::CanvasMaterial::load(SILVER_SHADER);
        return m ? m->source() : std::string();
    }();
    return src;
}

// Text in the silver style: soft shadow copies, a hard edge, and the face on top drawn with
// the silver shader.
static std::unique_ptr<Control> silver(const std::string& text, MetaUI::Font f, float size, float line_h,
                                       bool sheen) {
    auto holder = std::make_unique<Control>("Silver");
    holder->mouse_filter = engine::MouseFilter::Ignore;
    auto face = MetaUI::lbl(text, size, V4(1.0f), f, engine::TextAlign::Center);
    const F2 m = face->get_combined_minimum_size();
    // The holder takes the text's own height or the line height, whichever is larger, so a tall
    // font is not cut short by a small line_h.
    holder->set_custom_minimum_size({m.x, std::max(m.y, size * line_h)});
    holder->size_flags_h = engine::SIZE_SHRINK_CENTER;
    auto copy = [&](F2 off, V4 col) {
        auto l = MetaUI::lbl(text, size, col, f, engine::TextAlign::Center);
        // Anchored to the whole holder with the same offset on opposite sides, so the copy moves
        // without changing its size.
        l->set_anchors(0, 0, 1, 1);
        l->set_offset(engine::SIDE_LEFT, off.x);
        l->set_offset(engine::SIDE_RIGHT, off.x);
        l->set_offset(engine::SIDE_TOP, off.y);
        l->set_offset(engine::SIDE_BOTTOM, off.y);
        holder->add_child(std::move(l));
    };
    for (float radius : {5.0f, 11.0f})
        for (int k = 0; k < 12; ++k) {
            // Twelve copies per ring, 30 degrees apart, on radii 5 and 11 and all moved 6 down.
            // Each is just 7 % black; where all 24 overlap, they add up to about 82 %, which falls
            // off softly toward the outside.
            const float a = static_cast<float>(k) * 0.5235988f;
            copy(F2(std::cos(a), std::sin(a)) * radius + F2(0, 6), V4(0, 0, 0, 0.07f));
        }
    copy({0, 1}, V4(0, 0, 0, 1));
    face->set_full_rect();
    if (!silver_source().empty()) {
        // Each face gets a material of its own, because size, sheen and position differ between
        // the texts on screen.
        auto mat = engine::CanvasMaterial::make(SILVER_SHADER, silver_source());
        const float hh = std::max(m.y, size * line_h);
        mat->set_param("h", hh);
        // The text is centred in the holder, so its top lies below the holder's top by half the
        // spare height. With hh = 115 and m.y = 100, y0 is -7.5.
        mat->set_param("y0", -(hh - m.y) / 2.0f);
        mat->set_param("w", m.x);
        mat->set_param("sheen", sheen ? 1.0f : 0.0f);
        mat->set_param("origin", F2(0.0f));
        mat->set_param("scale", 1.0f);
        face->material = mat;
        // Where the face lands on the target, read while it draws (its batch is sent after).
        face->draw_fn = [mat](Control&, engine::Canvas& ci) {
            // glm matrices are indexed by column: the third holds the translation, and the length
            // of the second is the vertical scale.
            const glm::mat3& xf = ci.transform();
            mat->set_param("origin", F2(xf[2][0], xf[2][1]));
            mat->set_param("scale", glm::length(F2(xf[1][0], xf[1][1])));
        };
    }
    // Added last, so the face lies over its shadow copies.
    holder->add_child(std::move(face));
    return holder;
}

std::unique_ptr<Control> Splash::title_lockup() {
    I18n* i = i18n();
    const bool e = en();
    auto col = MetaUI::vbox(8);
    // Tag between two accent lines fading outward; left to right in both languages.
    auto tag = MetaUI::hbox(10);
    tag->set_layout_direction(engine::LayoutDirection::LTR);
    tag->size_flags_h = engine::SIZE_SHRINK_CENTER;
    auto line = [](bool left) {
        return DrawBox::make(
            [left](Control& c, engine::Canvas& ci) {
                // Rounded down to a whole pixel to keep the one-pixel line sharp.
                const float y = std::floor(c.size().y / 2), w = c.size().x;
                const F2 q[4] = {{0, y}, {w, y}, {w, y + 1}, {0, y + 1}};
                const V4 a = MetaUI::alpha(MetaUI::TEAL, 0.0f), b = MetaUI::TEAL;
                // Colours follow the corners: left, right, right, left. The left line is clear at
                // its outer end and full beside the tag, and the right line mirrors it.
                const V4 cols[4] = {left ? a : b, left ? b : a, left ? b : a, left ? a : b};
                ci.draw_fan(q, cols);
            },
            false, {34, 10});
    };
    tag->add_child(line(true));
    auto box = MetaUI::panel(MetaUI::box(MetaUI::hex("#050a0cb3"), MetaUI::hex("#ffffff26"), 1, {0, 0, 0, 0}, {12, 4, 12, 4}));
    box->add_child(MetaUI::lbl(e ? "URBAN TACTICAL STRATEGY" : "استراتژی تاکتیکی شهری", e ? 12.0f : 14.0f,
                               MetaUI::hex("#c9d6d9"), i ? MetaUI::font(e ? i->raj(700, 4) : i->font(600)) : nullptr));
    tag->add_child(std::move(box));
    tag->add_child(line(false));
    col->add_child(std::move(tag));

    const float w = vw(100);
    if (!e) {
        // 8.4 % of the width, held between 56 and 124: a width of 1000 gives 84, and 1920 would
        // give 161 and is cut to 124.
        const float s = std::round(std::clamp(w * 0.084f, 56.0f, 124.0f));
        col->add_child(silver(I18n::GAME_NAME.fa, i ? MetaUI::font(i->font(900)) : nullptr, s, 1.15f, true));
        const float es = std::clamp(w * 0.017f, 15.0f, 22.0f);
        const int spacing = static_cast<int>(std::round(0.62f * es));
        auto sub = MetaUI::hbox(12);
        sub->set_layout_direction(engine::LayoutDirection::LTR);
        sub->size_flags_h = engine::SIZE_SHRINK_CENTER;
        auto red = [] {
            return DrawBox::make(
                [](Control& c, engine::Canvas& ci) {
                    ci.draw_rect(engine::Rect2(0, std::floor(c.size().y / 2), 60, 2), MetaUI::RED);
                },
                false, {60, 10});
        };
        sub->add_child(red());
        auto name = MetaUI::lbl(I18n::GAME_NAME.en, es, MetaUI::hex("#e6eef0"), i ? MetaUI::font(i->osw(500, spacing)) : nullptr);
        MetaUI::shadow(name.get(), {0, 0, 0, 0.6f}, {0, 2});
        // The left margin equals the letter spacing. It balances the gap that spacing leaves after
        // the last letter, so the name looks centred between the red lines.
        sub->add_child(MetaUI::margin(std::move(name), static_cast<float>(spacing), 0, 0, 0));
        sub->add_child(red());
        col->add_child(std::move(sub));
    } else {
        const float s = std::round(std::clamp(w * 0.066f, 44.0f, 98.0f));
        // Spacing follows the clamped size: at s = 98 it is round(11.76) = 12.
        const int spacing = static_cast<int>(std::round(0.12f * s));
        col->add_child(silver(I18n::GAME_NAME.en, i ? MetaUI::font(i->osw(700, spacing)) : nullptr, s, 1.0f, true));
        const float fs = std::round(std::clamp(w * 0.034f, 26.0f, 48.0f));
        col->add_child(silver(I18n::GAME_NAME.fa, i ? MetaUI::font(i->font(800)) : nullptr, fs, 1.15f, false));
    }
    return col;
}

// Builds the status row, the bar and the tip, and stores raw pointers to the parts that change
// later. The tree owns those parts, so relabel() clears the label pointers before it builds a new
// set.
std::unique_ptr<Control> Splash::loader() {
    I18n* i = i18n();
    const bool e = en();
    auto col = MetaUI::vbox(8);

    auto row = MetaUI::hbox(10);
    row->set_layout_direction(e ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    auto chip = MetaUI::panel(MetaUI::box(MetaUI::hex("#2ed3b01f"), MetaUI::hex("#2ed3b066"), 1, {4, 0, 4, 0}, {8, 3, 8, 3}));
    chip->size_flags_v = engine::SIZE_SHRINK_CENTER;
    auto counter = MetaUI::lbl("", 11, MetaUI::TEAL_L, i ? MetaUI::font(e ? i->raj(700, 1) : i->font(700)) : nullptr);
    _counter = MetaUI::put(chip.get(), std::move(counter));
    row->add_child(std::move(chip));
    auto step = MetaUI::lbl("", 13, MetaUI::hex("#c9d6d9"), i ? MetaUI::font(e ? i->raj(600) : i->font(500)) : nullptr);
    // Takes the free width, which pushes the percentage to the far end of the row.
    step->size_flags_h = engine::SIZE_EXPAND_FILL;
    _step_label = MetaUI::put(row.get(), std::move(step));
    auto pct = MetaUI::hbox(2);
    // Keeps the number in front of the percent sign when the row itself runs right to left.
    pct->set_layout_direction(engine::LayoutDirection::LTR);
    auto num = MetaUI::lbl("0", 34, V4(1.0f), i ? MetaUI::font(i->osw(600)) : nullptr);
    num->set_text_direction(engine::LabelDirection::LTR);
    _pct = MetaUI::put(pct.get(), std::move(num));
    pct->add_child(MetaUI::lbl(" %", 15, MetaUI::TEAL, i ? MetaUI::font(i->osw(600)) : nullptr));
    row->add_child(std::move(pct));
    col->add_child(std::move(row));

    // The bar: track, fill brightening toward its head, moving stripes, ticks and the head.
    auto bar = DrawBox::make(
        [this](Control& c, engine::Canvas& ci) {
            const float w = c.size().x;
            const float p = static_cast<float>(std::clamp(_shown / 100.0, 0.0, 1.0));
            // At least 6, the slant of the ends, so that the lower corner at fw - 6 does not go
            // below 0. On a bar 620 wide, 50 % gives fw = 310 and a lower corner at 304.
            const float fw = std::max(6.0f, w * p);
            const F2 track[4] = {{6, 1}, {w, 1}, {w - 6, 9}, {0, 9}};
            const V4 faint[1] = {V4(1, 1, 1, 0.08f)};
            MetaUI::fan(ci, track, faint);
            const F2 fill[4] = {{6, 1}, {fw, 1}, {fw - 6, 9}, {0, 9}};
            // The head's colour moves from the accent toward the pale tone with progress, by 60 %
            // at most.
            const V4 head = glm::mix(MetaUI::TEAL, MetaUI::hex("#d8fff4"), 0.6f * p);
            const V4 cols[4] = {MetaUI::TEAL_D, head, head, MetaUI::TEAL_D};
            MetaUI::fan(ci, fill, cols);
            const double ms = static_cast<DrawBox&>(c).t * 1000.0;
            // The stripes move one pixel every 40 ms and wrap at 14, which is also their spacing,
            // so the wrap after 560 ms cannot be seen. The loop starts one spacing to the left to
            // fill the gap at the edge.
            const float shift = static_cast<float>(std::fmod(ms / 40.0, 14.0));
            // Clips to the filled part, since the last stripe can reach past the head.
            ci.push_clip(engine::Rect2(0, 1, fw, 8));
            for (float x = shift - 14.0f; x < fw; x += 14.0f) MetaUI::seg(ci, {x, 9}, {x + 6, 1}, 3, V4(1, 1, 1, 0.08f));
            ci.pop_clip();
            for (int k = 1; k <= 9; ++k)
                ci.draw_rect(engine::Rect2(std::floor(w * static_cast<float>(k) / 10.0f), 1, 1, 8), V4(0, 0, 0, 0.45f));
            MetaUI::disc(ci, {fw - 3, 5}, 9, MetaUI::alpha(MetaUI::TEAL, 0.25f), 16);
            MetaUI::disc(ci, {fw - 3, 5}, 3.5f, MetaUI::hex("#eafff9"), 12);
        },
        true, {0, 10});
    _bar = MetaUI::put(col.get(), std::move(bar));

    auto tip = MetaUI::hbox(8);
    tip->set_alignment(engine::BoxAlign::Center);
    tip->set_layout_direction(e ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    tip->add_child(MetaUI::lbl(e ? "TIP" : "نکته", 11, MetaUI::TEAL, i ? MetaUI::font(e ? i->raj(700, 1) : i->font(700)) : nullptr));
    // Dereferences _tip without a test, so _ready() has to choose the tip before it calls build().
    tip->add_child(MetaUI::lbl(tr(*_tip), 12, MetaUI::hex("#9fb0b4"), i ? MetaUI::font(e ? i->raj(500) : i->font(400)) : nullptr));
    col->add_child(std::move(tip));
    return col;
}

void Splash::relabel() {
    if (!_root) return;
    if (_texts) {
        // Hidden first so the old texts do not show through the new ones while they wait to be
        // freed.
        _texts->hide();
        _texts->queue_free();
    }
    // These labels belong to the layer being freed. They stay null until loader() sets new ones,
    // and the code that writes to them tests for that.
    _pct = nullptr;
    _counter = nullptr;
    _step_label = nullptr;
    _texts = plain(_root, "Texts");
    _texts->set_full_rect();
    build_texts();
    enter(_stage);  // the step's clock restarts; the target never goes down
    if (_cur.node) {
        // The figure stays where it is and just its speech panel is replaced. speech() also points
        // _cur.text at the new label, and since t0 is unchanged, type_step() carries on from the
        // elapsed time instead of typing from the start.
        if (_cur.panel) _cur.panel->queue_free();
        auto sp = speech(_cur);
        _cur.panel = MetaUI::put(_cur.node, std::move(sp));
    }
}

// --- Cast cards

void Splash::retire_card() {
    Control* n = _cur.node;
    if (!n) return;
    // A card on the left leaves to the right and the other way round, so both drift toward the
    // centre by 35 % of their width, 140 pixels for a card 400 wide.
    const float toward = _cur.side == "l" ? 1.0f : -1.0f;
    auto tw = MetaUI::tween(n);
    tw->set_parallel(true);
    engine::ui_tween::alpha(*tw, n, 0.0f, 0.8);
    engine::ui_tween::position(*tw, n, n->position() + F2(toward * 0.35f * n->size().x, 0), 0.8);
    // Ends the parallel group, so the callback waits for both the fade and the slide. It captures
    // the node alone, because _cur already describes another card by then.
    tw->set_parallel(false);
    tw->callback([n] { n->queue_free(); });
    // Clearing the card also drops its text pointer, which stops type_step() from writing to a
    // label that is on its way out.
    _cur = Card{};
}

void Splash::show_card() {
    if (!_cur.row || !_cast) return;
    const std::string_view kind = _cur.row->kind;
    const F2 scr = _root->size();
    const float bar = scr.y * BAR_H;
    F2 sz;
    float bottom = scr.y - bar;
    // Three layouts by kind. "veh" is wide and stands near the lower bar, "air" is wide and ends
    // at 60 % of the height, and the rest are upright at 2:3. On 1920 x 1080 an upright card is
    // min(712.8, 633.6) = 633.6 high and 422.4 wide.
    if (kind == "veh") {
        sz.x = std::min(vw(31), 540.0f);
        sz.y = 0.563f * sz.x;
        bottom -= vh(2);
    } else if (kind == "air") {
        sz.x = std::min(vw(26), 420.0f);
        sz.y = 0.563f * sz.x;
        bottom = scr.y - vh(40);
    } else {
        sz.y = std::min(vh(66), vw(33));
        sz.x = sz.y * 2.0f / 3.0f;
    }
    const bool left = _cur.side == "l";
    // A 3 % margin on either side: for a card 422.4 wide on a 1920 screen, x is 57.6 on the left
    // and 1440 on the right.
    const float x = left ? vw(3) : scr.x - vw(3) - sz.x;
    auto card = std::make_unique<Control>("Card");
    card->mouse_filter = engine::MouseFilter::Ignore;
    Control* cp = MetaUI::put(_cast, std::move(card));
    cp->set_rect(engine::Rect2(x, bottom - sz.y, sz.x, sz.y));

    // Halo and ground glow.
    const bool air = kind == "air";
    auto halo = DrawBox::make([air](Control& c, engine::Canvas& ci) {
        const F2 s = c.size(), centre = s * F2(0.5f, 0.55f);
        // Six faint discs with radii from 20 % to 60 % of the width. They overlap in the middle,
        // which makes the glow strongest there.
        for (int k = 0; k < 6; ++k)
            MetaUI::disc(ci, centre, s.x * (0.2f + 0.08f * static_cast<float>(k)), MetaUI::alpha(MetaUI::TEAL, 0.025f), 32);
        if (air) return;
        // Squashes the disc to 12 % of its height and moves it to the card's foot, giving a flat
        // ellipse on the ground. Cards of kind "air" have returned before this.
        ci.push_transform(glm::mat3(1, 0, 0, 0, 0.12f, 0, s.x * 0.5f, s.y * 0.98f, 1));
        MetaUI::disc(ci, {0, 0}, s.x * 0.45f, MetaUI::alpha(MetaUI::TEAL, 0.12f), 32);
        ci.pop_transform();
    });
    MetaUI::full(MetaUI::put(cp, std::move(halo)));
    auto pic = MetaUI::img(MetaUI::tex("assets/gen/meta/chars/" + std::string(_cur.row->img) + ".webp"));
    auto* pp = MetaUI::put(cp, std::move(pic));
    pp->set_full_rect();
    if (air) {
        auto bob = MetaUI::tween(pp);
        engine::ui_tween::position(*bob, pp, {0, -14}, 1.7, engine::Ease::SineInOut);
        engine::ui_tween::position(*bob, pp, {0, 0}, 1.7, engine::Ease::SineInOut);
        bob->set_loops(0);
    }

    // node has to be set before speech() runs, as that reads the card's size through it to place
    // the panel.
    _cur.node = cp;
    _cur.panel = MetaUI::put(cp, speech(_cur));

    // Entry: from 0.6 of its width further out, sliding in while fading in.
    const F2 home = cp->position();
    cp->set_position(home + F2((left ? -0.6f : 0.6f) * sz.x, 0));
    cp->set_modulate({1, 1, 1, 0});
    auto tw = MetaUI::tween(cp);
    tw->set_parallel(true);
    engine::ui_tween::position(*tw, cp, home, 1.0, engine::Ease::ExpoOut);
    engine::ui_tween::alpha(*tw, cp, 1.0f, 0.8);
}

// Builds the panel for the card but also writes _cur.text, so it is meant to be called with _cur
// itself, as both callers do. The panel is returned without a parent, and its placing and fade
// wait for tree_entered.
std::unique_ptr<Control> Splash::speech(const Card& c) {
    I18n* i = i18n();
    const bool e = en();
    const bool left = c.side == "l";
    const bool machine = c.row->kind == "veh" || c.row->kind == "air";
    auto sb = MetaUI::box(MetaUI::hex("#0a1316d9"), MetaUI::hex("#ffffff26"), 1, {12, 0, 12, 0}, {12, 9, 12, 10});
    // The thick accent edge is on the side facing the screen's centre.
    sb->border_width[left ? engine::SIDE_RIGHT : engine::SIDE_LEFT] = 3;
    sb->border_color = MetaUI::hex("#2ed3b080");
    auto p = MetaUI::panel(sb);
    p->set_layout_direction(e ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    const float pw = std::min(300.0f, vw(26));
    p->set_custom_minimum_size({pw, 0});
    auto col = MetaUI::vbox(6);
    auto head = MetaUI::hbox(8);
    if (machine)
        head->add_child(DrawBox::make(
            [](Control& box, engine::Canvas& ci) {
                const double t = static_cast<DrawBox&>(box).t;
                MetaUI::disc(ci, box.size() / 2.0f, 3.5f, MetaUI::alpha(MetaUI::RED, std::fmod(t, 1.2) < 0.6 ? 1.0f : 0.2f));
            },
            true, {9, 9}));
    head->add_child(MetaUI::lbl(tr(c.row->name), 15, MetaUI::TEAL, i ? MetaUI::font(e ? i->raj(700, 1) : i->font(800)) : nullptr));
    head->add_child(MetaUI::lbl(tr(c.row->role), 11, MetaUI::MUTED, i ? MetaUI::font(e ? i->raj(500) : i->font(400)) : nullptr));
    col->add_child(std::move(head));
    col->add_child(DrawBox::make([](Control& box, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2(0, 0, box.size().x, 1), V4(1, 1, 1, 0.12f));
    }, false, {0, 1}));
    auto line = MetaUI::lbl(tr(*c.line), e ? 15.0f : 14.0f, MetaUI::hex("#e6eef0"),
                            i ? MetaUI::font(e ? i->raj(600) : i->font(500)) : nullptr);
    MetaUI::wrap(line.get());
    // Starts with nothing visible; type_step() reveals the characters.
    line->set_visible_characters(0);
    _cur.text = line.get();
    col->add_child(std::move(line));
    p->add_child(std::move(col));

    // Above the figure, shifted toward the screen's centre.
    Control* card = c.node;
    const float shift = (machine ? 0.30f : 0.45f) * card->size().x * (left ? 1.0f : -1.0f);
    Control* pp = p.get();
    auto put_at = [pp, card, shift, pw] {
        const float ph = pp->get_combined_minimum_size().y;
        // Up to a height of 100 the panel's top stays 90 above the 7 % line of the card. A taller
        // one grows upward, with its bottom held 10 below that line: ph = 130 puts the top 120
        // above it.
        const float top = card->size().y * 0.07f - std::max(90.0f, ph - 10.0f);
        pp->set_rect(engine::Rect2((card->size().x - pw) / 2 + shift, top, pw, ph));
    };
    // Wrapped text can change the panel's height after the first placing, so it is placed again
    // whenever its minimum size changes.
    pp->minimum_size_changed.connect(*pp, put_at);
    pp->set_modulate({1, 1, 1, 0});
    // Placed and faded in once it is in the tree (tweens run only on nodes inside one).
    const double wait = std::max(0.0, c.t0 + 0.55 - _t);
    pp->tree_entered.connect(*pp, [pp, put_at, wait] {
        put_at();
        auto tw = MetaUI::tween(pp);
        engine::ui_tween::alpha(*tw, pp, 1.0f, 0.35).delay(wait);
    });
    return p;
}

void Splash::type_step() {
    if (!_cur.text || !_cur.line) return;
    // Counted anew in each frame because the language can change, and in code points rather than
    // bytes, so fa letters are not counted twice.
    const auto n = static_cast<long long>(engine::utf8_to_u32(tr(*_cur.line)).size());
    // The 0.75 and 0.03 match TYPE_DELAY and TYPE_PER_CHAR in splash.cpp, which decide when the
    // next card comes, so they have to change together. At 1.36 seconds, 0.61 / 0.03 gives 20
    // characters; before 0.75 the result is negative and is clamped to 0.
    const long long k = static_cast<long long>(std::floor((_t - _cur.t0 - 0.75) / 0.03));
    _cur.text->set_visible_characters(static_cast<int>(std::clamp(k, 0LL, n)));
}

}  // namespace zk
