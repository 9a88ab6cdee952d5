// The briefing's picture: base, background, shading, the stage of figures, scanlines and the
// interface layer (top bar with step pips, dialogue box with the speaker, line, choice cards
// and foot). Missing package pictures draw plain stand-ins.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/gfx/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/ui_tweens.h"
#include "meta/draw_box.h"
#include "meta/intro.h"
#include "meta/menu_item.h"
#include "meta/meta_ui.h"
#include "services/i18n.h"
#include "services/sfx.h"

namespace zk {

using engine::Control;
using engine::Label;
using F2 = glm::vec2;
using V4 = glm::vec4;

namespace {

// Both prefixes end in a slash because bg_path and ch_path append the name directly.
constexpr const char* BG_PATH = "assets/gen/meta/intro/bg/";
constexpr const char* CH_PATH = "assets/gen/meta/intro/ch/";
// Pixel limits of the dialogue box. Its width is the root width less BOX_SIDE on both sides,
// capped at BOX_MAX_W: a root 800 wide gives 752, and from 1048 upwards the box stays at 1000.
// BOX_BOTTOM is the gap under it.
constexpr float BOX_MAX_W = 1000.0f, BOX_SIDE = 24.0f, BOX_BOTTOM = 22.0f;
// Tween lengths for the background and the interface. CARD_STEP is not a length but the extra
// delay from one choice card to the next.
constexpr double BG_FADE = 0.9, BOX_IN = 0.55, CARD_IN = 0.35, CARD_STEP = 0.09;
constexpr double FIG_OUT = 0.45, FIG_IN = 0.6, FIG_SLIDE = 0.7, FIG_MOOD = 0.55, FIG_TINT = 0.4;
// Multiplied into a silent figure's colours while others share the stage. Alpha stays 1, so a
// dimmed figure darkens without turning transparent.
const V4 DIM = {0.56f, 0.6f, 0.62f, 1.0f};

// Adds an empty layer that takes no mouse input. The parent owns the new control and the returned
// pointer is a plain reference to it, valid for as long as the parent keeps the child.
Control* plain(Control* parent, const char* name) {
    auto c = std::make_unique<Control>(name);
    c->mouse_filter = engine::MouseFilter::Ignore;
    return MetaUI::put(parent, std::move(c));
}

// Offsets are pixels from the anchors, not a position and size. With anchors (0, 0, 1, 0) and
// offsets (0, 0, 0, TOP_H), as for the top bar, the control spans the full width and is TOP_H
// high.
void set_offsets(Control* c, float l, float t, float r, float b) {
    c->set_offset(engine::SIDE_LEFT, l);
    c->set_offset(engine::SIDE_TOP, t);
    c->set_offset(engine::SIDE_RIGHT, r);
    c->set_offset(engine::SIDE_BOTTOM, b);
}

// A package picture; a missing one is logged once by the loader and drawn as a stand-in here.
MetaUI::Tex picture(const std::string& path) { return MetaUI::tex(path); }

// The background name is used as the file name, so "city_window" becomes
// assets/gen/meta/intro/bg/city_window.webp.
std::string bg_path(std::string_view bg) { return std::string(BG_PATH) + std::string(bg) + ".webp"; }
std::string ch_path(std::string_view id, std::string_view mood) {
    return std::string(CH_PATH) + std::string(id) + "/" + std::string(mood) + ".webp";
}

// A stand-in room: a two-colour wash per background name with a few window panes.
void draw_room(Control& c, engine::Canvas& ci, std::string_view bg) {
    // These defaults serve every name the three tests below do not match, so an unknown background
    // still gets a complete room.
    V4 top = MetaUI::hex("#2a2420"), bottom = MetaUI::hex("#120e0c"), pane = MetaUI::hex("#e8c68a");
    if (bg == "media_monitor_room") top = MetaUI::hex("#14303c"), bottom = MetaUI::hex("#071217"), pane = MetaUI::hex("#4fb6d8");
    if (bg == "city_window") top = MetaUI::hex("#1b2a44"), bottom = MetaUI::hex("#0a0f1a"), pane = MetaUI::hex("#f0a65a");
    if (bg == "briefing_room") top = MetaUI::hex("#22302c"), bottom = MetaUI::hex("#0b1110"), pane = MetaUI::hex("#9fd3c0");
    const F2 s = c.size();
    const F2 pts[4] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
    // Colours pair with pts by index, which runs top left, top right, bottom right, bottom left.
    // Giving both upper corners one colour and both lower corners the other makes the wash purely
    // vertical.
    const V4 cols[4] = {top, top, bottom, bottom};
    MetaUI::fan(ci, pts, cols);
    // Panes start at 8, 26, 44, 62 and 80 percent of the width and are 12 percent wide, which
    // leaves 6 percent gaps and ends the last one at 92 percent. Each is a faint fill with a
    // stronger outline on top.
    for (int i = 0; i < 5; ++i) {
        const float x = s.x * (0.08f + 0.18f * static_cast<float>(i));
        ci.draw_rect({{x, s.y * 0.12f}, {s.x * 0.12f, s.y * 0.34f}}, MetaUI::alpha(pane, 0.16f));
        ci.draw_rect({{x, s.y * 0.12f}, {s.x * 0.12f, s.y * 0.34f}}, MetaUI::alpha(pane, 0.3f), false, 2.0f);
    }
}

// A stand-in figure: a head and shoulders in a suit colour of the character.
void draw_person(engine::Canvas& ci, engine::Rect2 r, std::string_view id) {
    // The suit colour comes from three base-3 digits of the id's hash, giving 27 combinations. A
    // hash of 14 has digits 2, 1, 1 and so a suit of 0.36, 0.24, 0.30. The same id keeps its
    // colour while the program runs, but std::hash may differ between library implementations, so
    // do not store or compare the result.
    const size_t h = std::hash<std::string_view>{}(id);
    const V4 suit = {0.16f + 0.1f * static_cast<float>(h % 3), 0.18f + 0.06f * static_cast<float>((h / 3) % 3),
                     0.22f + 0.08f * static_cast<float>((h / 9) % 3), 1.0f};
    const V4 skin = MetaUI::hex("#b98a6a");
    const float w = r.size.x, ht = r.size.y;
    const F2 o = r.pos;
    // The suit at 60 percent brightness, used for the two bottom corners of the body so the figure
    // darkens towards the floor.
    const V4 low = {suit.r * 0.6f, suit.g * 0.6f, suit.b * 0.6f, 1.0f};
    const F2 body[5] = {o + F2(w * 0.5f, ht * 0.27f), o + F2(w * 0.86f, ht * 0.36f), o + F2(w * 0.96f, ht),
                        o + F2(w * 0.04f, ht), o + F2(w * 0.14f, ht * 0.36f)};
    // Entries follow the order of body: neck, right shoulder, right hem, left hem, left shoulder.
    // Adding a body point needs a colour at the same index.
    const V4 bc[5] = {suit, suit, low, low, suit};
    ci.draw_polygon(body, bc);
    // Shirt and tie.
    const F2 shirt[3] = {o + F2(w * 0.42f, ht * 0.28f), o + F2(w * 0.58f, ht * 0.28f), o + F2(w * 0.5f, ht * 0.42f)};
    const V4 sc[3] = {MetaUI::hex("#d8dde0"), MetaUI::hex("#d8dde0"), MetaUI::hex("#d8dde0")};
    ci.draw_polygon(shirt, sc);
    ci.draw_rect({o + F2(w * 0.485f, ht * 0.3f), {w * 0.03f, ht * 0.1f}}, MetaUI::hex("#7a1f24"));
    // Drawn after the suit and before the head, so the neck covers the collar and the head disc
    // covers the top of the neck.
    ci.draw_rect({o + F2(w * 0.44f, ht * 0.22f), {w * 0.12f, ht * 0.08f}}, skin * 0.85f);
    MetaUI::disc(ci, o + F2(w * 0.5f, ht * 0.16f), w * 0.14f, skin, 20);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layers

void Intro::build_base() {
    // Layers are added from back to front, and that order is the picture: the vignette and shade
    // darken the background but not the figures, and the scanlines cross the figures but not the
    // interface. Inserting a layer elsewhere changes what it covers. The raw layer pointers saved
    // here are used by the other methods, so this has to run before set_bg, set_chars and
    // build_ui.
    auto root = std::make_unique<Control>("IntroRoot");
    root->mouse_filter = engine::MouseFilter::Stop;  // nothing below can be pressed
    // The picture layers keep left-to-right order in every language, so the figures' slots do not
    // swap sides. build_ui sets the reading direction on _ui alone.
    root->set_layout_direction(engine::LayoutDirection::LTR);
    if (I18n* i = i18n()) root->set_theme(i->theme_ptr());
    _root = MetaUI::put(this, std::move(root));
    MetaUI::fit(_root, "uiz");

    // An opaque fill under the background layer. While set_bg cross-fades, both pictures are
    // partly transparent and this dark colour shows through instead of whatever lies beneath the
    // intro.
    MetaUI::put(_root, DrawBox::make([](Control& c, engine::Canvas& ci) {
        ci.draw_rect({{0, 0}, c.size()}, MetaUI::hex("#05080a"));
    }))->set_full_rect();
    _bg_layer = plain(_root, "Bg");
    _bg_layer->set_full_rect();
    MetaUI::put(_root, MetaUI::vignette(MetaUI::hex("#000000d0"), 0.45f, {0.5f, 0.4f}));
    // Darkens the top edge behind the bar and the lower part behind the dialogue box, leaving the
    // middle clear. On a root 720 high the clear band runs from about y 122 to y 374, and the
    // shade reaches full black at the bottom.
    auto shade = MetaUI::vgrad({{0.0f, MetaUI::hex("#000000b0")},
                                {0.17f, MetaUI::hex("#00000000")},
                                {0.52f, MetaUI::hex("#00000000")},
                                {1.0f, MetaUI::hex("#000000ff")}});
    MetaUI::put(_root, std::move(shade))->set_full_rect();
    _stage = plain(_root, "Stage");
    _stage->set_full_rect();
    MetaUI::put(_root, MetaUI::scanlines(0.14f));
    _ui = plain(_root, "Ui");
    _ui->set_full_rect();
    // Figures are placed in absolute pixels computed from the stage size, not by anchors, so a
    // resize has to compute them again. The box part is skipped while _box is null.
    _root->resized.connect(*this, [this] {
        for (auto& [id, f] : _figs)
            if (!f.leaving && f.box) place_figure(f.box, f.slot, 0, 0);
        if (_box) {
            const float w = std::min(BOX_MAX_W, _root->size().x - 2 * BOX_SIDE);
            _box->set_size({w, _box->get_combined_minimum_size().y});
            _box_pos = {(_root->size().x - w) / 2, _root->size().y - BOX_BOTTOM - _box->size().y};
            _box->set_position(_box_pos);
        }
    });
}

// Cross-fades to another background. Asking for the current one returns at once, so repeated calls
// with the same name do not restart the fade.
void Intro::set_bg(std::string_view bg) {
    if (bg == _bg) return;
    _bg = std::string(bg);
    // Runs before the new picture is added, so every child found here is an old one. Quick changes
    // can leave several fading pictures; those already queued for deletion are passed over.
    for (size_t i = 0; i < _bg_layer->child_count(); ++i) {
        auto* old = dynamic_cast<Control*>(_bg_layer->child(i));
        if (!old || old->is_queued_for_deletion()) continue;
        auto tw = MetaUI::tween(old);
        engine::ui_tween::alpha(*tw, old, 0.0f, BG_FADE);
        tw->callback([old] { old->queue_free(); });
    }
    Control* pic = nullptr;
    if (MetaUI::Tex t = picture(bg_path(bg))) {
        auto r = MetaUI::img(t, {0, 0}, engine::StretchMode::KeepAspectCovered);
        pic = MetaUI::put(_bg_layer, std::move(r));
    } else {
        // The name is captured as a std::string copy because the lambda is called on later draws,
        // when the view passed as bg may no longer be valid.
        pic = MetaUI::put(_bg_layer, DrawBox::make([name = _bg](Control& c, engine::Canvas& ci) { draw_room(c, ci, name); }));
    }
    pic->set_full_rect();
    // The picture starts invisible and slightly darkened to 82 percent. The tween below changes
    // alpha alone, so the darkening stays.
    pic->set_modulate({0.82f, 0.82f, 0.82f, 0.0f});
    auto tw = MetaUI::tween(pic);
    engine::ui_tween::alpha(*tw, pic, 1.0f, BG_FADE);
}

// ---------------------------------------------------------------------------------------------
// Figures

float Intro::stage_fig_h() const {
    const F2 s = _stage->size();
    return s.y * (s.y > 0 && s.x / s.y <= 4.0f / 3.0f ? 0.84f : 0.96f);
}

void Intro::place_figure(Control* box, std::string_view slot, float dx, float dy) const {
    const F2 s = _stage->size();
    const float h = stage_fig_h(), w = h * 2.0f / 3.0f;
    box->set_size({w, h});
    // The pivot is the middle of the bottom edge, so the speaker's scale in tint_figures grows the
    // figure upwards and evenly to both sides while its base stays put.
    box->set_pivot({w / 2, h});
    box->set_position({s.x * slot_x(slot) - w / 2 + dx, s.y * 1.07f - h + dy});
}

std::unique_ptr<Control> Intro::figure_box(const std::string& id) {
    auto c = std::make_unique<Control>("Fig_" + id);
    c->mouse_filter = engine::MouseFilter::Ignore;
    return c;
}

void Intro::figure_mood(Figure& f, const std::string& id) {
    Control* layer = nullptr;
    if (MetaUI::Tex t = picture(ch_path(id, f.mood))) {
        layer = MetaUI::put(f.box, MetaUI::img(t, {0, 0}, engine::StretchMode::KeepAspectCentered));
    } else {
        layer = MetaUI::put(f.box, DrawBox::make([id](Control& c, engine::Canvas& ci) {
            draw_person(ci, {{0, 0}, c.size()}, id);
        }));
    }
    layer->set_full_rect();
    // The first layer of a new figure appears at full alpha, since set_chars already fades in the
    // whole box. Fading here as well would multiply the two.
    if (f.box->child_count() <= 1) return;
    layer->set_modulate({1, 1, 1, 0});
    auto tw = MetaUI::tween(layer);
    engine::ui_tween::alpha(*tw, layer, 1.0f, FIG_MOOD);
    // Stops one short of the end, because the last child is the layer just added and must not be
    // faded out.
    for (size_t i = 0; i + 1 < f.box->child_count(); ++i) {
        auto* old = dynamic_cast<Control*>(f.box->child(i));
        if (!old || old->is_queued_for_deletion()) continue;
        auto to = MetaUI::tween(old);
        engine::ui_tween::alpha(*to, old, 0.0f, FIG_MOOD);
        to->callback([old] { old->queue_free(); });
    }
}

// Brings the stage into line with the list, matching figures by id: missing ones fade out, new
// ones enter, and those that stay slide or change mood only where the list differs. Calling it
// again with the same list moves nobody and just refreshes the tint.
void Intro::set_chars(const std::vector<SceneFigure>& list, std::string_view speaker) {
    _speaker = std::string(speaker);
    // Figures the list no longer names leave.
    for (auto it = _figs.begin(); it != _figs.end();) {
        const bool named = std::any_of(list.begin(), list.end(), [&](const SceneFigure& f) { return f.id == it->first; });
        if (named) {
            ++it;
            continue;
        }
        // The pointer is copied out because the map entry is erased below while the box lives on
        // until its fade ends. If the same id returns during that fade, it is no longer in _figs
        // and gets a fresh box.
        Control* box = it->second.box;
        auto tw = MetaUI::tween(box);
        engine::ui_tween::alpha(*tw, box, 0.0f, FIG_OUT);
        tw->callback([box] { box->queue_free(); });
        it = _figs.erase(it);
    }
    int added = 0;
    for (const SceneFigure& sf : list) {
        const std::string id(sf.id);
        auto it = _figs.find(id);
        if (it == _figs.end()) {
            Figure f;
            f.slot = std::string(sf.slot);
            f.mood = std::string(sf.mood);
            f.box = MetaUI::put(_stage, figure_box(id));
            // Places the figure at its final spot first, so that home and the size can be read
            // back. It is then moved aside and made transparent for the entrance.
            place_figure(f.box, f.slot, 0, 0);
            const F2 home = f.box->position();
            const float w = f.box->size().x, h = f.box->size().y;
            // Side figures come in from the outside, starting 12 percent of their width away from
            // the centre; a middle one rises from 3 percent of its height lower. For a box of 691
            // by 1037 that is about 83 and 31 pixels.
            const float dx = sf.slot == "left" ? -0.12f * w : sf.slot == "right" ? 0.12f * w : 0.0f;
            const float dy = sf.slot == "center" ? 0.03f * h : 0.0f;
            f.box->set_position(home + F2(dx, dy));
            f.box->set_modulate({1, 1, 1, 0});
            figure_mood(f, id);
            auto tw = MetaUI::tween(f.box);
            // Staggers the entrances: the first new figure waits 0.08, the second 0.19, the third
            // 0.30. Figures already on stage do not advance the counter. After the wait, position
            // runs in parallel with alpha.
            tw->interval(0.08 + 0.11 * added++);
            engine::ui_tween::alpha(*tw, f.box, 1.0f, FIG_IN);
            tw->parallel();
            engine::ui_tween::position(*tw, f.box, home, FIG_IN);
            // Stores a copy of f made after its slot, mood and box are set, so the next call
            // compares against the right values. The box pointer in the copy refers to the same
            // control.
            _figs.emplace(id, f);
            continue;
        }
        Figure& f = it->second;
        if (f.slot != sf.slot) {
            f.slot = std::string(sf.slot);
            // The target is found by placing the box in the new slot, reading its position and
            // putting it back before anything is drawn. The slide starts from wherever the box is
            // now, even if that is not its old slot.
            const F2 from = f.box->position();
            place_figure(f.box, f.slot, 0, 0);
            const F2 to = f.box->position();
            f.box->set_position(from);
            auto tw = MetaUI::tween(f.box);
            engine::ui_tween::position(*tw, f.box, to, FIG_SLIDE);
        }
        if (f.mood != sf.mood) {
            f.mood = std::string(sf.mood);
            figure_mood(f, id);
        }
    }
    // Comes after all additions and removals, since the tint depends on how many figures remain
    // and on the speaker being in the map.
    tint_figures();
}

// Brightens and slightly enlarges the speaker and dims the others. A lone figure who is not
// speaking keeps neutral colours, so a scene with a single silent person does not look switched
// off.
void Intro::tint_figures() {
    const bool many = _figs.size() > 1;
    for (auto& [id, f] : _figs) {
        const bool speaking = id == _speaker;
        const V4 tint = speaking ? V4(1.04f, 1.04f, 1.04f, 1.0f) : many ? DIM : V4(1.0f);
        const float sc = speaking ? 1.025f : 1.0f;
        // Tint through self_modulate so the fade-in tweens on modulate's alpha stay apart.
        const V4 from = f.box->self_modulate();
        Control* box = f.box;
        auto tw = MetaUI::tween(box);
        // Blends from the current tint rather than a fixed one, so a change of speaker halfway
        // through a blend does not jump. From 1.0 to 0.56, k at 0.5 gives 0.78.
        tw->tween_value([box, from, tint](double k) { box->set_self_modulate(from + (tint - from) * static_cast<float>(k)); },
                        0.0, 1.0, FIG_TINT);
        tw->parallel();
        engine::ui_tween::scale(*tw, box, {sc, sc}, FIG_TINT);
        // The last child is drawn on top, so the speaker overlaps neighbours. The loop walks
        // _figs, not the stage's children, so reordering them here does not disturb it.
        if (speaking) _stage->move_child(box, _stage->child_count() - 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Interface layer

namespace {

// A button whose text is followed by an icon (the engine's button puts its icon first).
engine::Button* text_icon_button(Control* parent, const std::string& text, const std::string& icon, bool mirror,
                                 MetaUI::Font f, float size, V4 col, float h, std::shared_ptr<engine::StyleBox> normal,
                                 std::shared_ptr<engine::StyleBox> hover, Label** label_out) {
    // The button's own text stays empty because the label and icon sit in a row inside it.
    // style_next reaches them by position, as button, margin, row, then label at 0 and icon at 1,
    // so that nesting and order must change in both places together.
    auto b = MetaUI::button("", normal, hover, f, size, col);
    b->focus_mode = engine::FocusMode::None;
    b->set_meta("no_click", true);
    auto row = MetaUI::hbox(8);
    row->alignment = engine::BoxAlign::Center;
    Label* l = MetaUI::put(row.get(), MetaUI::lbl(text, size, col, f));
    auto ic = MetaUI::img(MetaUI::icon(icon, col, 32, false, 1.9f, mirror), {16, 16});
    MetaUI::put(row.get(), std::move(ic));
    auto m = MetaUI::margin(std::move(row), 16, 0, 16, 0);
    // The margin covers the whole button; ignoring the mouse lets presses reach the button
    // underneath.
    m->mouse_filter = engine::MouseFilter::Ignore;
    Control* mc = MetaUI::put(b.get(), std::move(m));
    mc->set_full_rect();
    // The width is taken from the row by hand, for the text given now. Whoever changes the label
    // later must set it again, as style_next does.
    b->set_custom_minimum_size({mc->get_combined_minimum_size().x, h});
    if (label_out) *label_out = l;
    return MetaUI::put(parent, std::move(b));
}

}  // namespace

// Builds the interface for the current language and can be called again to rebuild it. Most labels
// are created empty; labels() fills in the scene's text, so it has to follow. The language flag is
// captured by value in the drawing lambdas, so a switch of language needs a rebuild rather than a
// redraw.
void Intro::build_ui() {
    _ui_built = true;
    for (size_t i = 0; i < _ui->child_count(); ++i) _ui->child(i)->queue_free();
    // The cards belong to the tree just queued for deletion, so their pointers are dropped here
    // before anything can use them.
    _cards.clear();
    I18n* i18 = i18n();
    const bool e = en();
    // English takes its weights from raj, other languages from font. Without the i18n service the
    // result is null.
    auto font = [i18, e](int w) -> MetaUI::Font {
        if (!i18) return nullptr;
        return MetaUI::font(e ? i18->raj(w) : i18->font(w));
    };
    const bool touch = MetaUI::is_touch();
    _ui->set_layout_direction(e ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    auto* holder = plain(_ui, "UiHolder");
    holder->set_full_rect();

    // Top bar.
    auto* bar = MetaUI::put(holder, DrawBox::make([e](Control& c, engine::Canvas& ci) {
        const F2 s = c.size();
        const F2 pts[4] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
        const V4 cols[4] = {MetaUI::hex("#050a0cf0"), MetaUI::hex("#050a0cf0"), MetaUI::hex("#050a0c80"),
                            MetaUI::hex("#050a0c80")};
        MetaUI::fan(ci, pts, cols);
        ci.draw_rect({{0, s.y - 1}, {s.x, 1}}, MetaUI::hex("#ffffff1f"));
        // A teal accent of 240 pixels at the side where reading starts: x 0 in English, and x 1040
        // on a bar 1280 wide otherwise.
        ci.draw_rect({{e ? 0.0f : s.x - 240.0f, s.y - 1}, {240, 1}}, MetaUI::TEAL);
    }));
    bar->mouse_filter = engine::MouseFilter::Stop;  // presses on the bar never advance
    bar->set_anchors(0, 0, 1, 0);
    set_offsets(bar, 0, 0, 0, TOP_H);
    auto row = MetaUI::hbox(24);
    auto* rowp = row.get();
    {
        auto col = MetaUI::vbox(2);
        col->set_custom_minimum_size({210, 0});
        col->alignment = engine::BoxAlign::Center;
        auto* k = MetaUI::put(col.get(), MetaUI::lbl(ui("kicker"), 12, MetaUI::TEAL, font(700)));
        k->set_uppercase(e);
        _title = MetaUI::put(col.get(), MetaUI::lbl("", 19, MetaUI::INK, font(800)));
        rowp->add_child(std::move(col));
        auto pipbox = MetaUI::hbox(6);
        pipbox->alignment = engine::BoxAlign::Center;
        // The pips take all spare width, which pushes the clock and the skip button to the far end
        // of the bar.
        pipbox->size_flags_h = engine::SIZE_EXPAND_FILL;
        pipbox->size_flags_v = engine::SIZE_SHRINK_CENTER;
        pipbox->mouse_filter = engine::MouseFilter::Pass;
        _pips = MetaUI::put(rowp, std::move(pipbox));
        auto clock = MetaUI::vbox(0);
        clock->alignment = engine::BoxAlign::Center;
        MetaUI::put(clock.get(), MetaUI::lbl(ui("clock"), 12, MetaUI::MUTED, font(600)));
        _time = MetaUI::put(clock.get(), MetaUI::lbl("", 21, MetaUI::INK, font(700)));
        rowp->add_child(std::move(clock));
        auto n = MetaUI::box(MetaUI::hex("#ffffff0d"), MetaUI::hex("#ffffff33"), 1, {0, 0, 0, 0});
        auto h = MetaUI::box(MetaUI::hex("#ffffff1f"), MetaUI::hex("#ffffff66"), 1, {0, 0, 0, 0});
        auto skip_holder = MetaUI::vbox(0);
        skip_holder->alignment = engine::BoxAlign::Center;
        _skip = text_icon_button(skip_holder.get(), ui("skip"), "skip", !e, font(700), 13, MetaUI::INK2,
                                 touch ? 42.0f : 36.0f, n, h, nullptr);
        _skip->pressed.connect(*this, [this] {
            // A press that arrives while the intro is already closing plays no sound and does not
            // call finish() again.
            if (closing) return;
            if (Sfx* s = sfx()) s->play("ui_toggle_off", 0.4);
            finish();
        });
        rowp->add_child(std::move(skip_holder));
    }
    auto bar_m = MetaUI::margin(std::move(row), 26, 0, 26, 0);
    bar_m->mouse_filter = engine::MouseFilter::Ignore;
    MetaUI::put(static_cast<Control*>(bar), std::move(bar_m))->set_full_rect();

    // Dialogue box: a holder with the panel, the purpose tab and the frame decoration.
    _box = plain(holder, "DialogBox");
    auto panel = MetaUI::panel(MetaUI::box(MetaUI::hex("#081114ed"), MetaUI::alpha(MetaUI::TEAL, 0.28f), 1,
                                           {0, 0, 0, 0}, {24, 18, 24, 14}));
    panel->mouse_filter = engine::MouseFilter::Ignore;
    auto col = MetaUI::vbox(10);
    {
        auto speaker = MetaUI::hbox(12);
        // The thumbnail reads _face_who and _face_mood on each draw, so set_face just stores them
        // and asks for a redraw.
        _face = MetaUI::put(speaker.get(), DrawBox::make(
                                               [this](Control& c, engine::Canvas& ci) {
                                                   const F2 s = c.size();
                                                   MetaUI::Tex t = _face_mood.empty() ? nullptr
                                                                                      : MetaUI::tex(ch_path(_face_who, _face_mood));
                                                   if (t) {
                                                       const float W = static_cast<float>(t->width()),
                                                                   H = static_cast<float>(t->height());
                                                       // Cuts a square around the head from the full figure
                                                       // picture, as a share of its size so any resolution
                                                       // works. A 960 by 1440 picture gives a side of 200
                                                       // with its corner at about (395, 74), which is then
                                                       // scaled into the 50 pixel frame.
                                                       const float side = W / 4.8f;
                                                       ci.draw_texture_rect_region(
                                                           t, {{0, 0}, s}, {{(W - side) * 0.52f, (H - side) * 0.06f}, {side, side}});
                                                   } else if (!_face_who.empty()) {
                                                       ci.draw_rect({{0, 0}, s}, MetaUI::hex("#0d1a1e"));
                                                       ci.push_clip({{0, 0}, s});
                                                       draw_person(ci, {{-s.x * 0.6f, s.y * 0.05f}, {s.x * 2.2f, s.y * 3.3f}}, _face_who);
                                                       ci.pop_clip();
                                                   }
                                                   // The outline is 1.5 wide and inset by half of that,
                                                   // so the whole stroke falls inside the frame.
                                                   ci.draw_rect({{0.75f, 0.75f}, s - F2(1.5f)}, MetaUI::TEAL, false, 1.5f);
                                               },
                                               false, {50, 50}));
        _face->size_flags_v = engine::SIZE_SHRINK_CENTER;
        auto who = MetaUI::vbox(2);
        who->alignment = engine::BoxAlign::Center;
        _name = MetaUI::put(who.get(), MetaUI::lbl("", 20, MetaUI::INK, font(800)));
        _role = MetaUI::put(who.get(), MetaUI::lbl("", 13, MetaUI::TEAL, font(600)));
        speaker->add_child(std::move(who));
        col->add_child(std::move(speaker));

        const float ts = e ? 20.0f : 21.0f;
        _line = MetaUI::wrap(MetaUI::put(col.get(), MetaUI::lbl("", ts, MetaUI::INK, font(500))));
        _line->set_vertical_alignment(engine::VAlign::Top);
        // Reserves 3.6 times the font size, 72 pixels in English, so an empty or short line does
        // not shrink the box. The small minimum width leaves the wrapping to the width of the box.
        _line->set_custom_minimum_size({10, ts * 3.6f});
        if (!e) _line->add_constant_override("line_spacing", 4);

        auto grid = MetaUI::hbox(14);
        grid->mouse_filter = engine::MouseFilter::Pass;
        _grid = MetaUI::put(col.get(), std::move(grid));

        MetaUI::put(col.get(), DrawBox::make([](Control& c, engine::Canvas& ci) {
            ci.draw_rect({{0, 0}, {c.size().x, 1}}, MetaUI::hex("#ffffff17"));
        }, false, {0, 1}));
        auto foot = MetaUI::hbox(16);
        _hint = MetaUI::wrap(MetaUI::put(foot.get(), MetaUI::lbl("", 13, MetaUI::MUTED, font(500))));
        // The hint takes the spare width and so keeps the next button at the end of the foot.
        _hint->size_flags_h = engine::SIZE_EXPAND_FILL;
        // The Persian key hint starts with Latin key names: keep its paragraph right to left.
        _hint->set_text_direction(e ? engine::LabelDirection::LTR : engine::LabelDirection::RTL);
        auto nb = MetaUI::box(V4(0.0f), MetaUI::TEAL, 1, {0, 0, 0, 0});
        auto nh = MetaUI::box(MetaUI::alpha(MetaUI::TEAL, 0.14f), MetaUI::TEAL, 1, {0, 0, 0, 0});
        Label* nl = nullptr;
        _next = text_icon_button(foot.get(), ui("next"), e ? "next" : "chev", false, font(800), 15, MetaUI::TEAL,
                                 touch ? 48.0f : 40.0f, nb, nh, &nl);
        _next->pressed.connect(*this, [this] { advance(); });
        col->add_child(std::move(foot));
    }
    panel->add_child(std::move(col));
    // The panel must be the first child of _box, because the layout below takes the box's height
    // from child 0. The tab and the frame follow it so that they draw above the panel.
    auto* pp = MetaUI::put(_box, std::move(panel));
    pp->set_full_rect();
    // Purpose tab over the reading-start corner.
    auto tab = MetaUI::panel(MetaUI::box(MetaUI::TEAL, V4(0.0f), 0, {0, 0, 0, 0}, {10, 3, 12, 3}));
    tab->mouse_filter = engine::MouseFilter::Ignore;
    auto tab_row = MetaUI::hbox(7);
    MetaUI::put(tab_row.get(), DrawBox::make([](Control& c, engine::Canvas& ci) {
        const F2 m = c.size() / 2.0f;
        const F2 d[4] = {m + F2(0, -4), m + F2(4, 0), m + F2(0, 4), m + F2(-4, 0)};
        const V4 k[4] = {MetaUI::ON_TEAL, MetaUI::ON_TEAL, MetaUI::ON_TEAL, MetaUI::ON_TEAL};
        MetaUI::fan(ci, d, k);
    }, false, {8, 8}))->size_flags_v = engine::SIZE_SHRINK_CENTER;
    _purpose = MetaUI::put(tab_row.get(), MetaUI::lbl("", 13, MetaUI::ON_TEAL, font(800)));
    tab->add_child(std::move(tab_row));
    auto* tp = MetaUI::put(_box, std::move(tab));
    auto deco = DrawBox::make([e](Control& c, engine::Canvas& ci) {
        const F2 s = c.size();
        MetaUI::brackets(ci, {{0, 0}, s}, MetaUI::TEAL, 12, 2, {true, true, true, true});
        ci.draw_rect({{e ? s.x - 120.0f : 0.0f, -1}, {120, 2}}, MetaUI::TEAL);
    });
    MetaUI::put(_box, std::move(deco))->set_full_rect();
    // Centres the box and keeps its bottom edge fixed, so a taller panel grows upwards. On a 1280
    // by 720 root with a panel 260 high the box is 1000 wide at (140, 438). The tab stands on the
    // top edge, outside the box, at the reading-start side. _box_pos is kept as the resting place
    // for box_enter.
    auto layout = [this, tp, e] {
        const float w = std::min(BOX_MAX_W, _root->size().x - 2 * BOX_SIDE);
        _box->set_size({w, _box->child(0) ? dynamic_cast<Control*>(_box->child(0))->get_combined_minimum_size().y : 0});
        _box_pos = {(_root->size().x - w) / 2, _root->size().y - BOX_BOTTOM - _box->size().y};
        _box->set_position(_box_pos);
        const F2 ts = tp->get_combined_minimum_size();
        tp->set_rect({{e ? 0.0f : w - ts.x, -ts.y}, ts});
    };
    // The panel's height and the tab's width depend on text that labels() sets later, so both
    // signals lead back to layout. It holds tp as a raw pointer; tp is a child of _box and goes
    // with it on a rebuild.
    pp->minimum_size_changed.connect(*_box, layout);
    tp->minimum_size_changed.connect(*_box, layout);
    // One direct call gives _box_pos a value, which box_enter needs before it can animate.
    layout();
}

// Fades the box in while it rises 16 pixels to _box_pos. Does nothing while there is no box.
void Intro::box_enter() {
    if (!_box) return;
    _box->set_modulate({1, 1, 1, 0});
    _box->set_position(_box_pos + F2(0, 16));
    auto tw = MetaUI::tween(_box);
    engine::ui_tween::alpha(*tw, _box, 1.0f, BOX_IN);
    tw->parallel();
    engine::ui_tween::position(*tw, _box, _box_pos, BOX_IN);
}

void Intro::set_face(std::string_view who, std::string_view mood) {
    _face_who = std::string(who);
    // A missing picture keeps the thumbnail that was there.
    if (!mood.empty() && (MetaUI::tex(ch_path(who, mood)) || _face_mood.empty())) _face_mood = std::string(mood);
    // The drawing lambda picks up the stored fields, so a redraw is enough and no control has to
    // be rebuilt.
    if (_face) _face->queue_redraw();
}

// Refreshes the next button for the current scene: solid teal with dark-on-teal text on the final
// scene, a teal outline otherwise. Besides the look it updates the text, the width, the disabled
// flag and the alpha, so call it after any state that those depend on has changed.
void Intro::style_next() {
    if (!_next) return;
    const bool last = scene().final;
    const V4 col = last ? MetaUI::ON_TEAL : MetaUI::TEAL;
    auto nb = last ? MetaUI::box(MetaUI::TEAL, MetaUI::TEAL, 1) : MetaUI::box(V4(0.0f), MetaUI::TEAL, 1);
    auto nh = last ? MetaUI::box(MetaUI::TEAL_L, MetaUI::TEAL_L, 1) : MetaUI::box(MetaUI::alpha(MetaUI::TEAL, 0.14f), MetaUI::TEAL, 1);
    // Disabled shares the normal box, so being disabled does not show in the frame; the difference
    // comes from the alpha that next_alpha() returns.
    for (const char* st : {"normal", "disabled"}) _next->add_stylebox_override(st, nb);
    for (const char* st : {"hover", "pressed", "hover_pressed"}) _next->add_stylebox_override(st, nh);
    // The text and icon live in the button's row.
    if (auto* m = _next->child_count() ? _next->child(0) : nullptr)
        if (auto* r = m->child_count() ? m->child(0) : nullptr) {
            if (auto* l = dynamic_cast<Label*>(r->child(0))) {
                l->set_text(next_text());
                l->add_color_override("font_color", col);
            }
            if (auto* ic = dynamic_cast<engine::TextureRect*>(r->child(1)))
                ic->set_texture(MetaUI::icon(en() ? "next" : "chev", col, 32, false, 1.9f));
            // The new text may be wider or narrower, so the width is measured again after
            // set_text. The height chosen in build_ui for touch or mouse is kept.
            _next->set_custom_minimum_size({dynamic_cast<Control*>(m)->get_combined_minimum_size().x,
                                            _next->custom_minimum_size().y});
        }
    _next->set_disabled(!next_enabled());
    // Replaces alpha alone and leaves the button's colour factors as they are.
    V4 mod = _next->modulate();
    mod.a = next_alpha();
    _next->set_modulate(mod);
}

// Brings the whole interface up to date with the scene and the choice state, except the spoken
// line, which is not touched here. Null checks let it run when parts have not been built.
void Intro::labels() {
    const IntroScene& s = scene();
    // While a reaction plays, the speaker shown is the one reacting, not the scene's own. Both
    // flags are tested because the reaction is read through chosen.
    const std::string_view who = reacting && chosen ? chosen->react.who : s.speaker;
    if (_title) _title->set_text(tr(s.title));
    if (_time)
        if (const I18n* i = i18n()) _time->set_text(i->num(s.time));
    if (_purpose) _purpose->set_text(tr(s.purpose));
    // A speaker without an entry in the character data leaves the previous name and role on
    // display.
    if (const IntroChar* c = MetaData::intro_char(who)) {
        if (_name) _name->set_text(tr(c->name));
        if (_role) _role->set_text(tr(c->role));
    }
    const std::string_view mood = mood_of(who);
    if (!mood.empty()) set_face(who, mood);
    style_next();
    if (_hint) _hint->set_text(hint_text());
    pips();
    draw_choices();
    // draw_choices has just made new cards at their default alpha, so this must follow it to hide
    // or show them. Passing false sets the alpha directly instead of playing the entrance again on
    // every refresh.
    reveal_cards(false);
}

// Rebuilds the row of step marks and the counter after them. With index 2, pips 0 and 1 are
// half-bright teal, pip 2 is full teal and 52 wide, the rest are faint white, and the counter
// starts with 3 because index counts from zero.
void Intro::pips() {
    if (!_pips) return;
    for (size_t i = 0; i < _pips->child_count(); ++i) _pips->child(i)->queue_free();
    const I18n* i18 = i18n();
    auto num = [i18](long long n) { return i18 ? i18->num(n) : std::to_string(n); };
    const int n = static_cast<int>(MetaData::IN_SCENES.size());
    for (int k = 0; k < n; ++k) {
        const V4 c = k == index ? MetaUI::TEAL : k < index ? MetaUI::alpha(MetaUI::TEAL, 0.55f) : MetaUI::hex("#ffffff2e");
        auto p = DrawBox::make([c](Control& b, engine::Canvas& ci) { ci.draw_rect({{0, 0}, b.size()}, c); }, false,
                               {k == index ? 52.0f : 34.0f, 4.0f});
        p->size_flags_v = engine::SIZE_SHRINK_CENTER;
        p->mouse_filter = engine::MouseFilter::Pass;
        p->tooltip_text = ui("step") + " " + num(k + 1);
        _pips->add_child(std::move(p));
    }
    // The counter is a child of _pips too, so the loop above frees the old one and _count is
    // pointed at the new one here.
    _count = MetaUI::put(_pips, MetaUI::lbl(num(index + 1) + " / " + num(n), 12, MetaUI::MUTED, nullptr));
    // Fixed to left-to-right so that a right-to-left interface does not swap the step and the
    // total.
    _count->set_text_direction(engine::LabelDirection::LTR);
}

// ---------------------------------------------------------------------------------------------
// Choice cards

std::unique_ptr<Control> Intro::card(size_t i, const IntroChoice& c) {
    I18n* i18 = i18n();
    const bool e = en();
    auto font = [i18, e](int w) -> MetaUI::Font {
        if (!i18) return nullptr;
        return MetaUI::font(e ? i18->raj(w) : i18->font(w));
    };
    const V4 tc = tone(c.tone);
    // Compares addresses, not contents, so c must be the element inside the scene's own choices.
    // Passing a copy would make the picked card look like a passed-over one.
    const bool picked = chosen == &c;
    const bool other = chosen && !picked;
    auto b = MetaUI::button("", MetaUI::empty(), MetaUI::empty());
    b->focus_mode = engine::FocusMode::None;
    b->set_meta("no_click", true);
    b->size_flags_h = engine::SIZE_EXPAND_FILL;
    b->set_custom_minimum_size({10, MetaUI::is_touch() ? 129.0f : 125.0f});
    engine::Button* bp = b.get();
    bp->draw_fn = [bp, tc, picked](Control& ctl, engine::Canvas& ci) {
        const F2 s = ctl.size();
        // A picked card is disabled further down and so no longer reports hover; testing picked
        // first keeps it lit. A lit card gets a glow 4 pixels out on every side, the others a drop
        // shadow shifted by (2, 4).
        const bool hot = picked || bp->draw_state() == "hover" || bp->draw_state() == "pressed" ||
                         bp->draw_state() == "hover_pressed";
        if (hot)
            ci.draw_rect({{-4, -4}, s + F2(8)}, MetaUI::alpha(tc, 0.4f * 0.35f));
        else
            ci.draw_rect({{2, 4}, s}, MetaUI::hex("#00000059"));
        const F2 pts[4] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
        const V4 cols[4] = {MetaUI::hex("#132126f2"), MetaUI::hex("#132126f2"), MetaUI::hex("#0a1316f2"),
                            MetaUI::hex("#0a1316f2")};
        MetaUI::fan(ci, pts, cols);
        const F2 g[3] = {{0, 0}, {s.x * 0.6f, 0}, {0, s.y * 0.8f}};
        // The tone colour sits at the top left corner and fades to nothing at the other two
        // points, which gives a soft corner light.
        const V4 gc[3] = {MetaUI::alpha(tc, 0.16f), MetaUI::alpha(tc, 0.0f), MetaUI::alpha(tc, 0.0f)};
        MetaUI::fan(ci, g, gc);
        ci.push_clip({{0, 0}, s});
        // Diagonal hatching at 45 degrees, 9 pixels apart. It starts one card height to the left
        // so the lower left corner is covered too: a card of 300 by 125 gets 48 lines from x -125.
        // The first and last lines run past the sides, hence the clip.
        for (float x = -s.y; x < s.x; x += 9.0f) ci.draw_line({x, s.y}, {x + s.y, 0}, MetaUI::hex("#ffffff08"));
        ci.pop_clip();
        const V4 border = hot ? tc : MetaUI::hex("#ffffff26");
        ci.draw_rect({{0.5f, 0.5f}, s - F2(1)}, border, false, 1.0f);
        ci.draw_rect({{0, 0}, {s.x, 2}}, border);
    };
    auto content = MetaUI::vbox(6);
    {
        auto head = MetaUI::hbox(10);
        auto badge = DrawBox::make([tc, icon = MetaUI::icon(c.icon, tc, 40)](Control& ctl, engine::Canvas& ci) {
            const F2 s = ctl.size();
            const auto hex = MetaUI::hex_points(s / 2.0f, s.x, s.y);
            const V4 fill[6] = {MetaUI::alpha(tc, 0.14f), MetaUI::alpha(tc, 0.14f), MetaUI::alpha(tc, 0.14f),
                                MetaUI::alpha(tc, 0.14f), MetaUI::alpha(tc, 0.14f), MetaUI::alpha(tc, 0.14f)};
            MetaUI::fan(ci, hex, fill);
            MetaUI::pline(ci, hex, 1.5f, tc, true);
            if (icon) ci.draw_texture_rect(icon, {s / 2.0f - F2(10), {20, 20}});
        }, false, {38, 42});
        head->add_child(std::move(badge));
        // The order code counts from one with a leading zero, so the first card shows 01. It reads
        // as two digits for up to nine choices.
        const std::string no = "0" + std::to_string(i + 1);
        auto* code = MetaUI::put(head.get(), MetaUI::lbl(ui("order") + " " + (i18 ? i18->num(no) : no), 12, tc, font(800)));
        code->set_uppercase(e);
        code->size_flags_h = engine::SIZE_EXPAND_FILL;
        // The key cap shows the same number as the order code, without the zero, and is left out
        // on touch devices.
        if (!MetaUI::is_touch()) head->add_child(MenuItem::key(std::to_string(i + 1)));
        content->add_child(std::move(head));
        MetaUI::wrap(MetaUI::put(content.get(), MetaUI::lbl(tr(c.label), 16, MetaUI::INK, font(800))));
        MetaUI::wrap(MetaUI::put(content.get(), MetaUI::lbl(tr(c.desc), 12, MetaUI::MUTED, font(500))));
    }
    auto m = MetaUI::margin(std::move(content), 14, 12, 14, 12);
    m->mouse_filter = engine::MouseFilter::Ignore;
    MetaUI::put(bp, std::move(m))->set_full_rect();
    if (picked) {
        auto stamp = MetaUI::panel(MetaUI::box(MetaUI::hex("#0a1316cc"), tc, 2, {0, 0, 0, 0}, {8, 3, 8, 3}));
        stamp->mouse_filter = engine::MouseFilter::Ignore;
        auto srow = MetaUI::hbox(5);
        MetaUI::put(srow.get(), MetaUI::img(MetaUI::icon("check", tc, 28, false, 2.4f), {14, 14}));
        MetaUI::put(srow.get(), MetaUI::lbl(ui("issued"), 13, tc, font(900)));
        stamp->add_child(std::move(srow));
        auto* st = MetaUI::put(bp, std::move(stamp));
        const F2 ss = st->get_combined_minimum_size();
        // Anchors the stamp to the bottom corner at the reading end, right in English and left
        // otherwise. With a stamp of 80 by 24 in English the offsets are -90, -34, -10, -10, which
        // leaves a 10 pixel gap to both edges.
        st->set_anchors(e ? 1.0f : 0.0f, 1.0f, e ? 1.0f : 0.0f, 1.0f);
        set_offsets(st, e ? -ss.x - 10 : 10, -ss.y - 10, e ? -10 : ss.x + 10, -10);
        // The pivot is the stamp's centre, so the 4 degree tilt and the shrink from 1.6 to 1
        // happen in place, as if it were pressed onto the card.
        st->set_pivot(ss / 2.0f);
        st->set_rotation(-4.0f * 3.14159265f / 180.0f);
        st->set_scale({1.6f, 1.6f});
        auto tw = MetaUI::tween(st);
        engine::ui_tween::scale(*tw, st, {1, 1}, 0.3, engine::Ease::BackOut);
    }
    // After a choice every card is disabled, including the picked one, so the order cannot be
    // changed by another press.
    if (chosen) bp->set_disabled(true);
    // The alpha matches the 0.3 that reveal_cards sets for cards not chosen. That method writes
    // alpha alone, so the darker colours given here remain.
    if (other) bp->set_modulate({0.55f, 0.55f, 0.55f, 0.3f});
    const int k = static_cast<int>(i);
    bp->pressed.connect(*this, [this, k] { pick(k); });
    return b;
}

// Rebuilds the cards from the scene's choices. The grid is hidden when there are none or while a
// reaction plays; _cards is then empty and reveal_cards has nothing to do.
void Intro::draw_choices() {
    if (!_grid) return;
    for (size_t i = 0; i < _grid->child_count(); ++i) _grid->child(i)->queue_free();
    _cards.clear();
    const IntroScene& s = scene();
    const bool show = !s.choices.empty() && !reacting;
    _grid->set_visible(show);
    if (!show) return;
    for (size_t i = 0; i < s.choices.size(); ++i) {
        auto c = card(i, s.choices[i]);
        // The pointer is saved before ownership moves to the grid. The cast relies on card()
        // returning a button, and the order must equal that of the choices, since reveal_cards
        // uses one index for both.
        _cards.push_back(static_cast<engine::Button*>(c.get()));
        _grid->add_child(std::move(c));
    }
}

// Sets the cards' visibility by state, tested in this order: after a choice they show at once at
// their final alpha, while the line is still being typed they are invisible, and otherwise they
// appear at once or with an entrance if animate is true.
void Intro::reveal_cards(bool animate) {
    for (size_t i = 0; i < _cards.size(); ++i) {
        engine::Button* c = _cards[i];
        const float full = chosen && chosen != &scene().choices[i] ? 0.3f : 1.0f;
        V4 m = c->modulate();
        if (chosen) {
            m.a = full;
            c->set_modulate(m);
            continue;
        }
        if (!_type_done) {
            m.a = 0.0f;
            c->set_modulate(m);
            continue;
        }
        if (!animate) {
            m.a = full;
            c->set_modulate(m);
            continue;
        }
        m.a = 0.0f;
        c->set_modulate(m);
        auto tw = MetaUI::tween(c);
        // Cards follow one another by CARD_STEP: the third waits 0.18, then fades for 0.35 and is
        // complete at 0.53. No choice has been made on this path, so full is 1.
        tw->interval(CARD_STEP * static_cast<double>(i));
        engine::ui_tween::alpha(*tw, c, full, CARD_IN);
    }
}

}  // namespace zk
