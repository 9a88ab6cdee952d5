/*
 * Builds the sheets that open over the home screen as control trees. build() picks a sheet by key:
 * the dossier draws its own frame and shows one of three tabs, while the others get the common
 * frame of _sheet with title, close button and scrolling body. Figures are read from the campaign
 * at build time and do not follow later changes, so a dossier tab press stores the tab in the home
 * and opens the sheet again. Button handlers keep a plain pointer to the home, which must
 * therefore outlive the sheet.
 */
#include "meta/home_modals.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/gfx/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "meta/draw_box.h"
#include "meta/data/meta_data.h"
#include "meta/home.h"
#include "meta/home_card.h"
#include "meta/meta_popup.h"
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

const vec4 HomeModals::CT = MetaUI::hex("#35d9cb");
const vec4 HomeModals::CG = MetaUI::hex("#d7a84c");
const vec4 HomeModals::TX = MetaUI::hex("#dce8e7");

// Node centres in the units of DZ_MAP_SIZE, matched by index to the order of Campaign::STAGES().
// The first seven run left to right in the upper row and the other seven come back right to left
// below, so stage 14 sits under stage 1.
const std::array<vec2, 14> HomeModals::DZ_NODES = {{
    {403, 263}, {610, 263}, {836, 263}, {1061, 263}, {1286, 263}, {1511, 263}, {1726, 263},
    {1756, 448}, {1531, 448}, {1306, 448}, {1082, 448}, {858, 448}, {640, 448}, {418, 448},
}};

namespace {

constexpr float K_PI = 3.14159265358979f;
constexpr float SHEET_CAP_VH = 84.0f;

// One per cent of the home's UI root, wide and high. The sheets size themselves by the root
// (the screen they fill) in every layout: on touch layouts the root is larger than the CSS
// screen, and shares of the CSS screen would leave the sheets small among full-size rows.
float root_vw(const Control& ui) { return ui.size().x / 100.0f; }
// A root of 1280 x 720 gives 12.8 and 7.2, the same figures dossier() falls back to when it has no
// UI root.
float root_vh(const Control& ui) { return ui.size().y / 100.0f; }







// Puts the values into the placeholders from left to right; %s and %d are treated alike. "%s to
// %s" with 120 and Major becomes "120 to Major". Surplus values are dropped and surplus
// placeholders stay. Each search starts again at the front of the text, so a value must not itself
// contain %s or %d, or the next value would land inside it.
std::string fill(std::string p, std::initializer_list<std::string> vals) {
    for (const std::string& v : vals) {
        const size_t at = std::min(p.find("%s"), p.find("%d"));
        if (at == std::string::npos) break;
        p.replace(at, 2, v);
    }
    return p;
}

// Chamfer c at the top-left and bottom-right corners.
MetaUI::Quad ch(float c) { return {c, 0, c, 0}; }

// A dossier picture stretched over its control, or the stand-in drawing.
DrawBox::Fn pic_fn(const std::string& name, std::function<void(Control&, Canvas&)> stand_in, vec4 mod = vec4(1.0f)) {
    return [name, stand_in, mod](Control& c, Canvas& ci) {
        if (auto t = HomeModals::dz(name)) {
            ci.draw_texture_rect(t, Rect2({0, 0}, c.size()), false, mod);
        } else if (stand_in) {
            stand_in(c, ci);
        }
    };
}

// Line icons standing in for the dossier's icon pictures.
std::shared_ptr<engine::Texture> dz_icon(const std::string& name, const std::string& icon, vec4 col, int px) {
    // col and px matter only for the line icon; a picture keeps its own colours and size. Most
    // callers ask for an icon at twice the size it is shown at, such as 52 for 26 units.
    if (auto t = HomeModals::dz(name)) return t;
    return MetaUI::icon(icon, col, px);
}

// A fill with alpha 0 leaves just the outline, as the portrait frame uses it. Inside this function
// the parameter fill hides the text helper of the same name.
void plate(Control& c, Canvas& ci, vec4 fill, vec4 line, float cut) {
    const std::vector<vec2> p = Home::chamfer(c.size(), cut);
    ci.draw_fan(p, std::span<const vec4>(&fill, 1));
    MetaUI::pline(ci, p, 1.0f, line, true);
}

// Takes the label and hands it back, so that it can wrap a new label inside an add_child call.
std::unique_ptr<engine::Label> centred(std::unique_ptr<engine::Label> l) {
    l->set_horizontal_alignment(engine::TextAlign::Center);
    return l;
}

}  // namespace

std::shared_ptr<engine::Texture> HomeModals::dz(const std::string& name) {
    return MetaUI::tex("assets/ui/cine/" + name + ".webp");
}

// ---------------------------------------------------------------------------------------------
// Rules

HomeModals::RankStep HomeModals::rank_step(int p) {
    // Finds the rank for p points and how far p is on the way to the next one. With thresholds of
    // 100 and 300, 150 points give a progress of 0.25 and 150 points missing. At the last rank the
    // block is skipped, so next, progress and missing keep their defaults; _dz_record takes a
    // negative next as the highest rank.
    RankStep r;
    r.index = Campaign::rank_index(p);
    const auto& R = Campaign::RANKS;
    if (r.index + 1 < static_cast<int>(R.size())) {
        r.next = r.index + 1;
        const int a = R[r.index].threshold, b = R[r.next].threshold;
        // The inner max prevents a division by zero should two ranks share a threshold, and the
        // min keeps the ring from passing a full turn.
        r.progress = std::min(1.0f, static_cast<float>(p - a) / static_cast<float>(std::max(1, b - a)));
        r.missing = b - p;
    }
    return r;
}

// One column per 300 units over 90 % of the width, held between 2 and 4. A width of 1280 gives
// 3.84, cut to 3; 500 gives 1 and is raised to 2; 2000 gives 6 and is lowered to 4.
int HomeModals::medal_columns(float ui_w) { return std::clamp(static_cast<int>(ui_w * 0.9f / 300.0f), 2, 4); }

// The last entry of the done list counts as the latest achievement, so that list has to stay in
// the order of completion. The English text takes a plural s for any count but 1, zero included;
// the Persian one needs no plural.
std::string HomeModals::achievement(const Campaign& c, bool en) {
    const auto& done = c.st().done;
    if (done.empty()) return en ? "No achievement yet" : "هنوز دستاوردی ثبت نشده";
    const Stage& s = c.stage(done.back());
    const int m = c.stars(s.id);
    if (en) return fill("Stage %s · %s — %d medal%s", {I18n::two(s.id), s.city.en, std::to_string(m), m == 1 ? "" : "s"});
    return fill("مرحله‌ی %s · %s — %s مدال",
                {I18n::fa_digits(I18n::two(s.id)), s.city.fa, I18n::fa_digits(std::to_string(m))});
}

// ---------------------------------------------------------------------------------------------
// Factory and shared pieces

std::unique_ptr<Control> HomeModals::build(const std::string& k, Home* home) {
    // A home is a precondition for all sheets: the assert disappears in builds with NDEBUG, and
    // the shared pieces read their fonts and texts from the home. The dossier returns without
    // _sheet because it brings its own frame and close button.
    assert(home && "sheets read their home's fields and services");
    if (k == "file") return dossier(home);
    if (k == "units")
        return _sheet(home, "units", home ? home->tr2("یگان‌ها و تجهیزات", "Units & equipment") : "Units & equipment",
                      home ? home->tr2("نیروهایی که در اختیار دارید", "The forces at your command") : "", intel(home, 2), 760);
    if (k == "brief") {
        // The sheet describes the stage selected when it is built. A later change of the selection
        // does not reach it. The city in the title is the English name in both languages.
        const int id = home ? home->sel : 1;
        std::string city;
        if (Campaign* c = home ? home->campaign() : nullptr) city = c->stage(id).city.en;
        const std::string title = (home ? home->tr2("مرحله", "Stage") : "Stage") + " " + home->num(I18n::two(id)) + " · " + city;
        return _sheet(home, "file", title, home ? home->tr2("جزئیات مأموریت", "Mission details") : "", brief(home, id), 720);
    }
    if (k == "learn")
        return _sheet(home, "book", home->tr2("آموزش", "Training"),
                      home->tr2("هر آیتم بازی چه می‌کند و کی به کار می‌آید", "What every item does and when it helps"),
                      training(home), 820);
    // An unknown key still yields a control, so the caller has no null to handle, and this one
    // lets the mouse through.
    auto empty = std::make_unique<Control>("EmptySheet");
    empty->mouse_filter = MouseFilter::Ignore;
    return empty;
}

std::unique_ptr<engine::Button> HomeModals::close_btn(Home* home) {
    (void)home;
    auto normal = MetaUI::box(MetaUI::hex("#ffffff0a"), MetaUI::hex("#ffffff22"), 1, ch(6));
    auto hover = MetaUI::box(MetaUI::hex("#2ed3b022"), MetaUI::TEAL, 1, ch(6));
    auto b = MetaUI::button("", normal, hover);
    b->set_name("CloseButton");
    b->set_custom_minimum_size({44, 44});
    b->size_flags_h = engine::SIZE_SHRINK_CENTER;
    b->size_flags_v = engine::SIZE_SHRINK_CENTER;
    auto x = MetaUI::img(MetaUI::icon("x", MetaUI::hex("#c9d6d9"), 36), {0, 0});
    auto* xp = MetaUI::put(b.get(), std::move(x));
    // All four anchors sit in the middle of the button, so the offsets of 9 units either way give
    // an icon of 18 x 18 that stays centred if the button grows. The icon is drawn at twice that
    // size.
    xp->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    for (auto [s, v] : {std::pair{engine::SIDE_LEFT, -9.0f}, {engine::SIDE_TOP, -9.0f}, {engine::SIDE_RIGHT, 9.0f},
                        {engine::SIDE_BOTTOM, 9.0f}})
        xp->set_offset(s, v);
    engine::Button* raw = b.get();
    raw->pressed.connect(*raw, [home] {
        if (home) home->close_modal();
    });
    return b;
}

std::unique_ptr<Control> HomeModals::_sheet(Home* home, const std::string& ic, const std::string& title,
                                            const std::string& sub, std::unique_ptr<Control> body, float w) {
    const bool en = home && home->en();
    auto sb = MetaUI::box(MetaUI::hex("#121d21f6"), MetaUI::hex("#2ec4b660"), 1, ch(18), {22, 18, 22, 18});
    sb->shadow_color = {0, 0, 0, 0.6f};
    sb->shadow_size = 30;
    // The thick accent line marks the side where reading starts: left in English, right in
    // Persian.
    sb->border_width[en ? engine::SIDE_LEFT : engine::SIDE_RIGHT] = 3;
    auto panel = MetaUI::panel(sb);
    panel->set_name("Sheet");
    panel->mouse_filter = MouseFilter::Stop;
    const float ui_w = home && home->ui ? home->ui->size().x : w;
    // Wide sheets shrink with the screen: a wish of 760 on a root 800 wide becomes 736, which is
    // 92 %.
    panel->set_custom_minimum_size({std::min(w, 0.92f * ui_w), 0});

    auto col = MetaUI::vbox(12);
    auto head = MetaUI::hbox(12);
    auto badge = MetaUI::panel(MetaUI::box(MetaUI::TEAL, vec4(0.0f), 0, ch(8)));
    badge->set_custom_minimum_size({44, 44});
    badge->size_flags_v = engine::SIZE_SHRINK_CENTER;
    badge->add_child(MetaUI::margin(MetaUI::ico(ic, MetaUI::ON_TEAL, 24), 10, 10, 10, 10));
    head->add_child(std::move(badge));
    auto tc = MetaUI::vbox(2);
    tc->size_flags_h = engine::SIZE_EXPAND_FILL;
    tc->size_flags_v = engine::SIZE_SHRINK_CENTER;
    auto tl = MetaUI::lbl(title, 21, MetaUI::hex("#f3f7f8"), home->face(700, 1, 900));
    tl->set_uppercase(en);
    tl->set_name("SheetTitle");
    tc->add_child(std::move(tl));
    tc->add_child(MetaUI::lbl(sub, 12, MetaUI::MUTED, home->face(600, 0, 400)));
    head->add_child(std::move(tc));
    head->add_child(close_btn(home));
    col->add_child(std::move(head));

    // The body moves into the scroll container next, so its address has to be taken first.
    // autosize() gets the panel, the scroll and the body, all through plain pointers into the
    // finished tree; moving a unique_ptr does not move the object behind it.
    Control* body_raw = body.get();
    auto sc = MetaPopup::scroll(std::move(body));
    sc->size_flags_v = engine::SIZE_EXPAND_FILL;
    engine::ScrollContainer* scp = MetaUI::put(col.get(), std::move(sc));
    panel->add_child(std::move(col));
    // Upper limit handed to autosize: 84 % of the root's height, such as 604.8 units for 720.
    // Without a UI root a fixed 600 stands in.
    const float cap = home && home->ui ? root_vh(*home->ui) * SHEET_CAP_VH : 600.0f;
    MetaPopup::autosize(panel.get(), scp, body_raw, cap);
    return panel;
}

std::unique_ptr<Control> HomeModals::_tabs(Home* home, const std::vector<std::pair<std::string, std::string>>& items,
                                           const std::string& cur, std::function<void(const std::string&)> on_pick) {
    auto row = MetaUI::hbox(6);
    for (const auto& [key, label] : items) {
        // The current tab is known only at build time; a press does not restyle the row but
        // reports the key through on_pick, whose receiver has to rebuild it. If no key equals cur,
        // no tab is highlighted.
        const bool on = key == cur;
        auto normal = on ? MetaUI::box(MetaUI::TEAL, MetaUI::TEAL, 1, ch(8), {14, 0, 14, 0})
                         : MetaUI::box(MetaUI::hex("#ffffff08"), MetaUI::hex("#ffffff1c"), 1, ch(8), {14, 0, 14, 0});
        // The current tab reuses its normal style, so it does not react to the mouse.
        auto hover = on ? normal : MetaUI::box(MetaUI::hex("#2ed3b01a"), MetaUI::TEAL, 1, ch(8), {14, 0, 14, 0});
        const vec4 tc = on ? MetaUI::ON_TEAL : MetaUI::hex("#c9d6d9");
        auto b = MetaUI::button(label, normal, hover, home->face(700, 1, 800), 14, tc);
        b->set_name(on ? "TabOn" : "Tab");
        engine::Button* raw = b.get();
        // The handler runs long after the caller's list may be gone, so it needs a string of its
        // own instead of a reference into items.
        const std::string k = key;
        raw->pressed.connect(*raw, [home, k, on_pick] {
            if (home) home->play("ui_toggle_on", 0.35, 1.2);
            if (on_pick) on_pick(k);
        });
        row->add_child(std::move(b));
    }
    return row;
}

// Turns any content into a pressable row that selects stage id. The content is laid over the
// button by a margin container and the button is then sized from it. The name StageRow and the
// look are the same for each state except the teal border on hover and press.
std::unique_ptr<engine::Button> HomeModals::_stage_btn(Home* home, int id, std::unique_ptr<Control> content,
                                                       std::shared_ptr<engine::StyleBox> style) {
    auto b = std::make_unique<engine::Button>("", "StageRow");
    b->focus_mode = engine::FocusMode::None;
    // Hover starts as the very same style object, so the border must be changed on a copy; writing
    // to the original would colour the row at rest as well. A style that is not flat has no such
    // border and keeps one look throughout.
    std::shared_ptr<engine::StyleBox> hover = style;
    if (auto flat = std::dynamic_pointer_cast<engine::StyleBoxFlat>(style)) {
        auto copy = std::make_shared<engine::StyleBoxFlat>(*flat);
        copy->border_color = MetaUI::TEAL;
        hover = copy;
    }
    b->add_stylebox_override("normal", style);
    b->add_stylebox_override("disabled", style);
    b->add_stylebox_override("hover", hover);
    b->add_stylebox_override("pressed", hover);
    b->add_stylebox_override("hover_pressed", hover);
    b->add_stylebox_override("focus", MetaUI::empty());
    // The style's content margins inset the content (a button does not lay out its children).
    MetaUI::Quad pad{0, 0, 0, 0};
    // A margin below zero is taken as 0, so that it cannot push the content beyond the button's
    // edge.
    if (style)
        for (int s = 0; s < 4; ++s) pad[s] = std::max(0.0f, style->content_margin[s]);
    Control* c = MetaUI::put(b.get(), MetaUI::margin(std::move(content), pad[0], pad[1], pad[2], pad[3]));
    c->set_full_rect();
    // The button is as large as its content needs.
    engine::Button* raw = b.get();
    // Raises the minimum size to what the content needs and does not lower it, so a height set by
    // the caller, such as the 50 units of the medal rows, survives later changes. The direct call
    // below covers the size the content already has; the signal reports only changes after that.
    auto fit = [raw, c] {
        const vec2 m = c->get_combined_minimum_size();
        vec2 cur = raw->custom_minimum_size();
        cur.x = std::max(cur.x, m.x);
        cur.y = std::max(cur.y, m.y);
        raw->set_custom_minimum_size(cur);
    };
    c->minimum_size_changed.connect(*raw, fit);
    fit();
    raw->pressed.connect(*raw, [home, id] {
        if (home) home->select_stage(id);
    });
    return b;
}

// ---------------------------------------------------------------------------------------------
// The dossier

std::unique_ptr<Control> HomeModals::dossier(Home* home) {
    Campaign* c = home ? home->campaign() : nullptr;
    const bool en = home && home->en();
    Control* ui = home ? home->ui : nullptr;
    // One per cent of the root, or of 1280 x 720 without one. On such a screen 95 % would be 1216
    // wide and is capped at 1180, while the height of 662.4 stays under its cap of 900.
    const float vw1 = ui ? root_vw(*ui) : 12.8f, vh1 = ui ? root_vh(*ui) : 7.2f;
    const float W = std::min(1180.0f, vw1 * 95), H = std::min(vh1 * 92, 900.0f);

    auto root = std::make_unique<Control>("Dossier");
    root->mouse_filter = MouseFilter::Stop;
    root->set_custom_minimum_size({W, H});
    root->set_layout_direction(en ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    Control* sheet = root.get();

    // Frame.
    if (dz("dz_frame")) {
        MetaUI::full(MetaUI::put(sheet, MetaUI::nine("assets/ui/cine/dz_frame.webp", {150, 160, 150, 160},
                                                     {70, 76, 70, 76}, true)));
    } else {
        auto frame = DrawBox::make([](Control& b, Canvas& ci) {
            MetaUI::draw_glass(ci, b.size(), MetaUI::hex("#121f24f6"), MetaUI::hex("#0a1417f8"), MetaUI::hex("#35d9cb66"),
                               {24, 0, 24, 0}, true, true);
            MetaUI::brackets(ci, Rect2({8, 8}, b.size() - vec2(16)), CT, 30, 2);
        });
        MetaUI::full(MetaUI::put(sheet, std::move(frame)));
    }

    // Added after the frame so that it is drawn over it. The close button joins the sheet last for
    // the same reason: it must lie above the column, which fills the whole sheet and would cover
    // it.
    auto col = MetaUI::vbox(0);
    Control* colp = MetaUI::full(MetaUI::put(sheet, std::move(col)));

    // Head: portrait, crest and title, tabs.
    {
        auto head = MetaUI::hbox(18);
        const float side = std::clamp(vw1 * 11, 100.0f, 150.0f);
        auto portrait = DrawBox::make(
            [](Control& b, Canvas& ci) {
                const vec2 s = b.size();
                // The portrait takes the middle 80 % of the square; the frame picture is drawn
                // over the full square afterwards and so covers the portrait's edges.
                const Rect2 in(s * 0.1f, s * 0.8f);
                if (auto t = dz("dz_portrait")) {
                    const vec2 ts(t->width(), t->height());
                    // Fills the area and crops what is left over. For an area of 120 x 120 and a
                    // picture of 300 x 400, k is the larger of 0.4 and 0.3, the visible part is
                    // 300 x 300 and it starts at (0, 50). Taking the smaller ratio would leave
                    // empty strips.
                    const float k = std::max(in.size.x / ts.x, in.size.y / ts.y);
                    const vec2 shown = in.size / k;
                    ci.draw_texture_rect_region(t, in, Rect2((ts - shown) * 0.5f, shown));
                } else {
                    ci.draw_rect(in, MetaUI::hex("#0b2023"));
                    ci.draw_texture_rect(MetaUI::icon("user", MetaUI::hex("#9fe9d8"), 96), Rect2(in.pos + in.size * 0.2f, in.size * 0.6f));
                }
                if (auto f = dz("dz_por_frame"))
                    ci.draw_texture_rect(f, Rect2({0, 0}, s));
                else
                    plate(b, ci, vec4(0.0f), CT, 10);
            },
            false, {side, side});
        portrait->size_flags_v = engine::SIZE_SHRINK_CENTER;
        head->add_child(std::move(portrait));

        auto mid = MetaUI::vbox(6);
        mid->size_flags_h = engine::SIZE_EXPAND_FILL;
        mid->size_flags_v = engine::SIZE_SHRINK_CENTER;
        auto trow = MetaUI::hbox(14);
        trow->set_alignment(engine::BoxAlign::Center);
        trow->add_child(MetaUI::img(dz_icon("dz_crest", "shield", CG, 88), {92, 88}));
        auto title = MetaUI::lbl(en ? "PRESIDENTIAL DOSSIER" : "پرونده‌ی رئیس‌جمهور",
                                 std::round(std::clamp(vw1 * 2.6f, 22.0f, 32.0f)), TX, home->face(700, 2, 900));
        title->set_name("DossierTitle");
        trow->add_child(std::move(title));
        mid->add_child(std::move(trow));

        auto tabs = MetaUI::hbox(8);
        tabs->set_alignment(engine::BoxAlign::Center);
        struct Tab {
            const char* key;
            const char* pic;
            const char* icon;
            TextPair label;
        };
        // The keys are what the home stores in dz_tab. The body further down tests for rec and med
        // and shows the decisions for anything else, so a new tab needs a branch there too.
        const Tab table[] = {{"rec", "dz_ic_file", "file", {"کارنامه", "Record"}},
                             {"med", "dz_ic_medal", "medal", {"مدال‌ها", "Medals"}},
                             {"dec", "dz_ic_decisions", "layers", {"تصمیم‌ها", "Decisions"}}};
        const std::string cur = home ? home->dz_tab : "rec";
        for (const Tab& t : table) {
            const bool on = cur == t.key;
            auto b = std::make_unique<engine::Button>("", on ? "DzTabOn" : "DzTab");
            b->focus_mode = engine::FocusMode::None;
            Home::strip_styles(b.get());
            b->draw_fn = pic_fn(on ? "dz_htab_on" : "dz_htab", [on](Control& bc, Canvas& ci) {
                plate(bc, ci, on ? MetaUI::hex("#35d9cb33") : MetaUI::hex("#ffffff08"),
                      on ? CT : MetaUI::hex("#ffffff22"), 8);
            });
            auto row = MetaUI::hbox(8);
            row->set_alignment(engine::BoxAlign::Center);
            row->add_child(MetaUI::img(dz_icon(t.pic, t.icon, on ? MetaUI::hex("#e9fffb") : MetaUI::hex("#9fb0b3"), 52),
                                       {26, 26}));
            auto l = MetaUI::lbl(home ? home->tr2(t.label) : t.label.en, 14,
                                 on ? MetaUI::hex("#e9fffb") : MetaUI::hex("#9fb0b3"), home->face(700, 1, 800));
            if (on) MetaUI::shadow(l.get(), MetaUI::hex("#35d9cbaa"), {0, 0});
            row->add_child(std::move(l));
            auto m = MetaUI::margin(std::move(row), 34, 10, 34, 10);
            Control* mp = MetaUI::full(MetaUI::put(b.get(), std::move(m)));
            engine::Button* raw = b.get();
            // Sets the size outright, unlike _stage_btn, so a tab also gets narrower when its
            // content does. It has to be called by hand because the button does not lay out the
            // row placed in it.
            auto fit = [raw, mp] { raw->set_custom_minimum_size(mp->get_combined_minimum_size()); };
            mp->minimum_size_changed.connect(*raw, fit);
            fit();
            const std::string key = t.key;
            raw->pressed.connect(*raw, [home, key] {
                if (!home) return;
                home->play("ui_toggle_on", 0.35, 1.2);
                // The tab is stored before the sheet is opened again, since the new dossier reads
                // dz_tab while it is built. The other way round it would show the old tab.
                home->dz_tab = key;
                home->modal("file", true);
            });
            tabs->add_child(std::move(b));
        }
        mid->add_child(std::move(tabs));
        head->add_child(std::move(mid));
        colp->add_child(MetaUI::margin(std::move(head), 58, 30, 58, 0));
    }

    // Body.
    {
        auto sc = std::make_unique<engine::ScrollContainer>("DossierScroll");
        sc->set_modes(engine::ScrollMode::Disabled, engine::ScrollMode::NeverShow);
        sc->size_flags_v = engine::SIZE_EXPAND_FILL;
        TouchScroll::attach(sc.get());
        const std::string tab = home ? home->dz_tab : "rec";
        // 116 is the sum of the left and right margins of 58 put around the body below, so the
        // record gets the width really left to it; it sizes its side column from that.
        std::unique_ptr<Control> body = tab == "rec"   ? _dz_record(home, W - 116)
                                        : tab == "med" ? _dz_medals(home)
                                                       : _dz_decisions(home);
        auto m = MetaUI::margin(std::move(body), 58, 14, 58, 44);
        m->size_flags_h = engine::SIZE_EXPAND_FILL;
        m->size_flags_v = engine::SIZE_EXPAND_FILL;
        sc->add_child(std::move(m));
        colp->add_child(std::move(sc));
    }

    // Close: left to right whatever the language.
    {
        auto b = std::make_unique<engine::Button>("", "DossierClose");
        b->focus_mode = engine::FocusMode::None;
        Home::strip_styles(b.get());
        b->draw_fn = [](Control& bc, Canvas& ci) {
            if (auto t = dz("dz_ic_close")) {
                ci.draw_texture_rect(t, Rect2({0, 0}, bc.size()));
                return;
            }
            plate(bc, ci, MetaUI::hex("#ffffff0a"), MetaUI::hex("#ffffff33"), 6);
            ci.draw_texture_rect(MetaUI::icon("x", MetaUI::hex("#c9d6d9"), 36), Rect2(bc.size() * 0.5f - vec2(9), {18, 18}));
        };
        engine::Button* raw = MetaUI::put(sheet, std::move(b));
        // The button is 42 x 42 and sits 26 units from the edge where reading ends: right in
        // English, left in Persian. Anchored to the right edge, the offsets are negative and run
        // from -68 to -26.
        if (en) {
            raw->set_anchors(1, 0, 1, 0);
            raw->set_offset(engine::SIDE_LEFT, -26 - 42);
            raw->set_offset(engine::SIDE_RIGHT, -26);
        } else {
            raw->set_anchors(0, 0, 0, 0);
            raw->set_offset(engine::SIDE_LEFT, 26);
            raw->set_offset(engine::SIDE_RIGHT, 26 + 42);
        }
        raw->set_offset(engine::SIDE_TOP, 22);
        raw->set_offset(engine::SIDE_BOTTOM, 22 + 42);
        raw->pressed.connect(*raw, [home] {
            if (home) home->close_modal();
        });
    }
    (void)c;
    return root;
}

// ---------------------------------------------------------------------------------------------
// Record

std::unique_ptr<Control> HomeModals::_dz_record(Home* home, float body_w) {
    Campaign* c = home ? home->campaign() : nullptr;
    const bool en = home && home->en();
    Control* ui = home ? home->ui : nullptr;
    const float vw1 = ui ? root_vw(*ui) : 12.8f;
    auto row = MetaUI::hbox(16);
    row->set_name("Record");
    row->set_custom_minimum_size({0, 360});
    // Without a campaign the tab is an empty row that still holds its minimum height.
    if (!c) return row;

    const int N = Campaign::STAGE_COUNT;
    int sites = 0, calm = 0;
    // The sums run over all stages, played or not, so best() has to give zeros for a stage without
    // a result. calm is added as a number and thus counts missions.
    for (const Stage& s : c->STAGES()) {
        const StageResult b = c->best(s.id);
        sites += b.sites;
        calm += b.calm;
    }

    auto main = MetaUI::vbox(10);
    main->size_flags_h = engine::SIZE_EXPAND_FILL;

    // Tiles.
    {
        auto tiles = MetaUI::hbox(8);
        struct TileDef {
            const char* pic;
            const char* icon;
            TextPair label;
            int value;
            std::string suffix;
        };
        // Each stage can earn three medals, so with 14 stages the medal tile ends in /42. The last
        // two tiles have no upper bound to show and leave the suffix empty.
        const TileDef defs[] = {
            {"dz_ic_stages", "site", {"مراحل تمام‌شده", "Stages cleared"}, c->done_count(), "/" + std::to_string(N)},
            {"dz_ic_medal", "medal", {"مدال", "Medals"}, c->total_stars(), "/" + std::to_string(N * 3)},
            {"dz_ic_target", "shield", {"نقطه‌ی حساس حفظ‌شده", "Sites protected"}, sites, ""},
            {"dz_ic_calm", "dove", {"مأموریت با پیامد پایین", "Low-fallout missions"}, calm, ""},
        };
        for (const TileDef& d : defs) {
            auto tile = std::make_unique<engine::MarginContainer>();
            tile->set_name("RecordTile");
            tile->mouse_filter = MouseFilter::Ignore;
            tile->set_margins(8, 20, 8, 14);
            tile->size_flags_h = engine::SIZE_EXPAND_FILL;
            tile->set_custom_minimum_size({0, 164});
            tile->draw_fn = pic_fn("dz_card", [](Control& b, Canvas& ci) {
                plate(b, ci, MetaUI::hex("#0b2023cc"), MetaUI::hex("#35d9cb44"), 10);
            });
            auto v = MetaUI::vbox(3);
            auto ic = MetaUI::img(dz_icon(d.pic, d.icon, CT, 108), {54, 54});
            v->add_child(std::move(ic));
            auto l = centred(MetaUI::lbl(home ? home->tr2(d.label) : d.label.en, 11, TX, home->face(700, 0, 700)));
            MetaUI::wrap(l.get());
            v->add_child(std::move(l));
            auto line = MetaUI::hbox(0);
            line->set_alignment(engine::BoxAlign::Center);
            // Value and suffix are two labels of different size. The fixed direction keeps them in
            // the order 5/14 when the sheet itself runs from right to left.
            line->set_layout_direction(engine::LayoutDirection::LTR);
            auto val = MetaUI::lbl(home->num(d.value), 19, TX, home->osw(600));
            val->set_name("TileValue");
            line->add_child(std::move(val));
            if (!d.suffix.empty()) line->add_child(MetaUI::lbl(home->num(d.suffix), 14, MetaUI::hex("#718387"), home->osw(600)));
            v->add_child(std::move(line));
            tile->add_child(std::move(v));
            tiles->add_child(std::move(tile));
        }
        main->add_child(std::move(tiles));
    }

    // Progress strip.
    {
        // The rounded percentage feeds both the label and the bar, so the two agree. With 5 of 14
        // stages done, 35.71 becomes 36 and the bar is filled to 0.36.
        const int prog = static_cast<int>(std::lround(c->done_count() * 100.0 / N));
        auto strip = std::make_unique<engine::MarginContainer>();
        strip->mouse_filter = MouseFilter::Ignore;
        strip->set_margins(40, 8, 40, 8);
        strip->set_custom_minimum_size({0, 41});
        if (dz("dz_bar")) {
            // The nine-patch box is not part of the control tree; only its drawing function is
            // borrowed and run with the strip as its control. Something must still own it, and
            // since a stored drawing function has to be copyable, the unique_ptr is turned into a
            // shared_ptr held by the lambda.
            std::shared_ptr<DrawBox> nb(MetaUI::nine("assets/ui/cine/dz_bar.webp", {20, 40, 20, 40}, {16, 30, 16, 30}).release());
            strip->draw_fn = [nb](Control& b, Canvas& ci) { nb->fn(b, ci); };
        } else {
            strip->draw_fn = [](Control& b, Canvas& ci) { plate(b, ci, MetaUI::hex("#0b202388"), MetaUI::hex("#35d9cb33"), 8); };
        }
        auto r = MetaUI::hbox(14);
        auto lr = MetaUI::hbox(6);
        lr->size_flags_v = engine::SIZE_SHRINK_CENTER;
        lr->add_child(MetaUI::lbl(home ? home->tr2("پیشرفت کمپین", "Campaign progress") : "Campaign progress", 13, TX,
                                  home->face(700, 0, 800)));
        I18n* i = home ? home->i18n() : nullptr;
        auto pl = MetaUI::lbl(home->num(prog) + (i ? i->pct() : "%"), 13, CT, home->osw(700));
        pl->set_name("ProgressPct");
        lr->add_child(std::move(pl));
        r->add_child(std::move(lr));
        const float share = prog / 100.0f;
        auto bar = DrawBox::make(
            [share, en](Control& b, Canvas& ci) {
                const vec2 s = b.size();
                ci.draw_rect(Rect2({0, 0}, s), MetaUI::hex("#ffffff10"));
                ci.draw_rect(Rect2({0, 0}, s), MetaUI::hex("#35d9cb44"), false, 1.0f);
                const float w = s.x * share;
                // In Persian the bar grows from the right edge, so its start is moved by hand.
                // Nothing is drawn at zero.
                if (w > 0) ci.draw_rect(Rect2({en ? 0.0f : s.x - w, 0}, {w, s.y}), CT);
            },
            false, {0, 8});
        bar->size_flags_h = engine::SIZE_EXPAND_FILL;
        bar->size_flags_v = engine::SIZE_SHRINK_CENTER;
        r->add_child(std::move(bar));
        strip->add_child(std::move(r));
        main->add_child(std::move(strip));
    }

    // Map with the stage nodes.
    {
        auto area = std::make_unique<Control>("DossierMap");
        area->mouse_filter = MouseFilter::Ignore;
        area->set_custom_minimum_size({0, 150});
        area->size_flags_v = engine::SIZE_EXPAND_FILL;
        // Nodes and map are placed by picture coordinates, which must not be mirrored in a sheet
        // that runs from right to left.
        area->set_layout_direction(engine::LayoutDirection::LTR);
        Control* ap = area.get();
        auto mapw = DrawBox::make([](Control& b, Canvas& ci) {
            const vec2 s = b.size();
            const vec2 k = s / DZ_MAP_SIZE;
            if (auto t = dz("dz_map")) {
                ci.draw_texture_rect(t, Rect2({0, 0}, s));
            } else {
                plate(b, ci, MetaUI::hex("#0a1a1dcc"), MetaUI::hex("#35d9cb33"), 12);
                // Stand-in: the two rows of the route.
                for (size_t j = 0; j + 1 < DZ_NODES.size(); ++j) {
                    // Index 12 is the leg from stage 13 to stage 14, which is dashed and drawn
                    // with or without the map picture.
                    if (j == 12) continue;  // the dashed leg is drawn below
                    MetaUI::seg(ci, DZ_NODES[j] * k, DZ_NODES[j + 1] * k, 2.0f, MetaUI::hex("#35d9cb40"));
                }
            }
            // Dashed leg from 14 to 13.
            const vec2 a = vec2(418, 448) * k, z = vec2(640, 448) * k;
            const float len = glm::length(z - a);
            // Before the first layout the box may have no size and both ends coincide; the
            // fallback direction avoids dividing by zero. Dashes are 4 units long with gaps of 4,
            // and the last one is cut off at the end of the leg.
            const vec2 dir = len > 0 ? (z - a) / len : vec2(1, 0);
            for (float at = 0; at < len; at += 8) MetaUI::seg(ci, a + dir * at, a + dir * std::min(at + 4, len), 2.0f, MetaUI::hex("#e6eef0cc"));
        });
        mapw->set_name("DzMap");
        Control* mp = MetaUI::put(ap, std::move(mapw));
        const float s = std::clamp(vw1 * 3, 26.0f, 40.0f);
        std::vector<Control*> nodes;
        for (const Stage& st : c->STAGES()) {
            const int id = st.id;
            const bool done = c->is_done(id), open = c->is_open(id);
            // next() alone is not enough, because a stage that is already done must not be marked
            // as current. Done, current and merely open stages are lit; just those that are none
            // of these get the lock look and the small number.
            const bool current = id == c->next() && !done;
            const bool lit = done || current || open;
            const bool locked = !lit;
            auto b = std::make_unique<engine::Button>("", "DzNode");
            b->focus_mode = engine::FocusMode::None;
            Home::strip_styles(b.get());
            b->set_size({s, s});
            // A stage that could be played but is neither done nor current is lit in a slightly
            // greyed tone.
            const bool tint = open && !current && !done;
            b->draw_fn = [lit, tint, done, current](Control& bc, Canvas& ci) {
                const vec2 sz = bc.size();
                if (lit) {
                    // The lit picture reaches 14 % beyond the button on each side, hence a size of
                    // 1.28. Only the drawing grows; the area that takes presses stays s x s.
                    const Rect2 r(-sz * 0.14f, sz * 1.28f);
                    const vec4 mod = tint ? vec4(0.78f, 0.82f, 0.82f, 1.0f) : vec4(1.0f);
                    if (auto t = dz("dz_node_on")) {
                        ci.draw_texture_rect(t, r, false, mod);
                    } else {
                        // A regular hexagon standing on a corner is about 0.866 times as wide as
                        // it is high.
                        const auto hp = MetaUI::hex_points(sz * 0.5f, r.size.x * 0.86f, r.size.y);
                        const vec4 fill = (done || current ? MetaUI::hex("#165b52") : MetaUI::hex("#26343a")) * mod;
                        ci.draw_fan(hp, std::span<const vec4>(&fill, 1));
                        MetaUI::pline(ci, hp, 1.5f, (done || current ? CT : MetaUI::hex("#dfe7e9")) * mod, true);
                    }
                } else if (auto t = dz("dz_node_lock")) {
                    ci.draw_texture_rect(t, Rect2({0, 0}, sz));
                } else {
                    const auto hp = MetaUI::hex_points(sz * 0.5f, sz.x * 0.86f, sz.y);
                    const vec4 fill = MetaUI::hex("#1a2428");
                    ci.draw_fan(hp, std::span<const vec4>(&fill, 1));
                    MetaUI::pline(ci, hp, 1.0f, MetaUI::hex("#9aa6a9"), true);
                }
            };
            if (locked) b->set_modulate({1, 1, 1, 0.55f});
            if (done) {
                const float in = std::floor(s * 0.28f);
                auto chk = MetaUI::img(MetaUI::icon("check", MetaUI::hex("#eafffb"), 28), {0, 0}, engine::StretchMode::KeepAspectCentered);
                auto* cp = MetaUI::full(MetaUI::put(b.get(), std::move(chk)));
                cp->set_offset(engine::SIDE_LEFT, in);
                cp->set_offset(engine::SIDE_TOP, in);
                cp->set_offset(engine::SIDE_RIGHT, -in);
                cp->set_offset(engine::SIDE_BOTTOM, -in);
            }
            if (locked) {
                auto l = centred(MetaUI::lbl(I18n::two(id), 9, MetaUI::hex("#9fb0b3"), home->osw(700)));
                MetaUI::shadow(l.get(), {0, 0, 0, 0.9f}, {0, 1});
                auto* lp = MetaUI::put(b.get(), std::move(l));
                // Ten units wider than the node on both sides, so that the centred number keeps
                // clear of the label's edges.
                lp->set_position({-10, s + 2});
                lp->set_size({s + 20, 12});
            } else {
                auto chip = MetaUI::panel(MetaUI::box(MetaUI::hex("#071618e6"), current ? CT : MetaUI::hex("#35d9cb55"), 1,
                                                      ch(6), {7, 1, 7, 1}));
                chip->set_name("DzChip");
                auto v = MetaUI::vbox(0);
                v->add_child(centred(MetaUI::lbl(st.city.en, 9, MetaUI::hex("#e6eef0"), home->raj(700))));
                v->add_child(centred(MetaUI::lbl(I18n::two(id), 14, CT, home->osw(700))));
                chip->add_child(std::move(v));
                auto* chp = MetaUI::put(b.get(), std::move(chip));
                // The chip is no child of a container, so it has to take its own minimum size and
                // be centred by hand, 4 units above the node. It may be wider than the node: with
                // s = 38 and a chip 60 wide, x is -11. The signal repeats this when the text needs
                // other room.
                auto place = [chp, s] {
                    const vec2 m = chp->get_combined_minimum_size();
                    chp->set_size(m);
                    chp->set_position({(s - m.x) / 2, -4 - m.y});
                };
                chp->minimum_size_changed.connect(*chp, place);
                place();
            }
            engine::Button* raw = MetaUI::put(ap, std::move(b));
            // Locked nodes react as well; the press is passed on without asking for the stage's
            // state.
            raw->pressed.connect(*raw, [home, id] {
                if (home) home->select_stage(id);
            });
            nodes.push_back(raw);
        }
        // The map and the nodes get their places only here, once the area has received a size from
        // the layout. The smaller ratio keeps the whole map visible in its own proportions, and o
        // centres it in the space left. The node buttons belong to the area, so the copied
        // pointers are valid as long as it is.
        ap->resized.connect(*ap, [ap, mp, nodes, s] {
            const vec2 a = ap->size();
            const float k = std::min(a.x / DZ_MAP_SIZE.x, a.y / DZ_MAP_SIZE.y);
            const vec2 box = DZ_MAP_SIZE * k;
            const vec2 o = (a - box) * 0.5f;
            mp->set_position(o);
            mp->set_size(box);
            // Both limits are tested because the stage list and the table of positions are
            // separate; a stage beyond the table would stay without a place.
            for (size_t j = 0; j < nodes.size() && j < DZ_NODES.size(); ++j) {
                nodes[j]->set_size({s, s});
                nodes[j]->set_position(o + DZ_NODES[j] * k - vec2(s / 2));
            }
        });
        main->add_child(std::move(area));
    }
    row->add_child(std::move(main));

    // Side column: rank ring and latest achievement.
    {
        // A quarter of the body, within limits: the widest dossier leaves 1180 - 116 = 1064 units,
        // which gives 266.
        const float sw = std::clamp(body_w * 0.25f, 220.0f, 290.0f);
        auto side = MetaUI::vbox(12);
        side->set_custom_minimum_size({sw, 0});
        const int p = c->points();
        const RankStep rs = rank_step(p);
        const float prog = rs.progress;
        auto ring = DrawBox::make(
            [sw, prog](Control& b, Canvas& ci) {
                const vec2 ce = b.size() * 0.5f;
                // The radii and line widths below are measured on a ring 512 units wide, and k
                // scales them to the real width. They have to match the ring picture as well.
                const float k = sw / 512.0f;
                if (auto t = dz("dz_rank_ring")) {
                    ci.draw_texture_rect(t, Rect2({0, 0}, b.size()));
                } else {
                    ci.draw_arc(ce, 186 * k, 0, 2 * K_PI, 64, MetaUI::hex("#35d9cb"), 58 * k);
                    ci.draw_arc(ce, 222 * k, 0, 2 * K_PI, 64, MetaUI::hex("#d7a84c88"), 3);
                }
                // The ring is painted complete and the part not yet reached is darkened. Angles
                // start at the top and run clockwise: at a progress of 0.25 the shade begins at 0,
                // the three o'clock position, and runs on to the top. A full ring needs no shade.
                if (prog < 1.0f) {
                    const float a0 = -K_PI / 2 + prog * 2 * K_PI, a1 = -K_PI / 2 + 2 * K_PI;
                    ci.draw_arc(ce, 186 * k, a0, a1, 64, MetaUI::hex("#061416d1"), 58 * k);
                }
            },
            false, {sw, sw});
        ring->set_name("RankRing");
        Control* rp = ring.get();
        // Inner area: 24 % to 76 % of the ring.
        auto inner = std::make_unique<Control>("RankInner");
        inner->mouse_filter = MouseFilter::Ignore;
        inner->set_anchors(0.24f, 0.24f, 0.76f, 0.76f);
        Control* ip = MetaUI::put(rp, std::move(inner));
        for (int side_i = 0; side_i < 2; ++side_i) {
            auto t = dz(side_i == 0 ? "dz_laurel_l" : "dz_laurel_r");
            if (!t) continue;
            auto l = MetaUI::img(t, {0, 0});
            l->set_modulate({1, 1, 1, 0.95f});
            auto* lp = MetaUI::put(ip, std::move(l));
            const float x0 = side_i == 0 ? -0.04f : 0.88f;
            lp->set_anchors(x0, 0.34f, x0 + 0.16f, 0.64f);
        }
        auto v = MetaUI::vbox(1);
        v->set_alignment(engine::BoxAlign::Center);
        v->add_child(centred(MetaUI::lbl(home ? home->tr2("جایگاه", "Standing") : "Standing", 12, MetaUI::hex("#718387"),
                                         home->face(600, 0, 400))));
        const auto& R = Campaign::RANKS[rs.index];
        auto title = centred(MetaUI::lbl(en ? std::string(R.title.en) : std::string(R.title.fa),
                                         std::round(std::clamp(vw1 * 1.8f, 16.0f, 23.0f)), vec4(1.0f), home->face(700, 0, 900)));
        title->set_name("RankTitle");
        v->add_child(std::move(title));
        const float inset = std::floor(sw * 0.13f);
        auto div = DrawBox::make(
            [inset](Control& b, Canvas& ci) {
                const float w = b.size().x - 2 * inset;
                // Twenty short pieces imitate a gradient. The alpha is 0.95 for the two in the
                // middle (j = 9 and 10) and falls to 0.05 at both ends.
                for (int j = 0; j < 20; ++j)
                    ci.draw_rect(Rect2({inset + w * j / 20.0f, 4}, {w / 20.0f, 1}),
                                 MetaUI::alpha(CG, 1.0f - std::abs(j - 9.5f) / 10.0f));
            },
            false, {0, 9});
        v->add_child(std::move(div));
        v->add_child(centred(MetaUI::lbl(home ? home->tr2("امتیاز", "Points") : "Points", 12, MetaUI::hex("#718387"),
                                         home->face(600, 0, 400))));
        auto pts = centred(MetaUI::lbl(home->grp(p), 22, TX, home->osw(600)));
        pts->set_name("RankPoints");
        v->add_child(std::move(pts));
        // Without a next rank there is no title to look up: a negative index into RANKS would be
        // out of range, so this case has to be settled first.
        std::string way;
        if (rs.next < 0) {
            way = home ? home->tr2("بالاترین درجه", "Highest rank") : "Highest rank";
        } else {
            const auto& N = Campaign::RANKS[rs.next];
            way = en ? fill("%s to %s", {home->grp(rs.missing), std::string(N.title.en)})
                     : fill("%s تا %s", {home->grp(rs.missing), std::string(N.title.fa)});
        }
        auto wl = centred(MetaUI::lbl(way, 10, MetaUI::hex("#8fa3a7"), home->face(600, 0, 400)));
        wl->set_name("RankWay");
        v->add_child(std::move(wl));
        MetaUI::full(MetaUI::put(ip, std::move(v)));
        side->add_child(std::move(ring));

        // Latest achievement.
        const float ah = sw * 275.0f / 312.0f;
        auto card = std::make_unique<engine::MarginContainer>();
        card->set_name("Achievement");
        card->mouse_filter = MouseFilter::Ignore;
        // The card keeps the proportions 312 to 275, so a width of 266 gives a height of about
        // 234. The margins are shares of the width too and scale along with the picture behind the
        // text.
        card->set_custom_minimum_size({sw, ah});
        card->set_margins(std::floor(sw * 0.1f), std::floor(sw * 0.08f * 275.0f / 312.0f), std::floor(sw * 0.1f),
                          std::floor(sw * 0.11f));
        card->draw_fn = pic_fn("dz_ach", [](Control& b, Canvas& ci) {
            plate(b, ci, MetaUI::hex("#0b2023cc"), MetaUI::hex("#d7a84c55"), 12);
        });
        auto av = MetaUI::vbox(4);
        auto hr = MetaUI::hbox(8);
        hr->set_alignment(engine::BoxAlign::Center);
        hr->add_child(MetaUI::img(dz_icon("dz_ic_trophy", "medal", CG, 52), {26, 26}));
        hr->add_child(MetaUI::lbl(home ? home->tr2("آخرین دستاورد", "Latest achievement") : "Latest achievement", 13, TX,
                                  home->face(700, 0, 700)));
        av->add_child(std::move(hr));
        av->add_child(MetaUI::spacer(false));
        // Before the first finished stage the card has no medal, just the line that achievement()
        // returns for an empty list.
        if (!c->st().done.empty()) {
            const float m = sw * 0.34f;
            auto medal = MetaUI::img(dz_icon("dz_ic_medal", "medal", CG, static_cast<int>(m * 2)), {m, m});
            medal->set_name("AchievementMedal");
            av->add_child(std::move(medal));
            av->add_child(MetaUI::spacer(false));
        }
        auto at = centred(MetaUI::lbl(achievement(*c, en), 11, MetaUI::hex("#9fb0b3"), home->face(600, 0, 400)));
        MetaUI::wrap(at.get());
        MetaUI::shadow(at.get(), {0, 0, 0, 0.8f}, {0, 1});
        at->set_name("AchievementText");
        av->add_child(std::move(at));
        card->add_child(std::move(av));
        side->add_child(std::move(card));
        row->add_child(std::move(side));
    }
    return row;
}

// ---------------------------------------------------------------------------------------------
// Medals

std::unique_ptr<Control> HomeModals::_dz_medals(Home* home) {
    Campaign* c = home ? home->campaign() : nullptr;
    auto grid = std::make_unique<engine::GridContainer>("Medals");
    grid->mouse_filter = MouseFilter::Ignore;
    grid->add_constant_override("h_separation", 10);
    grid->add_constant_override("v_separation", 10);
    grid->set_columns(medal_columns(home && home->ui ? home->ui->size().x : 1280.0f));
    if (!c) return grid;
    for (const Stage& s : c->STAGES()) {
        const bool done = c->is_done(s.id);
        auto style = MetaUI::box(MetaUI::hex("#0b2023cc"), done ? MetaUI::hex("#35d9cb55") : MetaUI::hex("#35d9cb22"), 1,
                                 ch(8), {12, 6, 12, 6});
        auto row = MetaUI::hbox(10);
        row->add_child(MetaUI::lbl(home->num(I18n::two(s.id)), 18, CT, home->osw(700)));
        auto city = MetaUI::lbl(s.city.en, 15, c->is_open(s.id) ? vec4(1.0f) : MetaUI::hex("#8a9b9e"), home->raj(700));
        city->size_flags_h = engine::SIZE_EXPAND_FILL;
        row->add_child(std::move(city));
        const int m = c->stars(s.id);
        const StageResult b = c->best(s.id);
        for (int k = 0; k < static_cast<int>(Campaign::OBJECTIVES.size()); ++k) {
            const StageObjective& o = Campaign::OBJECTIVES[k];
            // Any key other than sites or hold is read as calm, so a new objective needs its own
            // case here.
            const int got = o.k == "sites" ? b.sites : (o.k == "hold" ? b.hold : b.calm);
            // Whether the best result fulfils this very objective; earned, below, looks only at
            // the number of medals.
            const bool met = got >= o.max;
            // Medals light up from the left by count, not by which objective was met. With the
            // order sites, hold, calm and one medal won through calm alone, the first icon is lit,
            // the second is faded to 0.45, and the third keeps the unlit picture at full strength
            // because its objective is met.
            const bool earned = k < m;
            auto ic = MetaUI::img(earned ? dz_icon("dz_ic_medal", "medal", MetaUI::GOLD, 56)
                                         : dz_icon("dz_medal", "medal", MetaUI::hex("#8a9b9e"), 56),
                                  {28, 28});
            ic->set_name(earned ? "MedalOn" : "MedalOff");
            ic->set_modulate({1, 1, 1, earned || met ? 1.0f : 0.45f});
            ic->tooltip_text = home ? home->tr2(std::string(o.t.fa), std::string(o.t.en)) : std::string(o.t.en);
            // The icon needs the mouse for its tooltip but must let the press go on to the row
            // button under it.
            ic->mouse_filter = MouseFilter::Pass;
            row->add_child(std::move(ic));
        }
        auto btn = _stage_btn(home, s.id, std::move(row), style);
        // Comes after _stage_btn has fitted the row, so a row that needs more than 50 units keeps
        // its height and others are raised to it.
        btn->set_custom_minimum_size({btn->custom_minimum_size().x, std::max(50.0f, btn->custom_minimum_size().y)});
        btn->size_flags_h = engine::SIZE_EXPAND_FILL;
        grid->add_child(std::move(btn));
    }
    return grid;
}

// ---------------------------------------------------------------------------------------------
// Decisions

std::unique_ptr<Control> HomeModals::_dz_decisions(Home* home) {
    Campaign* c = home ? home->campaign() : nullptr;
    I18n* i = home ? home->i18n() : nullptr;
    auto col = MetaUI::vbox(12);
    col->set_name("Decisions");
    if (!c) return col;
    const Campaign::Nation n = c->nation();
    auto meters = MetaUI::hbox(12);
    struct MeterDef {
        TextPair label;
        int value;
        vec4 col;
    };
    for (const MeterDef& d : {MeterDef{{"اعتماد عمومی", "Public trust"}, n.trust, CT},
                              MeterDef{{"کنترل مراکز حیاتی", "Critical sites"}, n.control, MetaUI::GOLD}}) {
        auto p = MetaUI::panel(MetaUI::box(MetaUI::hex("#0b2023cc"), MetaUI::hex("#35d9cb2a"), 1, {0, 0, 0, 0}, {14, 10, 14, 10}));
        p->size_flags_h = engine::SIZE_EXPAND_FILL;
        auto v = MetaUI::vbox(6);
        auto r = MetaUI::hbox(8);
        auto l = MetaUI::lbl(home ? home->tr2(d.label) : d.label.en, 14, TX, home->face(700, 0, 700));
        l->size_flags_h = engine::SIZE_EXPAND_FILL;
        r->add_child(std::move(l));
        auto val = MetaUI::lbl(home->num(d.value) + (i ? i->pct() : "%"), 22, d.col, home->osw(600));
        val->set_name("MeterValue");
        r->add_child(std::move(val));
        v->add_child(std::move(r));
        // The clamp applies to the bar alone. A value of 120 would be written as it is while the
        // bar stops at its full width.
        const float share = std::clamp(d.value / 100.0f, 0.0f, 1.0f);
        const vec4 mc = d.col;
        v->add_child(DrawBox::make(
            [share, mc](Control& b, Canvas& ci) {
                ci.draw_rect(Rect2({0, 0}, b.size()), MetaUI::hex("#ffffff12"));
                ci.draw_rect(Rect2({0, 0}, {b.size().x * share, b.size().y}), mc);
            },
            false, {0, 6}));
        p->add_child(std::move(v));
        meters->add_child(std::move(p));
    }
    col->add_child(std::move(meters));

    std::vector<int> played;
    // A stored result decides, not whether the stage is done, so a mission that ended in a
    // withdrawal is listed as well. The rows follow the order of the stages, not the order of
    // play.
    for (const Stage& s : c->STAGES())
        if (c->has_best(s.id)) played.push_back(s.id);
    if (played.empty()) {
        auto msg = centred(MetaUI::lbl(home ? home->tr2("هنوز مأموریتی انجام نداده‌اید؛ هر تصمیم شما در میدان اینجا ثبت می‌شود.",
                                                        "No missions yet; every call you make in the field is recorded here.")
                                            : "",
                                       14, MetaUI::hex("#8ea3a8"), home->face(600, 0, 400)));
        MetaUI::wrap(msg.get());
        msg->set_name("NoMissions");
        col->add_child(std::move(msg));
        return col;
    }
    auto list = MetaUI::vbox(6);
    list->set_name("PlayedStages");
    for (int id : played) {
        const Stage& s = c->stage(id);
        const StageResult b = c->best(id);
        auto row = MetaUI::hbox(14);
        row->add_child(MetaUI::lbl(home->num(I18n::two(id)), 18, CT, home->osw(700)));
        auto city = MetaUI::lbl(s.city.en, 15, vec4(1.0f), home->raj(700));
        city->size_flags_h = engine::SIZE_EXPAND_FILL;
        row->add_child(std::move(city));
        const std::string kept = (home ? home->tr2("نقاط حفظ‌شده", "Sites kept") : "Sites kept") + " " +
                                 home->num(b.sites) + "/" + home->num(c->loadout(id).sites);
        row->add_child(MetaUI::lbl(kept, 13, TX, home->face(600, 0, 400)));
        row->add_child(MetaUI::lbl(b.hold ? (home ? home->tr2("دوام آورد", "Held") : "Held")
                                          : (home ? home->tr2("عقب‌نشینی", "Withdrew") : "Withdrew"),
                                   13, b.hold ? CT : MetaUI::RED_L, home->face(600, 0, 400)));
        row->add_child(MetaUI::lbl(b.calm ? (home ? home->tr2("پیامد پایین", "Low fallout") : "Low fallout")
                                          : (home ? home->tr2("پیامد بالا", "High fallout") : "High fallout"),
                                   13, b.calm ? CT : MetaUI::RED_L, home->face(600, 0, 400)));
        auto style = MetaUI::box(MetaUI::hex("#0b2023cc"), MetaUI::hex("#35d9cb22"), 1, ch(6), {12, 4, 12, 4});
        auto btn = _stage_btn(home, id, std::move(row), style);
        btn->set_custom_minimum_size({btn->custom_minimum_size().x, std::max(46.0f, btn->custom_minimum_size().y)});
        list->add_child(std::move(btn));
    }
    // Its minimum height is set below from the number of rows: three played stages need 3 * 46 + 2
    // * 6 = 150 units. The early return above guarantees at least one row; with none, size() - 1
    // would wrap round to a huge number.
    auto sc = std::make_unique<engine::ScrollContainer>("DecisionsScroll");
    sc->set_modes(engine::ScrollMode::Disabled, engine::ScrollMode::NeverShow);
    sc->size_flags_v = engine::SIZE_EXPAND_FILL;
    list->size_flags_h = engine::SIZE_EXPAND_FILL;
    sc->add_child(std::move(list));
    TouchScroll::attach(sc.get());
    // The list takes the rest of the tab; inside the dossier's own scroll it shows at full height.
    sc->set_custom_minimum_size({0, 46.0f * static_cast<float>(played.size()) + 6.0f * static_cast<float>(played.size() - 1)});
    col->add_child(std::move(sc));
    return col;
}

// ---------------------------------------------------------------------------------------------
// Units

std::unique_ptr<Control> HomeModals::intel(Home* home, int cols) {
    auto grid = std::make_unique<engine::GridContainer>("Intel");
    grid->mouse_filter = MouseFilter::Ignore;
    grid->add_constant_override("h_separation", 12);
    grid->add_constant_override("v_separation", 12);
    // A grid needs at least one column, so zero and negative counts are raised to 1.
    grid->set_columns(std::max(1, cols));
    grid->size_flags_h = engine::SIZE_EXPAND_FILL;
    for (const IntelRow& row : MetaData::INTEL) {
        auto card = MetaUI::panel(MetaUI::box(MetaUI::hex("#0b151899"), MetaUI::hex("#2ed3b030"), 1, ch(10), {10, 10, 10, 10}));
        card->set_name("IntelCard");
        card->size_flags_h = engine::SIZE_EXPAND_FILL;
        auto r = MetaUI::hbox(12);
        const std::string path = MetaData::intel_path(row.img);
        auto tile = DrawBox::make(
            [path](Control& b, Canvas& ci) {
                const vec2 s = b.size();
                ci.draw_rect(Rect2({0, 0}, s), MetaUI::hex("#0a1316"));
                // Five discs of shrinking radius, from 0.5 down to 0.18 of the width, lie on top
                // of each other. Their faint alphas add up to roughly 0.23 in the middle and make
                // a soft glow.
                for (int i = 0; i < 5; ++i)
                    MetaUI::disc(ci, s * 0.5f, (0.5f - 0.08f * i) * s.x, MetaUI::alpha(MetaUI::TEAL, 0.05f), 32);
                if (auto t = MetaUI::tex(path)) {
                    const vec2 ts(t->width(), t->height());
                    // The smaller ratio shows the whole picture inside the tile, centred, where
                    // the portrait and the brief's hero use the larger one and crop.
                    const float k = std::min(s.x / ts.x, s.y / ts.y);
                    ci.draw_texture_rect(t, Rect2((s - ts * k) * 0.5f, ts * k));
                }
            },
            false, {104, 104});
        tile->set_name("IntelPicture");
        tile->set_meta("path", path);
        r->add_child(std::move(tile));
        auto col = MetaUI::vbox(3);
        col->size_flags_h = engine::SIZE_EXPAND_FILL;
        col->add_child(MetaUI::lbl(home ? home->tr2(std::string(row.n.fa), std::string(row.n.en)) : std::string(row.n.en), 15,
                                   vec4(1.0f), home->face(700, 0, 900)));
        col->add_child(MetaUI::lbl(home ? home->tr2(std::string(row.r.fa), std::string(row.r.en)) : std::string(row.r.en), 11,
                                   MetaUI::TEAL, home->face(600, 0, 600)));
        // Ratings and names are paired by index, so each row of INTEL needs a rating for every
        // entry of STAT_N, in the same order.
        for (size_t i = 0; i < MetaData::STAT_N.size(); ++i) {
            auto sr = MetaUI::hbox(6);
            const TextRow& n = MetaData::STAT_N[i];
            auto l = MetaUI::lbl(home ? home->tr2(std::string(n.fa), std::string(n.en)) : std::string(n.en), 11,
                                 MetaUI::hex("#9fb0b3"), home->face(600, 0, 400));
            l->size_flags_h = engine::SIZE_EXPAND_FILL;
            sr->add_child(std::move(l));
            const int rating = row.s[i];
            auto gauge = DrawBox::make(
                [rating](Control&, Canvas& ci) {
                    // Bars 16 wide at a distance of 19 end at 4 * 19 + 16 = 92, within the 95 of
                    // the gauge. A rating of 3 lights the first three.
                    for (int j = 0; j < 5; ++j)
                        ci.draw_rect(Rect2({19.0f * j, 4}, {16, 5}), j < rating ? MetaUI::TEAL : MetaUI::hex("#ffffff1a"));
                },
                false, {95, 12});
            gauge->set_name("Gauge");
            gauge->set_layout_direction(engine::LayoutDirection::LTR);
            gauge->size_flags_v = engine::SIZE_SHRINK_CENTER;
            sr->add_child(std::move(gauge));
            col->add_child(std::move(sr));
        }
        auto a = MetaUI::lbl(home ? home->tr2(std::string(row.a.fa), std::string(row.a.en)) : std::string(row.a.en), 11,
                             MetaUI::hex("#a3b4b8"), home->face(500, 0, 400));
        MetaUI::wrap(a.get());
        col->add_child(std::move(a));
        r->add_child(std::move(col));
        card->add_child(std::move(r));
        grid->add_child(std::move(card));
    }
    return grid;
}

// ---------------------------------------------------------------------------------------------
// Stage details

std::vector<std::string> HomeModals::brief_facts(const Campaign& c, int id, bool en) {
    const Stage& s = c.stage(id);
    const ForceAlloc L = c.loadout(id);
    auto n = [en](long long v) { return en ? std::to_string(v) : I18n::fa_digits(std::to_string(v)); };
    auto tr = [en](const char* fa, const char* e) { return std::string(en ? e : fa); };
    // Whole officers per squad, rounded down: 50 officers in 4 squads are shown as 4 × 12. Without
    // squads the figure is 0, which also avoids a division by zero.
    const int per = L.squads > 0 ? L.officers / L.squads : 0;
    const std::pair<std::string, std::string> rows[] = {
        {tr("زمان", "Time"), n(s.time) + " " + tr("دقیقه", "min")},
        {tr("نقاط حساس", "Key sites"), n(L.sites)},
        {tr("جمعیت", "Crowd"), "~" + n(s.crowd)},
        {tr("گردان‌ها", "Squads"), n(L.squads) + " × " + n(per)},
        {tr("آبپاش", "Water cannon"), L.water_cannon ? tr("دارد", "Yes") : tr("ندارد", "No")},
        {tr("پهپاد", "Drones"), L.drone ? tr("دارد", "Yes") : tr("ندارد", "No")},
    };
    std::vector<std::string> out;
    for (const auto& [name, value] : rows) out.push_back(name + ": " + value);
    return out;
}

std::unique_ptr<Control> HomeModals::brief(Home* home, int id) {
    Campaign* c = home ? home->campaign() : nullptr;
    const bool en = home && home->en();
    auto col = MetaUI::vbox(10);
    col->set_name("Brief");
    if (!c) return col;
    const Stage& s = c->stage(id);

    // Hero: the thumbnail covering the area, the brief over its lower edge.
    auto hero = std::make_unique<Control>("BriefHero");
    hero->mouse_filter = MouseFilter::Ignore;
    hero->clip_contents = true;
    hero->set_custom_minimum_size({0, 180});
    const std::string thumb = s.thumb;
    hero->draw_fn = [thumb](Control& b, Canvas& ci) {
        const vec2 sz = b.size();
        auto t = MetaUI::tex(thumb);
        // A picture without width or height would lead to a division by zero below; the hero then
        // shows just its text.
        if (!t || t->width() <= 0 || t->height() <= 0) return;
        const vec2 ts(t->width(), t->height());
        // Covers the area and crops the rest evenly. A hero of 700 x 180 with a thumbnail of 1280
        // x 720 takes k of about 0.547 and shows its full width but only the middle 329 rows.
        const float k = std::max(sz.x / ts.x, sz.y / ts.y);
        const vec2 shown = sz / k;
        ci.draw_texture_rect_region(t, Rect2({0, 0}, sz), Rect2((ts - shown) * 0.5f, shown));
    };
    Control* hp = hero.get();
    auto text = MetaUI::lbl(en ? s.brief.en : s.brief.fa, 14, vec4(1.0f));
    MetaUI::wrap(text.get());
    MetaUI::shadow(text.get(), {0, 0, 0, 0.85f}, {0, 2});
    text->set_vertical_alignment(engine::VAlign::Bottom);
    auto* tp = MetaUI::put(hp, std::move(text));
    // Tied to the lower edge, in a band from 40 to 4 units above it, so the text keeps its place
    // at whatever width the sheet takes.
    tp->set_anchors(0, 1, 1, 1);
    tp->set_offset(engine::SIDE_LEFT, 14);
    tp->set_offset(engine::SIDE_RIGHT, -14);
    tp->set_offset(engine::SIDE_TOP, -40);
    tp->set_offset(engine::SIDE_BOTTOM, -4);
    col->add_child(std::move(hero));

    // Objectives with their reasons.
    const TextPair reasons[] = {
        {"هیچ‌کدام از نقاط حساس نباید به دست جمعیت بیفتد.", "None of the key sites may fall to the crowd."},
        {"تا رسیدن نیروی کمکی خط را نگه دارید.", "Hold the line until reinforcements arrive."},
        {"با کمترین زور و آسیب مأموریت را تمام کنید.", "Finish with as little force and harm as possible."},
    };
    auto objs = MetaUI::hbox(8);
    for (size_t k = 0; k < Campaign::OBJECTIVES.size(); ++k) {
        // reasons is paired with OBJECTIVES by index and holds three texts. Reordering the
        // objectives would put a wrong reason under a title, and a fourth one would read past the
        // end.
        const StageObjective& o = Campaign::OBJECTIVES[k];
        auto p = MetaUI::panel(MetaUI::box(MetaUI::hex("#0b2023"), MetaUI::hex("#35d9cb2a"), 1, {0, 0, 0, 0}, {10, 10, 10, 10}));
        p->size_flags_h = engine::SIZE_EXPAND_FILL;
        auto v = MetaUI::vbox(4);
        v->add_child(MetaUI::img(HomeCard::pic_or_icon(HomeCard::obj_ic(std::string(o.k)), CT, 52), {26, 26}));
        I18n* i = home->i18n();
        v->add_child(MetaUI::lbl(en ? std::string(o.t.en) : std::string(o.t.fa), 14, TX, i ? MetaUI::font(i->font(800)) : nullptr));
        auto r = MetaUI::lbl(home->tr2(reasons[k]), 12, MetaUI::hex("#9fb0b3"));
        MetaUI::wrap(r.get());
        v->add_child(std::move(r));
        p->add_child(std::move(v));
        objs->add_child(std::move(p));
    }
    col->add_child(std::move(objs));

    // Facts.
    auto facts = std::make_unique<engine::GridContainer>("BriefFacts");
    facts->mouse_filter = MouseFilter::Ignore;
    facts->set_columns(3);
    // The six facts fill two rows of three; another fact would start a third row.
    for (const std::string& f : brief_facts(*c, id, en)) {
        auto p = MetaUI::panel(MetaUI::box(MetaUI::hex("#00000033"), MetaUI::hex("#ffffff10"), 1, {0, 0, 0, 0}, {10, 7, 10, 7}));
        p->size_flags_h = engine::SIZE_EXPAND_FILL;
        auto l = MetaUI::lbl(f, 13, TX);
        l->set_name("Fact");
        p->add_child(std::move(l));
        facts->add_child(std::move(p));
    }
    col->add_child(std::move(facts));
    return col;
}

}  // namespace zk
