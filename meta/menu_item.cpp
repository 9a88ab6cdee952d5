/*
 * Builds and paints one menu row as a button whose visible parts are child widgets over a
 * hand-drawn background. make() only stores fields; _ready() calls build(), which creates the
 * children once and ends in restyle(). From then on set_focused() recolours the tile, icon and
 * title through restyle(), while _draw() reads the same _focused and danger state for the
 * background, wash and outline. The raw pointers to children stay null until build() has run, so
 * code that uses them has to come after it. key() needs no row and can be called alone.
 */
#include "meta/menu_item.h"

#include <algorithm>

#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/texture_rect.h"
#include "meta/meta_ui.h"
#include "services/i18n.h"
#include "services/service_lookup.h"

namespace zk {

using engine::Canvas;
using V2 = glm::vec2;
using V4 = glm::vec4;

namespace {

constexpr float CUT = 9.0f;         // chamfer of the row's top-left and bottom-right corners
constexpr float SIDE = 11.0f;       // left and right inner margin
constexpr float GAP = 13.0f;        // between the tile, the title column, the cap and the chevron
constexpr float ICON_SHOWN = 19.0f;
constexpr float BAR_W = 3.0f;       // accent bar of the focused row
constexpr float NO_ICON_H = 46.0f;

}  // namespace

// The base button's own text stays empty because build() puts the title in a label of its own.
MenuItem::MenuItem() : Button("", "MenuItem") { focus_mode = engine::FocusMode::None; }

// Creates no widgets, so a caller can still change title_size, pad_y or min_h, which have no
// parameter here, until build() reads them.
std::unique_ptr<MenuItem> MenuItem::make(const std::string& p_ic, const std::string& p_title, const std::string& p_sub,
                                         bool p_danger, const std::string& p_key, bool p_chev, float p_ic_size) {
    auto m = std::make_unique<MenuItem>();
    m->ic = p_ic;
    m->title = p_title;
    m->sub = p_sub;
    m->danger = p_danger;
    m->key_cap = p_key;
    m->chev = p_chev;
    m->ic_size = p_ic_size;
    return m;
}

std::unique_ptr<engine::PanelContainer> MenuItem::key(const std::string& t) {
    auto sb = MetaUI::rounded(MetaUI::hex("#ffffff0d"), 4, MetaUI::hex("#ffffff33"), 1);
    sb->border_width[engine::SIDE_BOTTOM] = 2;
    sb->content_margin = {7, 1, 7, 2};
    auto p = MetaUI::panel(sb);
    p->size_flags_v = engine::SIZE_SHRINK_CENTER;
    const V4 ink = MetaUI::hex("#c9d6d9");
    // The game's fonts have no arrow glyphs: arrow keys show a drawn arrow of the text's size.
    if (t == "↑" || t == "↓") {
        const std::string d = t == "↑" ? "M12 19V5M6.5 10.5 12 5l5.5 5.5" : "M12 5v14M6.5 13.5 12 19l5.5-5.5";
        const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" )"
                                R"(fill="none" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round" )"
                                R"(stroke="#c9d6d9"><path d=")" + d + R"("/></svg>)";
        auto arrow = MetaUI::img(MetaUI::svg_tex(svg, 1.0f), {10, 14});
        p->add_child(std::move(arrow));
        return p;
    }
    // key() is static and has no node to search from, so it uses the lookup without a tree.
    // Without the service the label gets a null font, and lbl() then sets no override.
    I18n* i = find_service<I18n>("I18n");
    auto l = MetaUI::lbl(t, 11, ink, i ? MetaUI::font(i->raj(700, 1)) : nullptr, engine::TextAlign::Center);
    p->add_child(std::move(l));
    return p;
}

I18n* MenuItem::i18n() const { return find_service<I18n>(get_tree(), "I18n"); }

V4 MenuItem::accent() const { return danger ? MetaUI::RED : MetaUI::TEAL; }

void MenuItem::set_focused(bool f) {
    _focused = f;
    // Before build() there are no children to restyle. The stored flag is not lost, since build()
    // ends with restyle().
    if (_built) restyle();
}

// Replaces the base button's minimum with that of the content; before build() it is zero.
glm::vec2 MenuItem::get_minimum_size() const {
    V2 m(0.0f);
    if (_content) m = _content->get_combined_minimum_size();
    return m;
}

void MenuItem::_ready() {
    Button::_ready();
    build();
}

void MenuItem::build() {
    // A second call would add a second set of children and orphan the stored pointers.
    if (_built) return;
    _built = true;
    for (const char* s : {"normal", "hover", "pressed", "focus", "hover_pressed", "disabled"})
        add_stylebox_override(s, MetaUI::empty());
    I18n* i = i18n();
    // en can be true only when i is non-null, which is why the English branches below use i
    // unchecked and the others test it.
    const bool en = i && i->is_en();
    const bool has_icon = !ic.empty();

    // With the defaults an icon row is max(48, 34 + 2 * 9) = 52 high, or 58 with a subtitle. A row
    // without an icon is 46 whatever the other fields say.
    float h = std::max(min_h, ic_size + 2 * pad_y + (sub.empty() ? 0.0f : 6.0f));
    if (!has_icon) h = NO_ICON_H;
    set_custom_minimum_size({custom_minimum_size().x, h});

    auto row = MetaUI::hbox(GAP);
    // Taken before row is moved away: the move passes on ownership but leaves the widget where it
    // is, so box stays valid for adding children below.
    auto* box = row.get();
    auto content = MetaUI::margin(std::move(row), SIDE, pad_y, SIDE, pad_y);
    _content = MetaUI::put(this, std::move(content));
    _content->set_full_rect();
    // Passes a change inside the content, such as a longer title, on to the row's own minimum
    // size.
    _content->minimum_size_changed.connect(*this, [this] { update_minimum_size(); });

    // Icon tile.
    auto tile = MetaUI::panel(MetaUI::empty());
    tile->set_custom_minimum_size({ic_size, ic_size});
    tile->size_flags_v = engine::SIZE_SHRINK_CENTER;
    // Centres the 19-unit icon: a 34-unit tile leaves (34 - 19) / 2 = 7.5 on each side.
    const float inset = (ic_size - ICON_SHOWN) / 2;
    auto icon = MetaUI::img(nullptr, {ICON_SHOWN, ICON_SHOWN});
    _icon = icon.get();
    tile->add_child(MetaUI::margin(std::move(icon), inset, inset, inset, inset));
    _tile = MetaUI::put(box, std::move(tile));
    // The tile exists even without an icon, because restyle() uses _tile unconditionally; hiding
    // it is enough.
    _tile->set_visible(has_icon);

    // Title column.
    auto col = MetaUI::vbox(0);
    col->size_flags_h = engine::SIZE_EXPAND_FILL;
    col->size_flags_v = engine::SIZE_SHRINK_CENTER;
    const engine::TextAlign align = has_icon ? engine::TextAlign::Left : engine::TextAlign::Center;
    auto t = en ? MetaUI::lbl(title, title_size + 2, MetaUI::hex("#dbe5e7"), MetaUI::font(i->raj(600, 1)), align)
                : MetaUI::lbl(title, title_size, MetaUI::hex("#dbe5e7"), i ? MetaUI::font(i->font(800)) : nullptr, align);
    if (en) t->set_uppercase(true);
    _title = MetaUI::put(col.get(), std::move(t));
    if (!sub.empty()) {
        auto s = en ? MetaUI::lbl(sub, 12, MetaUI::hex("#7f9397"), MetaUI::font(i->raj(500)), align)
                    : MetaUI::lbl(sub, 11, MetaUI::hex("#7f9397"), i ? MetaUI::font(i->font(400)) : nullptr, align);
        col->add_child(std::move(s));
    }
    box->add_child(std::move(col));

    if (!key_cap.empty()) box->add_child(key(key_cap));
    if (chev) {
        // "chev" points left and "next" points right, so the chevron points outward at the row's
        // end in both layout directions.
        auto c = MetaUI::ico(is_rtl() ? "chev" : "next", MetaUI::hex("#7f9397"), 16);
        c->size_flags_v = engine::SIZE_SHRINK_CENTER;
        box->add_child(std::move(c));
    }
    restyle();
    update_minimum_size();
}

// Needs the children from build(). Colours that live in child widgets are set here; the row's own
// painting picks its colours in _draw(), hence the redraw request at the end.
void MenuItem::restyle() {
    const V4 a = accent();
    V4 icon_col, title_col;
    if (_focused) {
        auto sb = MetaUI::box(a, a, 1, {6, 0, 6, 0});
        sb->shadow_color = MetaUI::alpha(a, 0.47f);
        sb->shadow_size = 10;
        _tile->add_stylebox_override("panel", sb);
        icon_col = danger ? V4(1.0f) : MetaUI::ON_TEAL;
        title_col = V4(1.0f);
    } else {
        _tile->add_stylebox_override("panel", MetaUI::box(MetaUI::alpha(a, 0.08f), MetaUI::alpha(a, 0.33f), 1, {6, 0, 6, 0}));
        icon_col = danger ? MetaUI::RED_L : MetaUI::TEAL;
        title_col = MetaUI::hex("#dbe5e7");
    }
    // The colour goes into the request for the texture, so a focus change has to fetch the icon
    // again. It is asked for at twice the tile size, 68 for a 34-unit tile.
    if (!ic.empty()) _icon->set_texture(MetaUI::icon(ic, icon_col, static_cast<int>(2 * ic_size)));
    _title->add_color_override("font_color", title_col);
    _tile->queue_redraw();
    queue_redraw();
}

void MenuItem::_mouse_enter() {
    Button::_mouse_enter();
    hovered.emit();
}

void MenuItem::_draw(Canvas& c) {
    const float w = size().x, h = size().y;
    // Also keeps the divisions by w below away from zero.
    if (w <= 0 || h <= 0) return;
    const V2 outline[6] = {{CUT, 0}, {w, 0}, {w, h - CUT}, {w - CUT, h}, {0, h}, {0, CUT}};
    V4 fill[6];
    // Opacity falls linearly from 0.027 at the left edge to 0.008 at the right; halfway it is
    // 0.0175.
    for (int k = 0; k < 6; ++k) fill[k] = V4(1, 1, 1, 0.027f + (0.008f - 0.027f) * outline[k].x / w);
    MetaUI::fan(c, outline, fill);
    const V4 a = accent();
    if (_focused) {
        // Follows the outline's left side, including the cut corner, and stops at three quarters
        // of the width. Opacity drops from 0.15 at x = 0 to 0 there, so the straight right edge
        // does not show.
        const V2 wash[5] = {{CUT, 0}, {0.75f * w, 0}, {0.75f * w, h}, {0, h}, {0, CUT}};
        V4 wc[5];
        for (int k = 0; k < 5; ++k) wc[k] = MetaUI::alpha(a, 0.15f * (1.0f - wash[k].x / (0.75f * w)));
        MetaUI::fan(c, wash, wc);
        // The bar sits at the row's trailing edge, which is the left one in a right-to-left
        // layout.
        const float x = is_rtl() ? 0.0f : w - BAR_W;
        c.draw_rect(engine::Rect2(x, 0, BAR_W, h), a);
    }
    const V4 line = _focused ? (danger ? MetaUI::hex("#e34b3f88") : MetaUI::hex("#2ed3b066")) : MetaUI::hex("#ffffff14");
    c.draw_polyline(outline, line, 1.0f, true);
}

}  // namespace zk
