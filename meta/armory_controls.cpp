/*
 * Turns rows of the armory's option table into live controls: colour cards, segmented choices,
 * switches, pattern strips and skin grids, plus the unit intel cards. _control() picks the builder
 * from the row's type tag; the builder reads the current value from Loadout through the row's path
 * and marks the matching choice. A press goes back through Armory::_pick() with that path and the
 * new value. The builders keep no state of their own: the drawing and press lambdas hold copies of
 * what was current at build time, so a control shows a changed value only once it is built again.
 * Sizes are mostly multiples of Armory::E().
 */
#include "meta/armory_controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/gfx/texture.h"
#include "engine/ui/color_picker_button.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/scroll_container.h"
#include "meta/armory.h"
#include "meta/armory_tools.h"
#include "meta/draw_box.h"
#include "meta/touch_scroll.h"
#include "services/i18n.h"
#include "services/loadout.h"

namespace zk {

using engine::Control;
using V4 = glm::vec4;

namespace {

// Reads a text setting. Without a loadout, or when the stored value is not a string, the result is
// an empty string, so callers can compare it with option ids without a check of their own.
std::string text_at(Armory& a, std::string_view path) {
    Loadout* l = a.loadout();
    const engine::Json v = l ? l->get_path_value(path) : engine::Json();
    return v.is_string() ? v.get<std::string>() : std::string();
}

// Looks up the UI font for a weight in the current language. It gives null when there is no I18n,
// so the widget helpers called with it have to accept a null font.
MetaUI::Font fnt(Armory& a, int w) {
    I18n* i = a.i18n();
    return i ? MetaUI::font(i->font(w)) : nullptr;
}

// Gives the colour of a skin part, or the fallback when the part does not define one.
std::string skin_color(const Loadout::SkinPart& p, std::string_view fallback) {
    return std::string(p.has() ? p.color : fallback);
}

}  // namespace

// Compares colour texts without regard to letter case, so "#AbC123" matches "#abc123". It compares
// text and not colour: "#fff" and "#ffffff" differ. The length test must come first, because
// std::equal reads as many characters from b as a has. The casts are needed because tolower is
// undefined for negative char values.
bool ArmoryControls::same_color(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Frame shared by the colour card and the pattern card. Its paddings scale with E: at E = 12 they
// are 7.2 and 6.6.
std::unique_ptr<engine::PanelContainer> ArmoryControls::card(float E) {
    const float c = 0.6f * E;
    auto p = MetaUI::panel(MetaUI::box(MetaUI::hex("#0a1a1ce6"), MetaUI::hex("#1f3a3e"), 1, {c, 0, c, 0},
                                       {0.6f * E, 0.55f * E, 0.6f * E, 0.55f * E}));
    p->mouse_filter = engine::MouseFilter::Pass;
    return p;
}

// Finds the pattern row that is laid over the colour at this path, by matching its base path. The
// first match wins, and null means that the tab has no pattern for this colour. The pointer refers
// into the tab's own groups, so it must not outlive them.
const ArmControl* ArmoryControls::_pat_of(const ArmTab& tab, std::string_view path) {
    for (const ArmGroup& g : tab.groups)
        for (const ArmControl& c : g.c)
            if (c.t == "pat" && c.base == path) return &c;
    return nullptr;
}

// Counts how many tiles of width 5 E fit, with a gap between neighbours. One gap is added to the
// available width because n tiles need only n - 1 gaps. With avail = 300 and E = 12 the gap is 5
// and 305 / 65 = 4.69, so 4 columns; a fifth would need 320. The result is never below 2, even if
// two tiles do not fit. The 5 E here must stay equal to the minimum tile width set in skin().
int ArmoryControls::skin_columns(float avail, float E) {
    const float g = std::floor(0.45f * E);
    return std::max(2, static_cast<int>(std::floor((avail + g) / (5.0f * E + g))));
}

// Paints the 48 by 48 picture of a skin tile on the CPU. The plain version is split along a
// diagonal, metal at the top left and wood at the bottom right.
engine::Image ArmoryControls::skin_thumb(std::string_view metal, double metal_m, std::string_view wood,
                                         std::string_view pattern, Loadout* l) {
    // A patterned skin shows the pattern over the wood colour, and the metal arguments play no
    // part. Without a loadout the picture falls back to the two-colour split.
    if (!pattern.empty() && l) return l->pattern_image(pattern, wood, 48);
    engine::Image img(48, 48);
    const V4 m = MetaUI::hex(metal), w = MetaUI::hex(wood);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // t grows along the diagonal from 0 to 94 / 96, so pixels with x + y below 48 are
            // metal and the rest wood.
            const float t = static_cast<float>(x + y) / 96.0f;
            V4 c = t < 0.5f ? m : w;
            // Strongly metallic skins get a lighter gloss stripe where x + y runs from 20 to 38.
            // That lies wholly inside the metal half, so the wood is never brightened.
            if (metal_m > 0.9 && t > 0.2f && t < 0.4f) c = glm::mix(c, V4(1.0f), 0.45f);
            // Alpha is forced to 1 after the mixing, so the tile background cannot show through
            // whatever alpha the parsed colours carry.
            c.a = 1.0f;
            img.set_pixel(x, y, c);
        }
    }
    return img;
}

// Chooses the builder by type tag. An unknown tag yields an empty control instead of null, so the
// caller can add the result to its list without a check.
std::unique_ptr<Control> ArmoryControls::_control(Armory& a, const ArmControl& row) {
    if (row.t == "col") return col(a, row);
    if (row.t == "seg") return seg(a, row);
    if (row.t == "tog") return tog(a, row);
    if (row.t == "pat") return pat(a, row);
    if (row.t == "skin") return skin(a, row);
    return std::make_unique<Control>("EmptyControl");
}

// ---------------------------------------------------------------------------------------------
// Colour card

std::unique_ptr<Control> ArmoryControls::col(Armory& a, const ArmControl& row) {
    const float E = a.E();
    const std::string cur = text_at(a, row.p);
    auto c = card(E);
    c->set_name("Col_" + std::string(row.p));
    auto h = MetaUI::hbox(0.55f * E);
    // The preview ball with its name and material is left out on phones, which leaves the width to
    // the swatches.
    if (!a.phone()) {
        auto ball_col = MetaUI::vbox(2);
        ball_col->set_custom_minimum_size({5.0f * E, 0});
        MetaUI::Tex pt;
        // If this colour also carries a pattern in the current tab, the ball is textured with that
        // pattern over the current colour. With "solid", an empty id or no loadout, pt stays null
        // and a flat disc is drawn.
        if (const ArmControl* p = _pat_of(a._tab_def(), row.p)) {
            const std::string pid = text_at(a, p->p);
            if (!pid.empty() && pid != "solid" && a.loadout()) pt = a.loadout()->pattern_texture(pid, cur, 64);
        }
        const V4 colour = MetaUI::hex(cur);
        auto ball = DrawBox::make(
            [colour, pt](Control& k, engine::Canvas& ci) {
                const glm::vec2 ctr = k.size() * 0.5f;
                const float r = std::min(k.size().x, k.size().y) * 0.5f;
                if (pt) {
                    // The ball is a 32-sided polygon whose texture coordinates trace the circle
                    // inscribed in the texture: the point at angle 0 gets (1, 0.5), the one at
                    // half a turn (0, 0.5). The picture is therefore cut to a disc and not
                    // squeezed.
                    std::vector<glm::vec2> pts, uvs;
                    for (int n = 0; n < 32; ++n) {
                        const float t = 6.2831853f * static_cast<float>(n) / 32.0f;
                        const glm::vec2 d(std::cos(t), std::sin(t));
                        pts.push_back(ctr + d * r);
                        uvs.push_back(d * 0.5f + 0.5f);
                    }
                    // A single white colour serves for the whole polygon, which leaves the texture
                    // untinted; the chosen colour is already part of the pattern texture.
                    const V4 white(1.0f);
                    ci.draw_polygon(pts, std::span<const V4>(&white, 1), uvs, pt);
                } else {
                    MetaUI::disc(ci, ctr, r, colour, 32);
                }
                MetaUI::disc(ci, ctr + glm::vec2(-0.3f * r, -0.44f * r), 0.3f * r, {1, 1, 1, 0.18f}, 16);
                MetaUI::arc(ci, ctr, r, 0.0f, 6.2831853f, 1.0f, {0, 0, 0, 0.6f}, 32);
            },
            false, {4.3f * E, 4.3f * E});
        ball->set_name("Ball");
        ball->size_flags_h = engine::SIZE_SHRINK_CENTER;
        ball->set_meta("pattern", pt != nullptr);
        ball_col->add_child(std::move(ball));
        std::string name = a.tr(row.n);
        // Under the ball the leading Persian word for "colour" is dropped to keep the name short;
        // the title beside it keeps the full name. The prefix is measured in bytes, as substr
        // counts, so the cut falls exactly after the space.
        if (!a.en() && name.starts_with("رنگ ")) name = name.substr(std::string("رنگ ").size());
        ball_col->add_child(MetaUI::lbl(name, std::round(0.85f * E), MetaUI::hex(Armory::INK), fnt(a, 800),
                                        engine::TextAlign::Center));
        if (const ArmStuff* s = MetaData::arm_stuff(row.sw)) {
            auto m = MetaUI::lbl(a.tr({"جنس: ", "Material: "}) + a.tr(s->n), std::round(0.66f * E), MetaUI::MUTED,
                                 fnt(a, 400), engine::TextAlign::Center);
            // wrap() works on a raw pointer, so ownership is let go for the call and taken up
            // again from the pointer it returns.
            ball_col->add_child(std::unique_ptr<Control>(MetaUI::wrap(m.release())));
        }
        h->add_child(std::move(ball_col));
    }
    auto mid = MetaUI::vbox(4);
    mid->size_flags_h = engine::SIZE_EXPAND_FILL;
    mid->add_child(MetaUI::lbl(a.tr(row.n), std::round(0.9f * E), MetaUI::hex(Armory::INK), fnt(a, 700)));
    auto flow = std::make_unique<engine::FlowContainer>();
    flow->add_constant_override("h_separation", 0.38f * E);
    flow->add_constant_override("v_separation", 0.38f * E);
    // Swatch diameter, larger on phones to give the finger more room.
    const float d = (a.phone() ? 2.0f : 1.5f) * E;
    // A row whose swatch key is unknown gets no swatches, but its title and hex field still
    // appear.
    if (const Loadout::Swatch* sw = Loadout::swatch(row.sw)) {
        for (std::string_view text : sw->colors) {
            const bool on = same_color(text, cur);
            const V4 colour = MetaUI::hex(text);
            auto b = std::make_unique<engine::Button>("", "Swatch");
            b->add_stylebox_override("normal", MetaUI::empty());
            b->add_stylebox_override("hover", MetaUI::empty());
            b->add_stylebox_override("pressed", MetaUI::empty());
            b->set_meta("no_click", true);
            b->set_meta("selected", on);
            b->tooltip_text = std::string(text);
            // The button is 0.76 E wider than the disc to leave room for the selection ring. The
            // ring is centred 0.3 E outside the disc and is 0.16 E thick, so it ends at 0.38 E,
            // exactly the button's edge. At E = 12 on a phone the disc radius is 12, the ring
            // reaches 16.56 and the button is 33.12 wide. Change these factors together or the
            // ring will overrun the button.
            b->set_custom_minimum_size({d + 0.76f * E, d + 0.76f * E});
            b->draw_fn = [colour, on, E](Control& k, engine::Canvas& ci) {
                const glm::vec2 ctr = k.size() * 0.5f;
                const float r = std::min(k.size().x, k.size().y) * 0.5f - 0.38f * E;
                if (on) MetaUI::arc(ci, ctr, r + 0.22f * E + 0.08f * E, 0, 6.2831853f, 0.16f * E, MetaUI::hex(Armory::ACC), 32);
                MetaUI::disc(ci, ctr, r, colour, 24);
                MetaUI::disc(ci, ctr + glm::vec2(-0.3f * r, -0.4f * r), 0.3f * r, {1, 1, 1, 0.16f}, 12);
                MetaUI::arc(ci, ctr, r, 0, 6.2831853f, 1.0f, {0, 0, 0, 0.5f}, 24);
            };
            // The lambda runs long after this function has returned, so it owns copies of the path
            // and the value instead of referring to row.
            const std::string path(row.p), value(text);
            b->pressed.connect(a, [&a, path, value] { a._pick(path, value); });
            flow->add_child(std::move(b));
        }
    }
    mid->add_child(std::move(flow));
    h->add_child(std::move(mid));
    // The hex field edits the same path as the swatches and starts from the same current text.
    auto hf = ArmoryTools::_hexfield(a, std::string(row.p), cur);
    hf->size_flags_v = engine::SIZE_SHRINK_CENTER;
    h->add_child(std::move(hf));
    c->add_child(std::move(h));
    return c;
}

// ---------------------------------------------------------------------------------------------
// Segmented choice

std::unique_ptr<Control> ArmoryControls::seg(Armory& a, const ArmControl& row) {
    // Options are matched by exact text, unlike swatches, so a stored value that differs in case
    // lights no segment.
    const float E = a.E();
    const std::string cur = text_at(a, row.p);
    auto h = MetaUI::hbox(8);
    auto name = MetaUI::lbl(a.tr(row.n), std::round(0.9f * E), MetaUI::hex(Armory::INK), fnt(a, 500));
    name->size_flags_h = engine::SIZE_EXPAND_FILL;
    name->set_custom_minimum_size({2.0f * E, 0});
    name->set_overrun(engine::TextOverrun::Ellipsis);
    name->size_flags_v = engine::SIZE_SHRINK_CENTER;
    h->add_child(std::move(name));
    auto bar = MetaUI::panel(MetaUI::box(MetaUI::hex("#050e10"), MetaUI::hex("#1d3438"), 1, {6, 6, 6, 6}, {1, 1, 1, 1}));
    auto opts = MetaUI::hbox(1);
    const float side = std::round(0.688f * E);
    for (const ArmOption& o : row.o) {
        const bool on = o.v == cur;
        auto n = on ? MetaUI::rounded(MetaUI::alpha(MetaUI::hex(Armory::ACC), 0.18f), 6, MetaUI::hex(Armory::ACC), 1)
                    : MetaUI::rounded({0, 0, 0, 0}, 6);
        // A selected segment uses one style box for both normal and hover, so setting the margin
        // on n covers both. Otherwise hv is a separate box and needs the same margin, or the label
        // would shift on hover.
        auto hv = on ? n : MetaUI::rounded({1, 1, 1, 0.06f}, 6);
        n->content_margin = {side, 0, side, 0};
        if (!on) hv->content_margin = n->content_margin;
        auto b = MetaUI::button(a.tr(o.n), n, hv, fnt(a, 500), std::round(0.86f * E),
                                on ? V4(1.0f) : MetaUI::MUTED, on ? V4(1.0f) : MetaUI::hex(Armory::INK));
        b->set_name("Seg_" + std::string(o.v));
        b->set_meta("no_click", true);
        b->set_meta("selected", on);
        b->set_custom_minimum_size({0, 1.978f * E});
        // The accent line is drawn 2 pixels high along the lower edge of the selected segment,
        // over its full width.
        if (on) {
            b->draw_fn = [](Control& k, engine::Canvas& ci) {
                ci.draw_rect(engine::Rect2({0, k.size().y - 2}, {k.size().x, 2}), MetaUI::hex(Armory::ACC));
            };
        }
        const std::string path(row.p), value(o.v);
        b->pressed.connect(a, [&a, path, value] { a._pick(path, value); });
        opts->add_child(std::move(b));
    }
    bar->add_child(std::move(opts));
    bar->size_flags_v = engine::SIZE_SHRINK_CENTER;
    h->add_child(std::move(bar));
    auto m = MetaUI::margin(std::move(h), 0.2f * E, 0.4f * E, 0.2f * E, 0.4f * E);
    m->set_name("Seg_" + std::string(row.p));
    return m;
}

// ---------------------------------------------------------------------------------------------
// Switch

std::unique_ptr<Control> ArmoryControls::tog(Armory& a, const ArmControl& row) {
    const float E = a.E();
    Loadout* l = a.loadout();
    // A missing or non-boolean value counts as off.
    const engine::Json v = l ? l->get_path_value(row.p) : engine::Json();
    const bool on = v.is_boolean() && v.get<bool>();
    auto h = MetaUI::hbox(8);
    auto txt = MetaUI::vbox(2);
    txt->size_flags_h = engine::SIZE_EXPAND_FILL;
    txt->add_child(MetaUI::lbl(a.tr(row.n), std::round(0.9f * E), MetaUI::hex(Armory::INK), fnt(a, 700)));
    auto d = MetaUI::lbl(a.tr(row.d), std::round(0.72f * E), MetaUI::MUTED, fnt(a, 400));
    txt->add_child(std::unique_ptr<Control>(MetaUI::wrap(d.release())));
    h->add_child(std::move(txt));
    auto b = std::make_unique<engine::Button>("", "Switch");
    b->add_stylebox_override("normal", MetaUI::empty());
    b->add_stylebox_override("hover", MetaUI::empty());
    b->add_stylebox_override("pressed", MetaUI::empty());
    b->set_meta("no_click", true);
    b->set_meta("on", on);
    // The width grows with E but never drops below 48: E = 12 would give 38.4 and so uses 48,
    // while E = 16 gives 51.2. The height stays at 44 even though the drawn track is 22 high,
    // which leaves extra area to press.
    b->set_custom_minimum_size({std::max(48.0f, 3.2f * E), 44});
    b->size_flags_v = engine::SIZE_SHRINK_CENTER;
    b->draw_fn = [on](Control& k, engine::Canvas& ci) {
        // Always left to right: the knob sits at the right end when on.
        const float y = k.size().y * 0.5f, x0 = 2.0f, x1 = k.size().x - 2.0f;
        const V4 acc = MetaUI::hex(Armory::ACC);
        const V4 track = on ? MetaUI::alpha(acc, 0.35f) : V4(1, 1, 1, 0.08f);
        const V4 border = on ? acc : V4(1, 1, 1, 0.2f);
        // The track is a bar with a disc of radius 11 at each end. At a width of 48 the ends lie
        // at 2 and 46, so the knob's centre sits at 13 when off and at 35 when on.
        ci.draw_rect(engine::Rect2({x0 + 11, y - 11}, {x1 - x0 - 22, 22}), track);
        MetaUI::disc(ci, {x0 + 11, y}, 11, track, 16);
        MetaUI::disc(ci, {x1 - 11, y}, 11, track, 16);
        MetaUI::seg(ci, {x0 + 11, y - 11}, {x1 - 11, y - 11}, 1, border);
        MetaUI::seg(ci, {x0 + 11, y + 11}, {x1 - 11, y + 11}, 1, border);
        MetaUI::disc(ci, {on ? x1 - 11 : x0 + 11, y}, 8, on ? acc : V4(0.55f, 0.6f, 0.62f, 1), 16);
    };
    const std::string path(row.p);
    // Writes the opposite of the state read at build time, not of the state at the press. This
    // relies on the switch being built again after each edit.
    b->pressed.connect(a, [&a, path, on] { a._pick(path, !on); });
    h->add_child(std::move(b));
    auto m = MetaUI::margin(std::move(h), 4, 2, 4, 2);
    m->set_name("Tog_" + std::string(row.p));
    return m;
}

// ---------------------------------------------------------------------------------------------
// Tiles, pattern carousel, skin grid

std::unique_ptr<engine::Button> ArmoryControls::_tile(Armory& a, MetaUI::Tex picture, const std::string& title,
                                                      bool selected) {
    const float E = a.E();
    const V4 acc = MetaUI::hex(Armory::ACC);
    auto n = MetaUI::rounded(MetaUI::hex("#0c1c1f"), 6, selected ? acc : V4(1, 1, 1, 0.12f), selected ? 2.0f : 1.0f);
    auto hv = MetaUI::rounded(MetaUI::hex("#12292d"), 6, MetaUI::alpha(acc, 0.8f), selected ? 2.0f : 1.0f);
    // Selection is shown by a thicker accent border and a glow on the normal style; the hover
    // style has no glow.
    if (selected) {
        n->shadow_color = MetaUI::alpha(acc, 0.5f);
        n->shadow_size = 0.6f * E;
    }
    auto b = MetaUI::button("", n, hv);
    b->set_name("Tile");
    b->set_meta("no_click", true);
    b->set_meta("selected", selected);
    b->set_custom_minimum_size({5.2f * E, 5.862f * E});
    auto col = MetaUI::vbox(0.3f * E);
    auto im = MetaUI::img(std::move(picture), {4.6f * E, 4.6f * E / 1.15f}, engine::StretchMode::Scale);
    // The picture's minimum width is reset to 0 so that the tile's width, not the picture, decides
    // the layout. The height of 4 E is kept.
    im->set_custom_minimum_size({0, 4.6f * E / 1.15f});
    col->add_child(std::move(im));
    auto t = MetaUI::lbl(title, std::round(0.76f * E), MetaUI::hex(Armory::INK), fnt(a, 500), engine::TextAlign::Center);
    t->set_overrun(engine::TextOverrun::Ellipsis);
    col->add_child(std::move(t));
    // The extra 2 pixels on each side keep the content off the border, which is 2 pixels thick on
    // a selected tile.
    auto m = MetaUI::margin(std::move(col), std::ceil(0.3f * E) + 2, std::ceil(0.3f * E) + 2, std::ceil(0.3f * E) + 2,
                            std::ceil(0.35f * E) + 2);
    // The content covers the whole button, so it has to ignore the mouse for presses to reach the
    // button beneath.
    m->mouse_filter = engine::MouseFilter::Ignore;
    MetaUI::full(MetaUI::put(b.get(), std::move(m)));
    return b;
}

std::unique_ptr<Control> ArmoryControls::pat(Armory& a, const ArmControl& row) {
    const float E = a.E();
    const std::string cur = text_at(a, row.p);
    // row.base is the path of the underlying colour and base is its value. Each tile is drawn over
    // that colour, so the strip shows the patterns as they would look on the current choice.
    const std::string base = text_at(a, row.base);
    auto c = card(E);
    c->set_name("Pat_" + std::string(row.p));
    auto v = MetaUI::vbox(6);
    auto head = MetaUI::hbox(6);
    head->add_child(MetaUI::img(MetaUI::tex("assets/ui/armory/nav_layers.webp"), {1.6f * E, 1.6f * E}));
    head->add_child(MetaUI::lbl(a.tr(row.n) + " " + a.tr({"(متریال)", "(material)"}), std::round(0.98f * E),
                                MetaUI::hex(Armory::INK), fnt(a, 800)));
    v->add_child(std::move(head));
    auto r = MetaUI::hbox(4);
    auto sc = std::make_unique<engine::ScrollContainer>();
    // The strip scrolls sideways without a visible bar; the arrows and TouchScroll move it.
    sc->set_modes(engine::ScrollMode::NeverShow, engine::ScrollMode::Disabled);
    sc->size_flags_h = engine::SIZE_EXPAND_FILL;
    sc->set_custom_minimum_size({0, 6.6f * E});
    sc->mouse_filter = engine::MouseFilter::Pass;
    // The raw pointer is taken now because sc is moved into the row further down, while the arrow
    // lambdas and the right-to-left setup still need the strip.
    engine::ScrollContainer* strip = sc.get();
    auto tiles = MetaUI::hbox(0.45f * E);
    Loadout* l = a.loadout();
    for (const PatternDef& p : MetaData::PATTERNS) {
        auto t = _tile(a, l ? l->pattern_texture(p.id, base, 64) : nullptr, a.tr(p.n), p.id == cur);
        t->set_name("Tile_" + std::string(p.id));
        const std::string path(row.p), value(p.id);
        t->pressed.connect(a, [&a, path, value] { a._pick(path, value); });
        tiles->add_child(std::move(t));
    }
    sc->add_child(std::move(tiles));
    const bool rtl = !a.en();
    auto arrow = [&](const char* glyph, float dir) {
        auto n = MetaUI::box(MetaUI::hex("#071416"), MetaUI::hex(Armory::GOLD), 1, {4, 0, 4, 0});
        auto b = MetaUI::button(glyph, n, MetaUI::box(MetaUI::hex("#0d2023"), MetaUI::hex(Armory::GOLD), 1, {4, 0, 4, 0}),
                                nullptr, std::round(1.2f * E), MetaUI::hex(Armory::GOLD));
        b->set_custom_minimum_size({1.76f * E, 3.96f * E});
        b->size_flags_v = engine::SIZE_SHRINK_CENTER;
        b->pressed.connect(a, [strip, dir, rtl] {
            // One press moves the view by 70 percent of its width, so some tiles stay in sight as
            // a reference. On a strip 200 wide the left arrow asks for -140 in left-to-right
            // layout and +140 in right-to-left, where the direction is flipped.
            const float by = 0.7f * strip->size().x * (rtl ? -dir : dir);
            auto tw = MetaUI::tween(strip);
            tw->tween_to([strip] { return strip->scroll_horizontal(); },
                         [strip](double x) { strip->set_scroll_horizontal(static_cast<float>(x)); },
                         strip->scroll_horizontal() + by, 0.3);
        });
        return b;
    };
    r->add_child(arrow("‹", -1.0f));
    TouchScroll::attach(MetaUI::put(r.get(), std::move(sc)));
    r->add_child(arrow("›", 1.0f));
    if (rtl) {
        // The start of the list is at the far end in right-to-left layout. Tweens run only on
        // nodes inside a tree, so the wait starts when the strip enters one.
        auto once = std::make_shared<engine::Connection>();
        *once = strip->tree_entered.connect(*strip, [strip, once] {
            once->disconnect();
            // The target lies far beyond any real strip width, so this counts on the scroll
            // container to limit it to the end.
            MetaUI::tween(strip)->interval(0.05).callback([strip] { strip->set_scroll_horizontal(1e9f); });
        });
    }
    v->add_child(std::move(r));
    c->add_child(std::move(v));
    return c;
}

std::unique_ptr<Control> ArmoryControls::skin(Armory& a, const ArmControl& row) {
    const float E = a.E();
    const float g = std::floor(0.45f * E);
    const std::string cur = text_at(a, row.p);
    auto grid = std::make_unique<engine::GridContainer>();
    grid->set_name("Skin_" + std::string(row.p));
    grid->add_constant_override("h_separation", g);
    grid->add_constant_override("v_separation", g);
    const float sheet_w = a.sheet() ? a.sheet()->size().x : 1280.0f;
    // First estimate of the columns, made before the grid has a size of its own. A sheet 1280 wide
    // with E = 12 gives 343.44 available and so 5 columns. The resized handler below corrects it
    // once the real width is known.
    grid->set_columns(skin_columns(0.288f * sheet_w - 2.1f * E, E));
    Loadout* l = a.loadout();
    auto add = [&](std::string_view id, const TextRow& n, const std::string& metal, double mm, const std::string& wood,
                   std::string_view pattern) {
        auto tex = engine::Texture::from_image(skin_thumb(metal, mm, wood, pattern, l));
        auto t = _tile(a, tex, a.tr(n), id == cur);
        t->set_name("Tile_" + std::string(id));
        t->size_flags_h = engine::SIZE_EXPAND_FILL;
        // Replaces the 5.2 E minimum width from _tile() with the 5 E that skin_columns() counts
        // with. The expand flag then spreads the leftover width over the tiles.
        t->set_custom_minimum_size({5.0f * E, 5.862f * E});
        const std::string path(row.p), value(id), w(row.w);
        t->pressed.connect(a, [&a, path, value, w] {
            // The weapon this row belongs to is selected before the edit, so that whatever _pick()
            // refreshes already sees the new selection.
            a.wsel = w;
            a._pick(path, value);
        });
        grid->add_child(std::move(t));
    };
    if (row.list == "GUN_SKINS") {
        for (const auto& s : Loadout::GUN_SKINS)
            add(s.id, s.n, skin_color(s.metal, "#2a2a2c"), s.metal.metal, skin_color(s.wood, "#5a3a22"), s.wood.pattern);
    } else {
        // A baton skin has one part, which serves as both metal and wood. If it has a colour, both
        // halves of the thumbnail get it; if not, the two fallbacks differ and the split shows.
        for (const auto& s : Loadout::BATON_SKINS)
            add(s.id, s.n, skin_color(s.c, "#2a2a2c"), s.c.metal, skin_color(s.c, "#5a3a22"), s.c.pattern);
    }
    engine::GridContainer* gp = grid.get();
    // Sets the column count only when it really changes, so a resize that leaves the count alone
    // does not trigger another layout pass. The lambda captures the grid's raw pointer and is tied
    // to the grid's own signal.
    gp->resized.connect(*gp, [gp, E, g] {
        const int cols = skin_columns(gp->size().x, E);
        if (cols != gp->columns()) gp->set_columns(cols);
    });
    return grid;
}

// ---------------------------------------------------------------------------------------------
// Unit intel cards

std::unique_ptr<Control> ArmoryControls::_intel(Armory& a) {
    const float E = a.E();
    const bool en = a.en();
    I18n* i = a.i18n();
    auto col = MetaUI::vbox(0.5f * E);
    col->set_name("IntelCards");
    for (const IntelRow& r : MetaData::INTEL) {
        auto p = MetaUI::panel(MetaUI::box(MetaUI::hex("#081416"), V4(1, 1, 1, 0.1f), 1, {0, 0, 0, 0},
                                           {0.55f * E, 0.55f * E, 0.55f * E, 0.55f * E}));
        auto h = MetaUI::hbox(0.55f * E);
        auto portrait = DrawBox::make(
            [](Control& k, engine::Canvas& ci) {
                const glm::vec2 s = k.size();
                ci.draw_rect(engine::Rect2({0, 0}, s), MetaUI::hex("#050c0d"));
                // Four discs of 5 percent opacity are stacked around one centre. Where all of them
                // overlap the tint adds up to about 19 percent, which gives a soft glow without a
                // gradient texture.
                for (float rr : {0.5f, 0.4f, 0.3f, 0.2f})
                    MetaUI::disc(ci, {0.5f * s.x, 0.6f * s.y}, rr * s.x, MetaUI::alpha(MetaUI::hex(Armory::ACC), 0.05f), 32);
                MetaUI::pline(ci, std::array<glm::vec2, 4>{glm::vec2(0, 0), {s.x, 0}, s, {0, s.y}}, 1,
                              MetaUI::alpha(MetaUI::hex(Armory::ACC), 0.2f), true);
            },
            false, {5.0f * E, 5.0f * E});
        portrait->size_flags_v = engine::SIZE_SHRINK_BEGIN;
        // The picture is a child of the frame and fills it, so it lies over the drawn glow.
        MetaUI::full(MetaUI::put(portrait.get(), MetaUI::img(MetaUI::tex(MetaData::intel_path(r.img)))));
        h->add_child(std::move(portrait));
        auto txt = MetaUI::vbox(2);
        txt->size_flags_h = engine::SIZE_EXPAND_FILL;
        txt->add_child(MetaUI::lbl(a.tr(r.n), std::round(1.0f * E), MetaUI::hex(Armory::INK), fnt(a, 900)));
        txt->add_child(MetaUI::lbl(a.tr(r.r), std::round(0.78f * E), MetaUI::hex(Armory::ACC), fnt(a, 500)));
        auto stats = MetaUI::vbox(en ? 3 : 1);
        // The names in STAT_N and the values in r.s are paired by index, so each intel row must
        // hold at least as many values as there are names, in the same order.
        for (size_t k = 0; k < MetaData::STAT_N.size(); ++k) {
            auto sr = MetaUI::hbox(6);
            auto name = MetaUI::lbl(a.tr(MetaData::STAT_N[k]), en ? 12 : 11, MetaUI::MUTED,
                                    i ? MetaUI::font(en ? i->raj(600) : i->font(400)) : nullptr);
            name->size_flags_h = engine::SIZE_EXPAND_FILL;
            sr->add_child(std::unique_ptr<Control>(MetaUI::wrap(name.release())));
            const int v = r.s[k];
            auto bar = DrawBox::make(
                [v](Control& k2, engine::Canvas& ci) {
                    const float y = k2.size().y * 0.5f - 2.5f;
                    for (int j = 0; j < 5; ++j) {
                        // Segments are 16 wide and start 24 apart, so the fifth ends at 4 * 24 +
                        // 16 = 112, the bar's minimum width. A value of 3 lights segments 0 to 2;
                        // values of 5 or more light all five, and 0 or less lights none.
                        const engine::Rect2 seg({24.0f * j, y}, {16, 5});
                        if (j < v) {
                            ci.draw_rect(engine::Rect2(seg.pos - glm::vec2(1.5f), seg.size + glm::vec2(3.0f)),
                                         MetaUI::alpha(MetaUI::hex(Armory::ACC), 0.18f));
                            ci.draw_rect(seg, MetaUI::hex(Armory::ACC));
                        } else {
                            ci.draw_rect(seg, {1, 1, 1, 0.1f});
                        }
                    }
                },
                false, {112, 12});
            bar->set_name("StatBar");
            bar->set_meta("lit", v);
            bar->size_flags_v = engine::SIZE_SHRINK_CENTER;
            sr->add_child(std::move(bar));
            // The direction is set on each row explicitly, so the stat name and its bar swap sides
            // with the language.
            sr->set_layout_direction(en ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
            stats->add_child(std::move(sr));
        }
        txt->add_child(MetaUI::margin(std::move(stats), 0, 4, 0, 4));
        auto d = MetaUI::lbl(a.tr(r.a), std::round(0.8f * E), MetaUI::hex("#b9c9c8"), fnt(a, 400));
        txt->add_child(std::unique_ptr<Control>(MetaUI::wrap(d.release())));
        h->add_child(std::move(txt));
        p->add_child(std::move(h));
        col->add_child(std::move(p));
    }
    return col;
}

}  // namespace zk
