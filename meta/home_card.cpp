/*
 * Builds the card for one stage of the home screen as a tree of controls. figures() first gathers
 * the campaign's stage data, loadout and best result into plain values, and build() lays them out
 * in a scrolling column with the start button at its end or, on touch, floating over it. Drawing
 * functions run long after build() has returned, so they copy the values they need instead of
 * referring to its locals. Where a picture is missing, a drawn shape or a line icon takes its
 * place. Positions that depend on size are worked out again in handlers for size signals, which
 * hold plain pointers to controls of the same card. The home is held as a plain pointer too, so a
 * card must not outlive it.
 */
#include "meta/home_card.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/gfx/canvas_material.h"
#include "engine/gfx/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/viewport.h"
#include "meta/draw_box.h"
#include "meta/home.h"
#include "meta/meta_ui.h"
#include "meta/touch_scroll.h"
#include "services/campaign.h"
#include "services/i18n.h"

namespace zk {

using engine::Canvas;
using engine::Control;
using engine::MouseFilter;
using engine::Rect2;
using glm::vec2;
using glm::vec4;

// These two are filled during static initialization, before main runs, so hex() must not depend on
// a static object of another source file that may not be built yet.
const vec4 HomeCard::G = MetaUI::hex("#d7a84c");
const vec4 HomeCard::TX = MetaUI::hex("#dce8e7");

namespace {

constexpr float K_PI = 3.14159265358979f;
constexpr float OCT_CUT = 14.0f;
// Insets of the scrolling column from the card's edges. The floating button on touch uses SIDE_IN
// as well, which keeps its sides in line with the column.
constexpr float SIDE_IN = 31.0f, TOP_IN = 27.0f;
// The spacer reserves room at the column's end for the floating button. If BTN_H grows past it,
// the button starts to eat into the gap and then the difficulty row above, so change the two
// together.
constexpr float TOUCH_SPACER = 52.0f, SHADOW_H = 14.0f;
constexpr double CARD_HOVER_VOL = 0.32, CARD_HOVER_PITCH = 1.35;

// Line icons standing in for the card's pictures when the package has none.
const std::map<std::string, std::string>& stand_in_icons() {
    static const std::map<std::string, std::string> m = {
        {"ic_shield", "site"},      {"ic_reinforce", "timer"},   {"ic_leaf", "dove"},  {"ic_time", "clock"},
        {"ic_location", "pin"},     {"ic_crowd", "crowd"},       {"eq_shield", "shield"}, {"eq_crate", "gun"},
        {"eq_grenade", "gas"},      {"eq_radio", "signal"},      {"eq_watercannon", "truck"},
        {"eq_drone", "drone"},
    };
    return m;
}

// Fills up to two "%s" marks from left to right, and surplus arguments are dropped: nine_fn()
// passes an empty b for a path with one mark. The second search starts at the front again, so a
// text for a that itself contains "%s" would receive b.
std::string fmt(const char* pattern, const std::string& a, const std::string& b) {
    std::string s = pattern;
    if (size_t at = s.find("%s"); at != std::string::npos) s.replace(at, 2, a);
    if (size_t at = s.find("%s"); at != std::string::npos) s.replace(at, 2, b);
    return s;
}





// A drawing function over a nine-patch of a card picture, or over a plain stand-in.
DrawBox::Fn nine_fn(const std::string& name, MetaUI::Quad slice, MetaUI::Quad width, DrawBox::Fn stand_in) {
    // The choice is made once, when the function is created, and not at each drawing.
    if (!HomeCard::pic(name)) return stand_in;
    // This box never joins the scene; only its drawing function is borrowed, to paint on whichever
    // control is passed in. It is shared because a drawing function must be copyable, and the last
    // copy to go frees the box.
    std::shared_ptr<DrawBox> nb(MetaUI::nine(fmt(HomeCard::C, name, ""), slice, width, false).release());
    return [nb](Control& c, Canvas& ci) {
        if (nb->fn) nb->fn(c, ci);
    };
}

void stroke_poly(Canvas& ci, const std::vector<vec2>& pts, vec4 col, float w = 1.0f) {
    // The closing argument true joins the last point to the first, so callers pass each corner
    // once.
    MetaUI::pline(ci, pts, w, col, true);
}

// The bar box: margins pad + 1 around child, the picture "bar" behind it.
std::unique_ptr<engine::MarginContainer> barbox(MetaUI::Quad pad, std::unique_ptr<Control> child) {
    // The quad's order differs from the order margin() takes, so the entries are moved round. The
    // objective rows' {4, 12, 4, 8}, for example, arrive as 9, 5, 13, 5 after 1 is added to each.
    auto m = MetaUI::margin(std::move(child), pad[3] + 1, pad[0] + 1, pad[1] + 1, pad[2] + 1);
    m->draw_fn = nine_fn("bar", {30, 30, 30, 30}, {12, 12, 12, 12}, [](Control& c, Canvas& ci) {
        ci.draw_rect(Rect2({0, 0}, c.size()), MetaUI::hex("#ffffff08"));
        stroke_poly(ci, Home::chamfer(c.size(), 6), MetaUI::hex("#35d9cb30"));
    });
    return m;
}

// A picture stretched over its control (the stand-in fill when the picture is missing).
void draw_pic_or(Control& c, Canvas& ci, const std::string& name, vec4 stand_in, vec4 mod = vec4(1.0f)) {
    if (auto t = HomeCard::pic(name)) {
        ci.draw_texture_rect(t, Rect2({0, 0}, c.size()), false, mod);
        return;
    }
    // The corner cut shrinks with the height so that flat controls keep a straight side: a control
    // 16 high gets a cut of 4, and from 24 upward the cut stays at 6. The single colour in the
    // span applies to the whole shape.
    ci.draw_fan(Home::chamfer(c.size(), std::min(6.0f, c.size().y * 0.25f)), std::span<const vec4>(&stand_in, 1));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Figures

std::string HomeCard::grid_ref(int x, int y) {
    static constexpr const char* LETTERS = "ABCDEFGHJKLM";
    // The clamp keeps the index inside the twelve letters: a negative x stays in A and any x from
    // 1540 up stays in M. The row number has no such limit.
    const int li = std::clamp(static_cast<int>(std::floor(x / 140.0)), 0, 11);
    char s[64];
    std::snprintf(s, sizeof s, "SECTOR %c%d | GRID %04d-%04d", LETTERS[li], static_cast<int>(std::floor(y / 120.0)) + 1,
                  x, y);
    return s;
}

std::pair<vec4, vec4> HomeCard::diff_bar(int i, int diff) {
    // Bars count from 0, so diff = 3 lights bars 0 to 2 in teal. From 4 up all lit bars turn hot
    // together, not just the highest one: diff = 4 gives four hot bars and one dim bar.
    const bool on = i < diff;
    const bool hot = on && diff >= 4;
    if (hot) return {MetaUI::HOT, MetaUI::HOT};
    if (on) return {MetaUI::TEAL, MetaUI::TEAL};
    return {MetaUI::hex("#ffffff1c"), MetaUI::hex("#ffffff1f")};
}

std::string HomeCard::obj_ic(const std::string& key) {
    if (key == "sites") return "ic_shield";
    if (key == "hold") return "ic_reinforce";
    if (key == "calm") return "ic_leaf";
    // An unknown key gives an empty name.
    return {};
}

HomeCard::Figures HomeCard::figures(const Campaign& c, int id) {
    Figures f;
    const Stage& s = c.stage(id);
    const ForceAlloc L = c.loadout(id);
    const StageResult b = c.best(id);
    f.id = s.id;
    f.locked = !c.is_open(s.id);
    f.done = c.is_done(s.id);
    f.stars = c.stars(s.id);
    // Done is tested before locked, so a cleared stage reads "Cleared" even if it is not open at
    // the moment. The grey look and the disabled button follow f.locked alone.
    f.status = f.done ? TextPair{"انجام شد", "Cleared"}
                      : (f.locked ? TextPair{"قفل", "Locked"} : TextPair{"آماده", "Ready"});
    // f.objectives is filled by the same index, so it needs at least as many places as the
    // campaign has objectives.
    for (size_t k = 0; k < Campaign::OBJECTIVES.size(); ++k) {
        const StageObjective& o = Campaign::OBJECTIVES[k];
        Objective& ob = f.objectives[k];
        ob.key = std::string(o.k);
        ob.title = {std::string(o.t.fa), std::string(o.t.en)};
        // The goal for "sites" comes from this stage's loadout, the others from the objective
        // itself. At least 1 is enforced because p divides by it below; a stage with 0 sites then
        // shows 0/1 and counts as not met.
        ob.mx = std::max(1, ob.key == "sites" ? L.sites : o.max);
        // Any key other than "sites" and "hold" reads the calm result, so a further objective
        // needs a branch of its own here.
        const int got = ob.key == "sites" ? b.sites : (ob.key == "hold" ? b.hold : b.calm);
        // Capping the result at the goal keeps p from passing 1 and the ring from going round more
        // than once. A best of 3 sites out of 5 gives p = 0.6 and is not met, while 7 out of 5 is
        // shown as 5/5 and met.
        ob.val = std::min(got, ob.mx);
        ob.met = ob.val >= ob.mx;
        ob.p = static_cast<float>(ob.val) / static_cast<float>(ob.mx);
    }
    f.time = s.time;
    f.sites = L.sites;
    f.crowd = s.crowd;
    // The card draws five bars, and the lower limit keeps at least one of them lit.
    f.diff = std::clamp(s.diff, 1, 5);
    // Volleys, tear gas and smoke are stored per squad and multiplied up here: 2 volleys with 3
    // squads show as 6. The other counts are totals already. The order matters, because build()
    // treats the tile at index 3, the smoke, differently, and the code below rewrites the tooltip
    // at index 0.
    f.tiles = {{
        {"eq_shield", L.officers, {"%s گردان · نیرو", "%d squads · officers"}},
        {"eq_crate", L.fire * L.squads, {"شلیک ساچمه‌ای", "Birdshot volleys"}},
        {"eq_grenade", L.teargas * L.squads, {"گاز اشک‌آور", "Tear gas"}},
        {"eq_grenade", L.smoke * L.squads, {"نارنجک دودزا", "Smoke grenades"}},
        {"eq_radio", L.reinforce, {"گردان کمکی", "Reserve squad"}},
        {"eq_watercannon", L.water_cannon, {"آبپاش زرهی", "Water cannon"}},
        {"eq_drone", L.drone, {"پهپاد شناسایی", "Recon drones"}},
    }};
    // The first tile's tooltip names the squads.
    std::string fa = f.tiles[0].tip.fa, en = f.tiles[0].tip.en;
    // The Persian text marks the place with "%s" and the English one with "%d". Both marks must
    // stay in the texts above: if find() came back empty, replace() would throw std::out_of_range.
    fa.replace(fa.find("%s"), 2, I18n::fa_digits(std::to_string(L.squads)));
    en.replace(en.find("%d"), 2, std::to_string(L.squads));
    f.tiles[0].tip = {fa, en};
    f.grid = grid_ref(s.x, s.y);
    return f;
}

// ---------------------------------------------------------------------------------------------
// Pictures

std::shared_ptr<engine::Texture> HomeCard::pic(const std::string& name) {
    char path[128];
    // C is the path pattern with one place for the name. snprintf cuts a path that would not fit
    // the 128 bytes, so picture names have to stay short.
    std::snprintf(path, sizeof path, C, name.c_str());
    return MetaUI::tex(path);  // a missing picture is logged once by the resource loader
}

std::shared_ptr<engine::Texture> HomeCard::pic_or_icon(const std::string& name, vec4 col, int px) {
    // col and px affect only the line icon; a real picture comes back in its own colours and size.
    if (auto t = pic(name)) return t;
    auto it = stand_in_icons().find(name);
    return MetaUI::icon(it == stand_in_icons().end() ? "info" : it->second, col, px);
}

const std::shared_ptr<engine::CanvasMaterial>& HomeCard::gray() {
    // One material, made on first use and shared by the controls that set it. The shader swaps the
    // colour for its weighted brightness and leaves alpha alone, so transparent edges stay as they
    // are.
    static const std::shared_ptr<engine::CanvasMaterial> m = engine::CanvasMaterial::make(
        "card_gray",
        "vec4 canvas_shade(vec4 color, vec2 uv) {\n"
        "    float l = dot(color.rgb, vec3(0.299, 0.587, 0.114));\n"
        "    return vec4(vec3(l), color.a);\n"
        "}\n");
    return m;
}

// ---------------------------------------------------------------------------------------------
// Start button

std::unique_ptr<engine::Button> HomeCard::start_button(int id, bool locked, bool done, Home* home) {
    assert(home && "the start button calls start() on its home");
    I18n* i = home ? home->i18n() : nullptr;
    // Without a language service this is false, so the button takes the Persian wording and the
    // right-to-left order.
    const bool en = i && i->is_en();
    auto b = std::make_unique<engine::Button>("", "StartButton");
    b->focus_mode = engine::FocusMode::None;
    Home::strip_styles(b.get());
    b->set_custom_minimum_size({0, BTN_H});
    b->set_disabled(locked);
    b->set_meta("no_click", true);

    // Background picture (drawn grey and dimmed when locked).
    auto bg = std::make_unique<DrawBox>([locked](Control& c, Canvas& ci) {
        if (auto t = pic("btn")) {
            ci.draw_texture_rect(t, Rect2({0, 0}, c.size()));
            return;
        }
        const vec2 s = c.size();
        const auto pts = Home::chamfer(s, 10);
        std::vector<vec4> cols;
        // Colours are set per corner by height and blended across the shape, light at the top and
        // dark at the bottom. The divisor is at least 1, so a button that has no height yet does
        // not divide by zero.
        for (const vec2& p : pts)
            cols.push_back(glm::mix(MetaUI::hex(locked ? "#5d6a6d" : "#5ff0d4"), MetaUI::hex(locked ? "#3a4446" : "#1fae91"),
                                    p.y / std::max(1.0f, s.y)));
        ci.draw_fan(pts, cols);
        stroke_poly(ci, pts, MetaUI::hex(locked ? "#ffffff22" : "#b9fff088"));
    });
    bg->set_name("Bg");
    if (locked) {
        // The grey is set on the background alone; the lock icon and the label are its siblings
        // and have muted colours of their own.
        bg->material = gray();
        bg->set_modulate({0.7f, 0.7f, 0.7f, 1.0f});
    }
    // put() hands ownership to the parent and returns a plain pointer. The hover handlers below
    // keep this one, which is valid as long as the button is.
    auto* bgp = MetaUI::put(b.get(), std::move(bg));
    bgp->set_full_rect();

    // A locked button gets no sheen. On an open one the band travels far past both ends, so it
    // runs inside a clipping box inset from the edges, which keeps it off the button's border.
    if (!locked) {
        auto clip = std::make_unique<Control>("SheenClip");
        clip->clip_contents = true;
        clip->mouse_filter = MouseFilter::Ignore;
        auto* cl = MetaUI::put(b.get(), std::move(clip));
        cl->set_full_rect();
        cl->set_offset(engine::SIDE_LEFT, 8);
        cl->set_offset(engine::SIDE_RIGHT, -8);
        cl->set_offset(engine::SIDE_TOP, 6);
        cl->set_offset(engine::SIDE_BOTTOM, -8);
        auto sheen = std::make_unique<DrawBox>(
            [](Control& c, Canvas& ci) {
                // The cast relies on this function being drawn by the DrawBox it is given to; d.t
                // is that box's running time.
                const auto& d = static_cast<DrawBox&>(c);
                const float w = c.size().x, h = c.size().y;
                const float ph = static_cast<float>(std::fmod(d.t, SHEEN_PERIOD) / SHEEN_PERIOD);
                // x runs from -1.2w to 1.2w within one period. The band covers x + 0.22w to x +
                // 0.7w, so it begins wholly left of the box and ends wholly right of it, and the
                // jump back to the start is not seen. Halfway through, with w = 200, x is 0 and
                // the bright line meets the top edge at 100.
                const float x = -1.2f * w + 2.4f * w * ph;
                const vec4 edge(1, 1, 1, 0), mid(1, 1, 1, 0.3f);
                const vec2 a(x + 0.3f * w, 0), m0(x + 0.5f * w, 0), bb(x + 0.7f * w, 0);
                const vec2 cc(x + 0.62f * w, h), m1(x + 0.42f * w, h), dd(x + 0.22f * w, h);
                // Four triangles form two slanted strips that share the bright middle line m0-m1.
                // Colour entries pair with points by position, so the alpha rises from 0 at the
                // left edge to 0.3 in the middle and falls to 0 at the right.
                const vec2 tri[] = {a, m0, m1, a, m1, dd, m0, bb, cc, m0, cc, m1};
                const vec4 col[] = {edge, mid, mid, edge, mid, edge, mid, edge, edge, mid, edge, mid};
                ci.draw_triangles(tri, col);
            },
            true);
        sheen->set_name("Sheen");
        MetaUI::put(cl, std::move(sheen))->set_full_rect();
    }

    // Content row: icon and label, centred, 4 up from the bottom edge.
    auto row = MetaUI::hbox(8);
    row->set_alignment(engine::BoxAlign::Center);
    row->set_layout_direction(en ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    if (locked) {
        row->add_child(MetaUI::ico("lock", MetaUI::hex("#8a9a9e"), 16));
    } else {
        static const char* PLAY =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 128 128\" width=\"128\" height=\"128\">"
            "<polygon points=\"38,20 110,64 38,108\" fill=\"#03201b\"/></svg>";
        auto tri = MetaUI::img(MetaUI::svg_tex(PLAY, 0.3f), {20, 20}, engine::StretchMode::Scale);
        // The arrow is drawn pointing right and mirrored for Persian, so it points along the
        // reading direction.
        tri->flip_h = !en;
        tri->size_flags_v = engine::SIZE_SHRINK_CENTER;
        row->add_child(std::move(tri));
    }
    std::unique_ptr<engine::Label> l;
    if (locked) {
        l = MetaUI::lbl(en ? "Clear the previous stage first" : "ابتدا مرحله‌ی قبل را تمام کنید", 12,
                        MetaUI::hex("#8a9a9e"), home->face(600, 0, 700));
    } else {
        const std::string text = done ? (en ? "PLAY AGAIN" : "اجرای دوباره") : (en ? "START STAGE" : "شروع مرحله");
        l = MetaUI::lbl(text, 17, MetaUI::hex("#03201b"), home->face(700, 2, 900));
        MetaUI::shadow(l.get(), MetaUI::hex("#9ff8ea88"), {0, 1});
    }
    l->set_name("StartLabel");
    row->add_child(std::move(l));
    auto* rp = MetaUI::put(b.get(), std::move(row));
    rp->set_full_rect();
    rp->set_offset(engine::SIDE_BOTTOM, -4);

    engine::Button* raw = b.get();
    // A locked button gets neither the brightening nor the hover sound. Both handlers are bound to
    // the button, which owns the background they change.
    if (!locked) {
        raw->mouse_entered.connect(*raw, [home, bgp] {
            bgp->set_modulate({1.1f, 1.1f, 1.1f, 1.0f});
            if (home) home->play("ui_click", CARD_HOVER_VOL, CARD_HOVER_PITCH);
        });
        raw->mouse_exited.connect(*raw, [bgp] { bgp->set_modulate(vec4(1.0f)); });
    }
    // This is connected for locked stages as well; here it is the disabled flag set above that
    // holds back a press.
    raw->pressed.connect(*raw, [home, id] {
        if (home) home->start(id);
    });
    return b;
}

// ---------------------------------------------------------------------------------------------
// The card

std::unique_ptr<Control> HomeCard::build(int id, Home* home) {
    assert(home && "the card reads its home's services and size");
    Campaign* camp = home ? home->campaign() : nullptr;
    I18n* i = home ? home->i18n() : nullptr;
    const bool en = i && i->is_en();
    Figures f;
    const Stage* st = nullptr;
    if (camp) {
        f = figures(*camp, id);
        st = &camp->stage(id);
    }
    const bool touch = MetaUI::is_touch();
    bool short_screen = false;
    // The height is read from the home's viewport at this moment, so a home without one gets the
    // full card, and a later resize needs a new build to add or drop the brief.
    if (home && home->viewport()) short_screen = MetaUI::css_h(home->viewport()->size()) <= SHORT_H;

    auto root = std::make_unique<Control>("HomeCard");
    root->mouse_filter = MouseFilter::Stop;
    // The card itself is fixed left to right, which keeps its insets and the floating button the
    // same in both languages. The column inside sets its own direction by language.
    root->set_layout_direction(engine::LayoutDirection::LTR);
    Control* card = root.get();

    // 1. Background: gradient, glow and grid.
    auto bgw = std::make_unique<Control>("CardBg");
    bgw->mouse_filter = MouseFilter::Ignore;
    auto* bg = MetaUI::put(card, std::move(bgw));
    bg->set_full_rect();
    for (engine::Side sd : {engine::SIDE_LEFT, engine::SIDE_TOP}) bg->set_offset(sd, 1);
    for (engine::Side sd : {engine::SIDE_RIGHT, engine::SIDE_BOTTOM}) bg->set_offset(sd, -1);
    MetaUI::full(MetaUI::put(bg, MetaUI::vgrad({{0.0f, MetaUI::hex("#0a1d1f")},
                                                {0.7f, MetaUI::hex("#061214")},
                                                {1.0f, MetaUI::hex("#050f10")}})));
    auto glow = DrawBox::make([](Control& c, Canvas& ci) {
        const float w = c.size().x, h = c.size().y;
        std::vector<vec2> pts(33);
        // Twelve half ellipses hang from the top centre, painted from the largest to the smallest,
        // so their faint alphas add up toward the middle. The outermost (n = 12) has alpha 0, and
        // n = 6 has about 0.104. The largest reaches 0.63w to each side, past the card's edge,
        // which is why the box clips its contents.
        for (int n = 12; n >= 1; --n) {
            const float k = n / 12.0f * 0.7f;
            const vec4 col(0.11f, 0.29f, 0.29f, (1.0f - n / 12.0f) * 0.333f / 1.6f);
            for (int j = 0; j <= 32; ++j) {
                const float a = K_PI * j / 32.0f;
                pts[j] = {w / 2 + std::cos(a) * 0.9f * w * k, std::sin(a) * 0.4f * h * k};
            }
            ci.draw_fan(pts, std::span<const vec4>(&col, 1));
        }
        const vec4 g = MetaUI::hex("#35d9cb08");
        for (float x = 0; x <= w; x += 38) ci.draw_rect(Rect2({x, 0}, {1, h}), g);
        for (float y = 0; y <= h; y += 38) ci.draw_rect(Rect2({0, y}, {w, 1}), g);
    });
    glow->clip_contents = true;
    MetaUI::full(MetaUI::put(bg, std::move(glow)));

    // 2. The frame.
    {
        const bool lk = f.locked;
        auto frame = DrawBox::make(nine_fn(lk ? "stage_frame_grey" : "stage_frame", {92, 72, 92, 72}, {46, 36, 46, 36},
                                           [lk](Control& c, Canvas& ci) {
                                               const vec4 col = lk ? MetaUI::hex("#8a9a9e88") : MetaUI::hex("#35d9cb88");
                                               stroke_poly(ci, Home::chamfer(c.size(), 16), col, 1.5f);
                                               MetaUI::brackets(ci, Rect2({3, 3}, c.size() - vec2(6)),
                                                                lk ? MetaUI::hex("#8a9a9e") : MetaUI::CARD_TEAL, 22, 2);
                                           }));
        frame->set_name("Frame");
        MetaUI::full(MetaUI::put(card, std::move(frame)));
    }

    // 3. The scrolling column.
    const float pad = touch ? 0.0f : 20.0f;
    auto scw = std::make_unique<engine::ScrollContainer>("CardScroll");
    scw->set_modes(engine::ScrollMode::Disabled, engine::ScrollMode::NeverShow);
    scw->mouse_filter = MouseFilter::Pass;
    auto* sc = MetaUI::put(card, std::move(scw));
    sc->set_full_rect();
    sc->set_offset(engine::SIDE_LEFT, SIDE_IN);
    sc->set_offset(engine::SIDE_RIGHT, -SIDE_IN);
    sc->set_offset(engine::SIDE_TOP, TOP_IN);
    sc->set_offset(engine::SIDE_BOTTOM, -(1 + pad));
    TouchScroll::attach(sc);
    auto colw = MetaUI::vbox(7);
    colw->set_name("CardColumn");
    colw->size_flags_h = engine::SIZE_EXPAND_FILL;
    colw->set_layout_direction(en ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    auto* col = MetaUI::put(sc, std::move(colw));
    // This dims the column's content only. The touch button is a child of the card, not of the
    // column, and shows its locked state by itself.
    if (f.locked) col->set_modulate({0.7f, 0.7f, 0.7f, 1.0f});

    // Header row: "STAGE 01" and the status tag.
    {
        auto row = MetaUI::hbox(10);
        auto title = MetaUI::hbox(5);
        title->size_flags_h = engine::SIZE_EXPAND_FILL;
        auto t1 = en ? MetaUI::lbl("STAGE", 22, TX, i ? MetaUI::font(i->raj(700, 2)) : nullptr)
                     : MetaUI::lbl("مرحله", 19, TX, i ? MetaUI::font(i->font(900)) : nullptr);
        t1->size_flags_v = engine::SIZE_SHRINK_CENTER;
        title->add_child(std::move(t1));
        auto t2 = MetaUI::lbl(home->num(I18n::two(f.id)), 21, TX, home->osw(700));
        t2->size_flags_v = engine::SIZE_SHRINK_CENTER;
        t2->set_name("StageNumber");
        title->add_child(std::move(t2));
        row->add_child(std::move(title));
        auto tag = MetaUI::panel(MetaUI::box(vec4(0.0f), vec4(0.0f), 0, {0, 0, 0, 0}, {12, 2, 12, 2}));
        tag->set_name("StatusTag");
        tag->size_flags_v = engine::SIZE_SHRINK_CENTER;
        tag->draw_fn = [](Control& c, Canvas& ci) { draw_pic_or(c, ci, "tag", MetaUI::hex("#35d9cb40")); };
        auto tl = MetaUI::lbl(home ? home->tr2(f.status) : f.status.en, 11, MetaUI::hex("#ddffff"),
                              i ? MetaUI::font(i->raj(700, 1)) : nullptr);
        tl->set_name("StatusLabel");
        tag->add_child(std::move(tl));
        if (f.locked) tag->set_modulate({0.65f, 0.65f, 0.65f, 1.0f});
        row->add_child(std::move(tag));
        col->add_child(std::move(row));
    }

    // Hero: photo in an octagon, badge, city, medals, grid reference.
    Control* hero = nullptr;
    {
        auto h = std::make_unique<Control>("Hero");
        // The lower limit here is just a start value; fit_hero at the end raises it to fill the
        // free height.
        h->clip_contents = true;
        h->mouse_filter = MouseFilter::Ignore;
        h->set_custom_minimum_size({0, HERO_MIN});
        hero = MetaUI::put(col, std::move(h));
        const std::string thumb = st ? st->thumb : "";
        auto photo = DrawBox::make([thumb](Control& c, Canvas& ci) {
            const float W = c.size().x, H = c.size().y, k = OCT_CUT;
            const std::vector<vec2> oct = {{k, 0}, {W - k, 0}, {W, k}, {W, H - k}, {W - k, H}, {k, H}, {0, H - k}, {0, k}};
            auto t = thumb.empty() ? nullptr : MetaUI::tex(thumb);
            if (t && t->width() > 0 && t->height() > 0) {
                // Cover the area, aspect kept, inset 1.
                const vec2 area(W - 2, H - 2), ts(t->width(), t->height());
                // The larger ratio fills the area on both axes and the overhang is cropped equally
                // on both sides. A 600 x 400 picture in a 300 x 100 area gets s = 0.5, shows 600 x
                // 200 of its pixels and starts at (0, 100), so v runs from 0.25 to 0.75.
                const float s = std::max(area.x / ts.x, area.y / ts.y);
                const vec2 shown = area / s;  // texture pixels shown
                const vec2 off = (ts - shown) * 0.5f;
                std::vector<vec2> uv;
                // Each corner is moved by the 1 pixel inset and clamped to the area, so the
                // outermost corners do not sample beyond the cropped part.
                for (const vec2& p : oct) uv.push_back((off + glm::clamp(p - vec2(1), vec2(0), area) / s) / ts);
                const vec4 white(1.0f);
                ci.draw_polygon(oct, std::span<const vec4>(&white, 1), uv, t);
            } else {
                std::vector<vec4> cols;
                for (const vec2& p : oct)
                    cols.push_back(glm::mix(MetaUI::hex("#1d4a4c"), MetaUI::hex("#0a1819"), p.y / std::max(1.0f, H)));
                ci.draw_fan(oct, cols);
                // Stand-in skyline.
                const vec4 sil = MetaUI::hex("#06101180");
                for (int b = 0; b < 14; ++b) {
                    // Multiples of 0.618 without their whole part give heights that look irregular
                    // but are the same at each drawing. They lie between 0.18 and 0.40 of H: bar 1
                    // is about 0.32 H and bar 2 about 0.23 H.
                    const float bx = W * b / 14.0f, bh = H * (0.18f + 0.22f * std::fmod(b * 0.618f, 1.0f));
                    ci.draw_rect(Rect2({bx, H - bh}, {W / 14.0f - 2, bh}), sil);
                }
            }
            // Shading: darker toward the bottom and the reading start.
            std::vector<vec4> v;
            for (const vec2& p : oct) {
                const float y = p.y / std::max(1.0f, H);
                // Evaluated at the eight corners only and blended between them. With H = 100 the
                // alphas are 0 at the top, 0 at y = 14, about 0.77 at y = 86 and 1 at the bottom,
                // which gives the light grid reference a dark ground.
                float a = y < 0.3f ? 0.0f : (y < 0.88f ? (y - 0.3f) / 0.58f * 0.8f : 0.8f + (y - 0.88f) / 0.12f * 0.2f);
                v.push_back(MetaUI::alpha(MetaUI::hex("#0a1213"), a));
            }
            ci.draw_fan(oct, v);
            std::vector<vec4> hz;
            for (const vec2& p : oct) {
                const float x = p.x / std::max(1.0f, W);
                hz.push_back(MetaUI::alpha(MetaUI::hex("#061416"), x < 0.45f ? 0.333f * (1.0f - x / 0.45f) : 0.0f));
            }
            ci.draw_fan(oct, hz);
            // Pulled in by half a pixel, so the 1 pixel line lies fully inside the hero, which
            // clips its contents.
            std::vector<vec2> inner = {{k, 0.5f},          {W - k, 0.5f},     {W - 0.5f, k},     {W - 0.5f, H - k},
                                       {W - k, H - 0.5f},  {k, H - 0.5f},     {0.5f, H - k},     {0.5f, k}};
            MetaUI::pline(ci, inner, 1.0f, MetaUI::hex("#35d9cb55"), true);
        });
        photo->set_name("Photo");
        MetaUI::full(MetaUI::put(hero, std::move(photo)));

        auto badge = std::make_unique<Control>("Badge");
        badge->mouse_filter = MouseFilter::Ignore;
        badge->set_size({54, 60});
        badge->draw_fn = [](Control& c, Canvas& ci) {
            if (auto t = pic("hex")) {
                const vec2 ts(t->width(), t->height());
                // The smaller ratio fits the whole picture inside the badge, unlike the photo,
                // which is cropped to fill its area.
                const float s = std::min(c.size().x / ts.x, c.size().y / ts.y);
                const vec2 d = ts * s;
                ci.draw_texture_rect(t, Rect2((c.size() - d) * 0.5f, d));
                return;
            }
            const auto hp = MetaUI::hex_points(c.size() * 0.5f, 50, 56);
            const vec4 fill = MetaUI::hex("#0b2a2ae6");
            ci.draw_fan(hp, std::span<const vec4>(&fill, 1));
            MetaUI::pline(ci, hp, 1.5f, MetaUI::CARD_TEAL, true);
        };
        auto* bp = MetaUI::put(hero, std::move(badge));
        auto bl = MetaUI::lbl(home->num(I18n::two(f.id)), 17, TX, home->osw(700), engine::TextAlign::Center);
        MetaUI::full(MetaUI::put(bp, std::move(bl)));

        auto city = MetaUI::panel(MetaUI::box(MetaUI::hex("#061416b8"), MetaUI::hex("#ffffff1f"), 1, {0, 0, 0, 0},
                                              {10, 1, 10, 1}));
        city->set_name("City");
        city->add_child(MetaUI::lbl(st ? st->city.en : "", 16, vec4(1.0f), i ? MetaUI::font(i->raj(700)) : nullptr));
        auto* cp = MetaUI::put(hero, std::move(city));

        auto medals = MetaUI::hbox(4);
        medals->set_name("Medals");
        // Fixed direction, so earned stars fill up from the left in both languages.
        medals->set_layout_direction(engine::LayoutDirection::LTR);
        medals->tooltip_text = home ? home->tr2("مدال‌ها", "Medals") : "Medals";
        medals->mouse_filter = MouseFilter::Pass;
        for (int s = 0; s < 3; ++s) {
            auto star = MetaUI::img(MetaUI::icon("star", s < f.stars ? MetaUI::GOLD : MetaUI::hex("#ffffff22"), 34, true),
                                    {17, 17}, engine::StretchMode::Scale);
            star->set_name(s < f.stars ? "StarOn" : "StarOff");
            medals->add_child(std::move(star));
        }
        auto* mp = MetaUI::put(hero, std::move(medals));

        auto grid = MetaUI::lbl(f.grid, 10, MetaUI::hex("#b9c9cb"), i ? MetaUI::font(i->raj(600, 0)) : nullptr);
        grid->set_name("GridRef");
        auto* gp = MetaUI::put(hero, std::move(grid));

        // Badge and city sit at the reading start and the medals opposite, while the grid
        // reference stays at the bottom right. With W = 300 the badge starts at 11, or at 235 when
        // mirrored, and a city label 80 wide starts at 67, or at 153. Labels are first shrunk to
        // their minimum size because the mirrored positions depend on their width.
        auto place = [hero, bp, cp, mp, gp] {
            const float W = hero->size().x, H = hero->size().y;
            const bool rtl = hero->is_rtl();
            bp->set_size({54, 60});
            bp->set_position(rtl ? vec2(W - 65, 11) : vec2(11, 11));
            cp->set_size(cp->get_combined_minimum_size());
            cp->set_position(rtl ? vec2(W - 67 - cp->size().x, 19) : vec2(67, 19));
            mp->set_size(mp->get_combined_minimum_size());
            mp->set_position(rtl ? vec2(11, 13) : vec2(W - 11 - mp->size().x, 13));
            gp->set_size(gp->get_combined_minimum_size());
            gp->set_position({W - 11 - gp->size().x, H - 7 - gp->size().y});
        };
        hero->resized.connect(*hero, place);
        // Run once by hand so the parts have a size from the start; the resized signal repeats it
        // with the real hero size.
        place();
    }

    // Brief (left out on short screens).
    if (!short_screen && st) {
        auto b = MetaUI::lbl(home ? home->tr2(st->brief) : st->brief.en, 11, MetaUI::hex("#b8c7c9"),
                             home->face(600, 0, 400));
        MetaUI::wrap(b.get());
        // Two lines at most, with the rest cut to an ellipsis, so a long brief cannot squeeze the
        // hero.
        b->set_max_lines_visible(2);
        b->set_overrun(engine::TextOverrun::Ellipsis);
        b->set_name("Brief");
        col->add_child(barbox({7, 16, 7, 16}, std::move(b)));
    }

    // Objectives.
    {
        auto obj = MetaUI::vbox(5);
        obj->set_name("Objectives");
        for (const Objective& o : f.objectives) {
            auto row = MetaUI::hbox(8);
            row->add_child(MetaUI::img(pic_or_icon(obj_ic(o.key), MetaUI::CARD_TEAL, 56), {28, 28}, engine::StretchMode::Scale));
            auto t = MetaUI::lbl(home ? home->tr2(o.title) : o.title.en, 12, TX, home->face(700, 0, 700));
            t->size_flags_h = engine::SIZE_EXPAND_FILL;
            row->add_child(std::move(t));
            const float p = o.p;
            auto ring = DrawBox::make(
                [p](Control& c, Canvas& ci) {
                    if (auto tx = pic("ring")) ci.draw_texture_rect(tx, Rect2({0, 0}, c.size()));
                    const vec2 ce = c.size() * 0.5f;
                    ci.draw_arc(ce, 13, 0, 2 * K_PI, 48, MetaUI::hex("#00000066"), 2);
                    // The arc starts at the top, and angles grow clockwise because y points down;
                    // p = 0.6 sweeps 216 degrees. Nothing is drawn for 0, so an objective without
                    // progress shows just the dark ring.
                    if (p > 0) ci.draw_arc(ce, 13, -K_PI / 2, -K_PI / 2 + 2 * K_PI * p, 48, MetaUI::hex("#6ff5df"), 2);
                },
                false, {36, 36});
            ring->set_name("Ring");
            auto rl = MetaUI::lbl(home->num(o.val) + "/" + home->num(o.mx), 10, TX, home->osw(600),
                                  engine::TextAlign::Center);
            rl->set_name("RingLabel");
            MetaUI::full(MetaUI::put(ring.get(), std::move(rl)));
            ring->size_flags_v = engine::SIZE_SHRINK_CENTER;
            row->add_child(std::move(ring));
            auto bb = barbox({4, 12, 4, 8}, std::move(row));
            bb->set_name(o.met ? "ObjectiveMet" : "Objective");
            if (o.met) bb->set_modulate({1.12f, 1.12f, 1.12f, 1.0f});
            obj->add_child(std::move(bb));
        }
        col->add_child(std::move(obj));
    }

    // Facts: time, sites, crowd.
    {
        auto row = MetaUI::hbox(0);
        row->set_name("Facts");
        const std::string texts[3] = {
            fmt("%s %s", home->num(f.time), home ? home->tr2("دقیقه", "min") : "min"),
            fmt("%s %s", home->num(f.sites), home ? home->tr2("نقطه", "sites") : "sites"),
            fmt("%s %s", home ? home->tr2("جمعیت", "Crowd") : "Crowd", home->num("~" + std::to_string(f.crowd))),
        };
        // Matched to the texts above by index, so reorder both together.
        const char* pics[3] = {"ic_time", "ic_location", "ic_crowd"};
        for (int c = 0; c < 3; ++c) {
            // Rules go between cells only, two for the three facts.
            if (c > 0) {
                auto rule = DrawBox::make([](Control& r, Canvas& ci) { ci.draw_rect(Rect2({0, 0}, r.size()), MetaUI::hex("#ffffff14")); },
                                          false, {1, 17});
                rule->size_flags_v = engine::SIZE_SHRINK_CENTER;
                row->add_child(std::move(rule));
            }
            auto cell = MetaUI::hbox(4);
            cell->set_alignment(engine::BoxAlign::Center);
            cell->size_flags_h = engine::SIZE_EXPAND_FILL;
            cell->add_child(MetaUI::img(pic_or_icon(pics[c], MetaUI::CARD_TEAL, 34), {17, 17}, engine::StretchMode::Scale));
            auto l = MetaUI::lbl(texts[c], 10, TX, home->face(600, 0, 400));
            l->set_name("Fact");
            cell->add_child(std::move(l));
            row->add_child(std::move(cell));
        }
        col->add_child(barbox({6, 10, 6, 10}, std::move(row)));
    }

    // Equipment tiles.
    {
        auto eq = MetaUI::vbox(4);
        eq->set_name("Equipment");
        eq->add_child(MetaUI::lbl(home ? home->tr2("تجهیزات در اختیار", "Equipment on hand") : "Equipment on hand", 11,
                                  MetaUI::hex("#9fb0b3"), home->face(700, 0, 700)));
        auto row = MetaUI::hbox(4);
        for (size_t k = 0; k < f.tiles.size(); ++k) {
            const Tile& tl = f.tiles[k];
            const int n = tl.n;
            auto tile = std::make_unique<Control>("Tile");
            tile->mouse_filter = MouseFilter::Pass;
            tile->size_flags_h = engine::SIZE_EXPAND_FILL;
            tile->tooltip_text = home ? home->tr2(tl.tip) : tl.tip.en;
            tile->set_meta("n", n);
            // n is copied because the tile it came from belongs to f, which is gone by the time of
            // drawing.
            tile->draw_fn = [n](Control& c, Canvas& ci) {
                draw_pic_or(c, ci, n > 0 ? "tile" : "tile_lock", MetaUI::hex(n > 0 ? "#35d9cb1f" : "#ffffff0a"));
                if (!pic("tile")) MetaUI::pline(ci, Home::chamfer(c.size(), 5), 1.0f, MetaUI::hex(n > 0 ? "#35d9cb55" : "#ffffff18"), true);
            };
            auto item = MetaUI::img(pic_or_icon(tl.pic, MetaUI::INK, 64), {0, 0}, engine::StretchMode::KeepAspectCentered);
            item->set_name("Item");
            // Index 3 is the smoke tile, which uses the same picture as the tear gas before it;
            // grey and a little brighter, it can be told apart. The index follows the order of the
            // tiles in figures().
            if (k == 3) {
                item->material = gray();
                item->set_self_modulate({1.25f, 1.25f, 1.25f, 1.0f});
            }
            // Equipment the stage does not grant stays visible, grey and faint with a dash for its
            // count, so the row has the same seven places on each stage.
            if (n == 0) {
                item->material = gray();
                item->set_modulate({1, 1, 1, 0.45f});
            }
            auto* ip = MetaUI::put(tile.get(), std::move(item));
            auto cnt = MetaUI::lbl(n > 0 ? home->num(n) : "—", 11, n > 0 ? TX : MetaUI::alpha(G, 0.8f), home->osw(600),
                                   engine::TextAlign::Center);
            cnt->set_name("Count");
            auto* lp = MetaUI::put(tile.get(), std::move(cnt));
            Control* tp = tile.get();
            tp->resized.connect(*tp, [tp, ip, lp] {
                const float w = tp->size().x;
                // The row decides the width, and the tile asks for 1.12 times that as its height.
                // The new minimum can lead to another resize, so it is set only when it differs by
                // more than half a pixel; without that test the handler could keep setting itself
                // off.
                if (std::abs(tp->custom_minimum_size().y - 1.12f * w) > 0.5f) tp->set_custom_minimum_size({0, 1.12f * w});
                // A tile 40 wide and 44.8 high gets a picture box 31.2 wide; the height is the
                // smaller of 27.8 and 19.3. The second limit follows the width, so the picture
                // does not grow when the tile is taller than it asked to be.
                const float iw = 0.78f * w, ih = std::min(0.62f * tp->size().y, 0.62f * iw);
                const float lh = lp->get_combined_minimum_size().y;
                const float y0 = (tp->size().y - (ih + 4 + lh)) / 2;
                ip->set_position({(w - iw) / 2, y0});
                ip->set_size({iw, ih});
                lp->set_position({0, y0 + ih});
                lp->set_size({w, lh});
            });
            row->add_child(std::move(tile));
        }
        eq->add_child(std::move(row));
        col->add_child(std::move(eq));
    }

    // Difficulty.
    {
        auto row = MetaUI::hbox(8);
        auto l = MetaUI::lbl(home ? home->tr2("سطح دشواری", "Difficulty") : "Difficulty", 11, MetaUI::hex("#9fb0b3"),
                             home->face(600, 0, 400));
        l->size_flags_h = engine::SIZE_EXPAND_FILL;
        row->add_child(std::move(l));
        const int diff = f.diff;
        auto bars = DrawBox::make(
            [diff](Control&, Canvas& ci) {
                for (int b = 0; b < 5; ++b) {
                    // Bars stand 22 apart and lean by 1.6. The last one starts at 90 and ends at
                    // 109.6, just inside the box's width of 110, so more or wider bars need a
                    // wider box.
                    const float x = 22.0f * b + 2;
                    const auto [fill, line] = diff_bar(b, diff);
                    const std::vector<vec2> p = {{x + 1.6f, 0}, {x + 19.6f, 0}, {x + 18, 7}, {x, 7}};
                    ci.draw_fan(p, std::span<const vec4>(&fill, 1));
                    MetaUI::pline(ci, p, 1.0f, line, true);
                }
            },
            false, {110, 7});
        bars->set_name("DiffBars");
        bars->set_layout_direction(engine::LayoutDirection::LTR);
        bars->size_flags_v = engine::SIZE_SHRINK_CENTER;
        row->add_child(std::move(bars));
        col->add_child(std::move(row));
    }

    // Start button: last in the column on desktops, floating at the content's end on touch.
    if (!touch) {
        col->add_child(start_button(f.id, f.locked, f.done, home));
    } else {
        auto sp = std::make_unique<Control>("TouchSpacer");
        sp->mouse_filter = MouseFilter::Ignore;
        sp->set_custom_minimum_size({0, TOUCH_SPACER});
        col->add_child(std::move(sp));
        // The shadow and the button are children of the card rather than of the column, so they
        // stay in place while the content scrolls under them.
        auto* shadow = MetaUI::put(card, MetaUI::vgrad({{0.0f, MetaUI::hex("#0a111400")}, {1.0f, MetaUI::hex("#0a1114cc")}}));
        shadow->set_name("ButtonShadow");
        auto* btn = MetaUI::put(card, start_button(f.id, f.locked, f.done, home));
        auto place = [card, sc, col, btn, shadow] {
            // The button ends where the column ends, but no lower than 1 above the card's edge.
            // With a card 600 high and the scroll area starting at 27, a column of 400 puts the
            // button's bottom at 427, while one of 700 would reach 727 and is held at 599.
            const float y = std::min(card->size().y - 1 - BTN_H, sc->position().y + col->get_combined_minimum_size().y - BTN_H);
            btn->set_position({SIDE_IN, y});
            btn->set_size({card->size().x - 2 * SIDE_IN, BTN_H});
            shadow->set_position({SIDE_IN, y - SHADOW_H});
            shadow->set_size({card->size().x - 2 * SIDE_IN, SHADOW_H});
        };
        card->resized.connect(*card, place);
        // The column can change height while the card keeps its size, for instance when fit_hero
        // changes the hero, so the card's own signal is not enough.
        col->minimum_size_changed.connect(*card, place);
    }

    // Hero height: what the other rows leave, 84 to 250; beyond that the column scrolls.
    auto fit_hero = [sc, col, hero] {
        // Taking the hero's current minimum out leaves the height of the other rows and gaps, so
        // running this again gives the same answer. With 560 available and a column of 480 that
        // includes a hero of 84, the others need 396 and the hero becomes 164; the next run finds
        // 396 again.
        const float others = col->get_combined_minimum_size().y - hero->custom_minimum_size().y;
        const float want = std::clamp(sc->size().y - others, HERO_MIN, HERO_MAX);
        // Differences of half a pixel or less are ignored, so rounding in the layout does not
        // start another round of resizing.
        if (std::abs(want - hero->custom_minimum_size().y) > 0.5f) hero->set_custom_minimum_size({0, want});
    };
    // Bound to the hero, not to the scroll area that sends the signal, because the function writes
    // to the hero through a plain pointer.
    sc->resized.connect(*hero, fit_hero);
    // Once more when the column is ready (a callback bound to the hero dies with it).
    col->ready.connect(*hero, [hero, fit_hero] { hero->create_tween()->callback(fit_hero); });
    return root;
}

}  // namespace zk
