/*
 * Builds the equipment screen from code and edits the player's loadout through it. draw() throws
 * away everything under the root control and builds a new sheet from the current tab, environment
 * and weapon choice, while _fill_options() and _refresh_status() rebuild only the option list and
 * the status row. An edit saves a history step, changes the loadout, plays a sound and ends in
 * _after_edit(), which brings list, status, undo button and preview up to date. _process() carries
 * out work put off to the next frame, and close() commits the loadout before the screen fades and
 * frees itself.
 */
#include "meta/armory.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/viewport.h"
#include "meta/armory_controls.h"
#include "meta/armory_preview.h"
#include "meta/armory_tools.h"
#include "meta/draw_box.h"
#include "meta/meta_ui.h"
#include "meta/touch_scroll.h"
#include "services/i18n.h"
#include "services/loadout.h"
#include "services/service_lookup.h"
#include "services/sfx.h"

namespace zk {

using engine::Control;
using V4 = glm::vec4;

namespace {

const std::string ART = "assets/ui/armory/";

MetaUI::Tex art(const std::string& name) { return MetaUI::tex(ART + name + ".webp"); }

// A picture of the armory's art at a fixed size (nothing drawn when the package lacks it).
std::unique_ptr<engine::TextureRect> pic(const std::string& name, float w, float h) {
    auto r = MetaUI::img(art(name), {w, h});
    r->set_custom_minimum_size({w, h});
    return r;
}

}  // namespace

Armory::Armory() : engine::CanvasLayer() {
    set_name("Armory");
    set_layer(LAYER);
}

Armory::~Armory() = default;

void Armory::preload_models() { ArmoryPreview::preload_models(); }

// Without a language service this is false, so the screen comes up in Persian and laid out from
// right to left.
bool Armory::en() const {
    const I18n* i = i18n();
    return i && i->is_en();
}
I18n* Armory::i18n() const { return find_service<I18n>(get_tree(), "I18n"); }
Loadout* Armory::loadout() const { return find_service<Loadout>(get_tree(), "Loadout"); }
std::string Armory::tr(const TextRow& r) const { return std::string(en() ? r.en : r.fa); }

void Armory::sound(const char* name, double vol, double pitch) {
    if (auto* s = find_service<Sfx>(get_tree(), "Sfx")) s->play(name, vol, pitch);
}

// Falls back to the first tab for an unknown key, so callers can use the reference without a
// check.
const ArmTab& Armory::_tab_def() const {
    const ArmTab* t = MetaData::arm_tab(tab);
    return t ? *t : MetaData::ARM_TABS[0];
}

// The order matters: the root control has to exist before the preview and the sheet, and the
// preview before draw(), which asks it for its box. The root is made transparent only after the
// sheet is built and then fades in over 0.35 s.
void Armory::_ready() {
    Loadout* l = loadout();
    // The history starts from the loadout as it stands on opening, or from an empty object when
    // there is no loadout service.
    _hist = std::make_unique<ArmoryHistory>(l ? l->data() : engine::Json::object());
    auto root = std::make_unique<Control>("ArmoryRoot");
    root->mouse_filter = engine::MouseFilter::Stop;
    if (I18n* i = i18n()) {
        root->set_theme(i->theme_ptr());
        i->lang_changed.connect(*this, [this](const std::string&) { relabel(); });
    }
    _root = MetaUI::put(this, std::move(root));
    MetaUI::fit(_root, "none");
    // _sheet is null until the first draw(), so a resize during set-up builds nothing early, and a
    // window change during the closing fade does not rebuild a screen about to be freed.
    _root->resized.connect(*this, [this] {
        // The layout kind (phone or desktop) and E follow the window.
        if (_sheet && !_closing) draw();
    });
    auto prev = std::make_unique<ArmoryPreview>(*this);
    // The plain pointer is taken before ownership moves to the layer. The preview is a child of
    // the layer and not of _root, so it outlives the rebuilds in draw(), which free all of _root's
    // children.
    _preview = prev.get();
    add_child(std::move(prev));
    preload_models();
    if (auto* v = &engine::Viewport::main()) v->add_unhandled_input(this, [this](engine::UiEvent& e) { _key(e); });
    // A loadout change from any source restyles the preview through this signal; the option list
    // and the status row are refreshed only by _after_edit() and the rebuilds.
    if (l) l->changed.connect(*this, [this] { if (_preview) _preview->restyle(); });
    draw();
    _root->set_modulate({1, 1, 1, 0});
    auto t = MetaUI::tween(_root);
    engine::ui_tween::alpha(*t, _root, 1.0f, 0.35, engine::Ease::CubicOut);
}

void Armory::_key(engine::UiEvent& e) {
    // Escape is left alone once another handler has taken it or the screen is already closing.
    // Marking it handled lets later handlers that check the flag skip the same key press.
    if (e.handled || _closing || !e.is_key(engine::KEY_ESCAPE)) return;
    e.handled = true;
    close();
}

void Armory::_process(double dt) {
    // Zero means idle. A positive value counts down and refreshes the status row once on reaching
    // zero; setting it again before then puts the refresh off, so a run of quick changes costs one
    // rebuild.
    if (color_timer > 0.0) {
        color_timer -= dt;
        if (color_timer <= 0.0) {
            color_timer = 0.0;
            _refresh_status();
        }
    }
    if (_refill) {
        // The flag is cleared before the fill, so a request raised during the fill holds for the
        // next frame. The fill also stores a scroll offset, which the block below applies in this
        // same frame.
        _refill = false;
        _fill_options();
    }
    // Applies the offset left by the last fill once and then drops it; kept any longer, it would
    // pull the list back each frame while the player scrolls.
    if (_restore_scroll && _scroll) {
        _scroll->set_scroll_vertical(*_restore_scroll);
        _restore_scroll.reset();
    }
}

void Armory::close() {
    // The save button, the close button and Escape all end here, and any of them can come again
    // during the 0.25 s fade. The guard keeps the commit, the sound and the final queue_free() to
    // one run.
    if (_closing) return;
    _closing = true;
    sound("ui_toggle_off", 0.4);
    // Every way of closing the screen commits, so leaving does not discard edits; undo or reset
    // has to come before it.
    if (Loadout* l = loadout()) l->commit();
    auto t = MetaUI::tween(_root);
    engine::ui_tween::alpha(*t, _root, 0.0f, 0.25, engine::Ease::CubicOut);
    t->callback([this] { queue_free(); });
}

// ---------------------------------------------------------------------------------------------
// Sheet

void Armory::_place(Control* c, float l, float t, float w, float h) {
    // Positions are percentages of the sheet written for left to right, and are mirrored for
    // Persian: the option column with l = 5.6 and w = 28.8 moves to 100 - 5.6 - 28.8 = 65.6, which
    // puts it on the right.
    if (_sheet->is_rtl()) l = 100.0f - l - w;
    // Percentages become anchor fractions, and with zero offsets the edges lie exactly on them, so
    // the control keeps its share of the sheet at any size.
    c->set_anchors(l / 100.0f, t / 100.0f, (l + w) / 100.0f, (t + h) / 100.0f);
    for (int s = 0; s < 4; ++s) c->set_offset(static_cast<engine::Side>(s), 0.0f);
}

// Does nothing before _ready() has made the root. Tab, environment, weapon choice and open groups
// live in members outside the sheet, so they survive the rebuild.
void Armory::draw() {
    if (!_root) return;
    for (size_t n = _root->child_count(); n-- > 0;) {
        engine::Node* c = _root->child(n);
        // queue_free() deletes later, so the old controls are hidden at once to keep them from
        // showing together with the new sheet. Deleting on the spot is no option: draw() is often
        // called from the press handler of a button inside the old sheet.
        if (auto* ctl = dynamic_cast<Control*>(c)) ctl->hide();
        c->queue_free();
    }
    // These pointers led into the old sheet. The refresh and fill methods test them for null, so
    // clearing them keeps those methods off controls that are waiting to be deleted.
    _sheet = nullptr;
    _scroll = nullptr;
    _list = nullptr;
    _status = nullptr;
    _undo_btn = nullptr;
    // An offset saved for the old list must not be applied to the list of another tab.
    _restore_scroll.reset();

    const glm::vec2 R = _root->size();
    // Either limit alone is enough: a wide window only 560 high gets the phone layout too. On a
    // phone the sheet fills the whole window, while on a desktop it keeps the frame picture's
    // proportions.
    _phone = R.y <= 560.0f || R.x <= 900.0f;
    float w = R.x, h = R.y;
    if (!_phone) {
        // Takes the tighter of the width and height limits. At 1280 x 720 these are 1254.4 and
        // about 1253.9, so the sheet becomes about 1253.9 x 705.7.
        w = std::min(0.98f * R.x, 0.98f * R.y * 1.777f);
        h = w * 941.0f / 1672.0f;
    }
    // _E is the unit that font sizes, icons and gaps are multiplied from. A desktop sheet 1253.9
    // wide gives about 12.8; a phone 800 wide gives 10.0, raised to the floor of 10.5 to keep the
    // text legible.
    _E = _phone ? std::clamp(0.0125f * w, 10.5f, 14.0f) : std::clamp(0.0102f * w, 10.0f, 15.0f);

    auto bg = std::make_unique<Control>("ArmoryFill");
    bg->mouse_filter = engine::MouseFilter::Ignore;
    bg->draw_fn = [](Control& c, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2({0, 0}, c.size()), MetaUI::hex("#030607"));
    };
    MetaUI::full(MetaUI::put(_root, std::move(bg)));
    MetaUI::full(MetaUI::put(_root, MetaUI::vignette(MetaUI::hex("#030607f2"), 0.3f)));

    auto sheet = std::make_unique<Control>("ArmorySheet");
    sheet->mouse_filter = engine::MouseFilter::Ignore;
    // Has to be set before anything is placed, because _place() asks the sheet for its direction
    // to decide on mirroring.
    sheet->set_layout_direction(en() ? engine::LayoutDirection::LTR : engine::LayoutDirection::RTL);
    _sheet = MetaUI::put(_root, std::move(sheet));
    _sheet->set_position({(R.x - w) * 0.5f, (R.y - h) * 0.5f});
    _sheet->set_size({w, h});
    auto frame = MetaUI::img(art("frame"), {0, 0}, engine::StretchMode::Scale);
    // The frame paints the faces of the mirrored regions, so it mirrors with them.
    frame->flip_h = !en();
    MetaUI::full(MetaUI::put(_sheet, std::move(frame)));

    _header();
    _options();
    if (_preview) {
        // The box is handed over as a plain pointer and the sheet takes ownership, so it is freed
        // with the sheet and a new one is needed at each draw(). Environment and subject are
        // applied again because the new box starts without them.
        Control* box = _preview->build_box();
        _sheet->add_child(std::unique_ptr<Control>(box));
        _place(box, 37.6f, 17.9f, 30.4f, 62.6f);
        _preview->apply_env();
        _preview->show_subject();
    }
    _tabs();
    _footer();
    // These three come last because they fill what the calls above create: the list from
    // _options(), the status row from _footer() and the undo button from _header().
    _fill_options();
    _refresh_status();
    _refresh_undo();
}

void Armory::_header() {
    I18n* i = i18n();
    const bool e = en();
    const float E = _E;
    // The gap is 1.6% of the row's own width, the row being 91.6% of the sheet: about 18 pixels on
    // a sheet 1253.9 wide.
    auto row = MetaUI::hbox(std::floor(0.916f * 0.016f * _sheet->size().x));
    row->mouse_filter = engine::MouseFilter::Ignore;
    auto* hdr = MetaUI::put(_sheet, std::move(row));
    _place(hdr, 4.2f, 2.2f, 91.6f, 11.6f);

    // Title block.
    auto title = MetaUI::hbox(8);
    const float eh = (_phone ? 3.2f : 4.4f) * E;
    title->add_child(pic("emblem", eh * 0.82f, eh));
    auto tcol = MetaUI::vbox(2);
    tcol->size_flags_v = engine::SIZE_SHRINK_CENTER;
    // Without a language service no font is chosen here and a null one is passed on; the same test
    // guards the other labels and buttons of this screen.
    auto f = i ? MetaUI::font(e ? i->raj(700, 2) : i->font(900)) : nullptr;
    const float ts = e ? 1.9f * E : (_phone ? 1.35f : 1.75f) * E;
    tcol->add_child(MetaUI::lbl(e ? "UNITS & EQUIPMENT" : "یگان‌ها و تجهیزات", std::round(ts), MetaUI::hex(INK), f));
    if (!_phone)
        tcol->add_child(MetaUI::lbl(e ? "Make your forces, weapons and vehicles your own"
                                      : "ظاهر نیروها، سلاح‌ها و خودروهایت را شخصی‌سازی کن",
                                    std::round(0.85f * E), MetaUI::MUTED, i ? MetaUI::font(i->font(400)) : nullptr));
    title->add_child(std::move(tcol));
    title->size_flags_v = engine::SIZE_SHRINK_CENTER;
    hdr->add_child(std::move(title));
    // This spacer and the one after the lighting block share the free width, which keeps the
    // lighting block between the title and the tools.
    hdr->add_child(MetaUI::spacer());

    // Lighting block.
    auto light = MetaUI::vbox(4);
    light->size_flags_v = engine::SIZE_SHRINK_CENTER;
    if (!_phone) {
        auto pill = MetaUI::hbox(6);
        pill->add_child(pic("th_desert", E, E));
        pill->add_child(MetaUI::lbl(e ? "Preview lighting" : "پیش‌نمایش محیط", std::round(0.82f * E), MetaUI::MUTED,
                                    i ? MetaUI::font(i->font(500)) : nullptr));
        auto p = MetaUI::panel(MetaUI::rounded(MetaUI::hex("#0b1a1ccc"), 12));
        p->add_child(MetaUI::margin(std::move(pill), 8, 2, 8, 2));
        p->size_flags_h = engine::SIZE_SHRINK_CENTER;
        light->add_child(std::move(p));
    }
    auto envs = MetaUI::hbox(4);
    const float pad = (_phone ? 0.45f : 0.65f) * E;
    for (const ArmEnv& ev : MetaData::ARM_ENVS) {
        // The highlight is settled while building. set_env() redraws the whole sheet, so no button
        // has to be restyled afterwards.
        const bool on = ev.id == env;
        auto n = MetaUI::box(on ? MetaUI::hex(ACC) : MetaUI::hex("#0c1c1f"), {0, 0, 0, 0}, 0, {6, 0, 6, 0},
                             {pad, 0, pad, 0});
        auto hv = MetaUI::box(on ? MetaUI::hex(ACC) : MetaUI::hex("#12292d"), MetaUI::hex(ACC), 1, {6, 0, 6, 0},
                              {pad, 0, pad, 0});
        auto b = MetaUI::button(tr(ev.n), n, hv, i ? MetaUI::font(e ? i->raj(700) : i->font(700)) : nullptr,
                                std::round(0.9f * E), on ? MetaUI::hex("#022622") : MetaUI::hex(INK));
        b->set_custom_minimum_size({0, (_phone ? 2.8f : 2.6f) * E});
        // The handler runs long after this loop, so it keeps its own copy of the id.
        const std::string id(ev.id);
        b->pressed.connect(*this, [this, id] { set_env(id); });
        if (!_phone) {
            b->set_icon(art(std::string(ev.i)));
            b->icon_max_width = 1.3f * E;
        }
        envs->add_child(std::move(b));
    }
    light->add_child(std::move(envs));
    hdr->add_child(std::move(light));
    hdr->add_child(MetaUI::spacer());

    // Tool block.
    auto tools = MetaUI::hbox(6);
    tools->size_flags_v = engine::SIZE_SHRINK_CENTER;
    // Captures the locals by reference, which holds only because it is called within this method;
    // the press handlers are connected outside it and capture this alone.
    auto tool = [&](const std::string& icon, const TextRow& t) {
        auto n = MetaUI::box(MetaUI::hex("#0c1c1f"), {0, 0, 0, 0}, 0, {6, 0, 6, 0}, {0.6f * E, 0, 0.6f * E, 0});
        auto hv = MetaUI::box(MetaUI::hex("#12292d"), MetaUI::hex(GOLD), 1, {6, 0, 6, 0}, {0.6f * E, 0, 0.6f * E, 0});
        auto b = MetaUI::button(tr(t), n, hv, i ? MetaUI::font(e ? i->raj(700) : i->font(700)) : nullptr,
                                std::round(0.92f * E), MetaUI::hex(INK));
        b->set_icon(art(icon));
        b->icon_max_width = 1.9f * E;
        b->set_custom_minimum_size({0, (_phone ? 3.0f : 2.7f) * E});
        return b;
    };
    auto reset = tool("nav_reset", {"بازنشانی", "Reset"});
    reset->set_name("ArmoryReset");
    reset->pressed.connect(*this, [this] { _reset(); });
    tools->add_child(std::move(reset));
    auto undo = tool("nav_back", {"برگشت", "Undo"});
    undo->set_name("ArmoryUndo");
    undo->pressed.connect(*this, [this] { _undo(); });
    // The tool row owns the button. _undo_btn only points to it, for _refresh_undo(), and is
    // cleared at the next draw().
    _undo_btn = MetaUI::put(tools.get(), std::move(undo));
    auto x = MetaUI::button("", MetaUI::empty(), MetaUI::rounded(MetaUI::hex("#ffffff14"), 4));
    x->set_name("ArmoryClose");
    x->set_icon(art("nav_close"));
    x->icon_max_width = 1.9f * E;
    x->set_custom_minimum_size({3.1f * E, 3.1f * E});
    x->tooltip_text = tr({"بستن", "Close"});
    x->set_meta("no_click", true);
    x->pressed.connect(*this, [this] { close(); });
    tools->add_child(std::move(x));
    hdr->add_child(std::move(tools));
}

void Armory::_tabs() {
    I18n* i = i18n();
    const bool e = en();
    const float E = _E;
    auto col = MetaUI::vbox(0.022f * _sheet->size().y);
    col->mouse_filter = engine::MouseFilter::Ignore;
    auto* c = MetaUI::put(_sheet, std::move(col));
    _place(c, 71.1f, 20.0f, 23.6f, 59.6f);
    for (const ArmTab& t : MetaData::ARM_TABS) {
        const bool on = t.k == tab;
        auto b = MetaUI::button("", MetaUI::box(MetaUI::hex("#071719"), on ? MetaUI::hex(ACC) : MetaUI::hex("#1d3438"),
                                                on ? 2.0f : 1.0f),
                                MetaUI::box(MetaUI::hex("#0b2225"), MetaUI::hex(ACC), on ? 2.0f : 1.0f));
        b->set_name(std::string("ArmoryTab_") + std::string(t.k));
        b->set_meta("no_click", true);
        b->size_flags_v = engine::SIZE_EXPAND_FILL;
        // The six tabs share the column's height, below the kit's touch height on a phone.
        b->set_custom_minimum_size({0, 0});
        // The card picture covers the button while keeping its proportions, so its overhang has to
        // be cut off at the button's edge.
        b->clip_contents = true;
        auto card = MetaUI::img(art("card_" + std::string(t.k)), {0, 0}, engine::StretchMode::KeepAspectCovered);
        card->set_modulate(on ? V4(1) : V4(0.7f, 0.75f, 0.76f, 1.0f));
        MetaUI::full(MetaUI::put(b.get(), std::move(card)));
        // Darkens the card under the icon and label, from about 94% opaque down to clear at three
        // quarters of the way. Children draw in the order they are added, so card, shade, bar and
        // label row must stay in this order.
        MetaUI::full(MetaUI::put(b.get(), MetaUI::vgrad({{0.0f, MetaUI::hex("#071719f0")},
                                                          {0.34f, MetaUI::hex("#071719b0")},
                                                          {0.62f, MetaUI::hex("#07171920")},
                                                          {0.75f, MetaUI::hex("#07171900")}},
                                                         true)));
        auto bar = std::make_unique<Control>("GoldBar");
        bar->mouse_filter = engine::MouseFilter::Ignore;
        // E is captured by value because drawing happens after this method has returned. The width
        // is read at draw time, when the column has given the button its size.
        bar->draw_fn = [E](Control& k, engine::Canvas& ci) {
            ci.draw_rect(engine::Rect2({0.3f * k.parent_size().x, 0}, {2.6f * E, 2}),
                         MetaUI::alpha(MetaUI::hex(GOLD), 0.8f));
        };
        MetaUI::full(MetaUI::put(b.get(), std::move(bar)));
        auto row = MetaUI::hbox(0.6f * E);
        // Fixed to left to right in both languages, here and on the margin around it, so the icon
        // stays left of the label over the dark end of the shade.
        row->set_layout_direction(engine::LayoutDirection::LTR);
        row->add_child(MetaUI::ico("a_" + std::string(t.k), on ? MetaUI::hex(ACC) : MetaUI::hex("#6f8e90"), 48,
                                   static_cast<int>(1.5f * E)));
        row->add_child(MetaUI::lbl(tr(t.n), std::round(1.08f * E), MetaUI::hex(INK),
                                   i ? MetaUI::font(e ? i->raj(700) : i->font(900)) : nullptr));
        row->set_alignment(engine::BoxAlign::Begin);
        auto m = MetaUI::margin(std::move(row), E, 0, E, 0);
        m->mouse_filter = engine::MouseFilter::Ignore;
        auto* mm = MetaUI::full(MetaUI::put(b.get(), std::move(m)));
        mm->set_layout_direction(engine::LayoutDirection::LTR);
        const std::string k(t.k);
        b->pressed.connect(*this, [this, k] { set_tab(k); });
        c->add_child(std::move(b));
    }
}

// Builds only the heading and an empty scroll area. The rows come from _fill_options(), so an edit
// can replace them without touching the rest of the sheet.
void Armory::_options() {
    I18n* i = i18n();
    const float E = _E;
    auto col = MetaUI::vbox(0.5f * E);
    col->mouse_filter = engine::MouseFilter::Ignore;
    auto* c = MetaUI::put(_sheet, std::move(col));
    _place(c, 5.6f, 20.0f, 28.8f, 59.6f);
    auto head = MetaUI::hbox(8);
    head->add_child(pic("nav_layers", 1.9f * E, 1.9f * E));
    const bool intel = tab == "intel";
    head->add_child(MetaUI::lbl(intel ? tr({"معرفی یگان‌ها", "Unit intel"}) : tr({"کارگاه مواد و ظاهر", "Materials & look"}),
                                std::round(1.12f * E), MetaUI::hex(INK), i ? MetaUI::font(i->font(900)) : nullptr));
    c->add_child(std::move(head));
    auto line = std::make_unique<Control>("HeadLine");
    line->set_custom_minimum_size({0, 1});
    line->draw_fn = [](Control& k, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2({0, 0}, {k.size().x, 1}), MetaUI::alpha(MetaUI::hex(ACC), 0.2f));
    };
    c->add_child(std::move(line));
    auto sc = std::make_unique<engine::ScrollContainer>();
    sc->set_modes(engine::ScrollMode::Disabled, engine::ScrollMode::NeverShow);
    sc->size_flags_v = engine::SIZE_EXPAND_FILL;
    sc->mouse_filter = engine::MouseFilter::Pass;
    _scroll = MetaUI::put(c, std::move(sc));
    TouchScroll::attach(_scroll);
    auto list = MetaUI::vbox(0.5f * E);
    list->size_flags_h = engine::SIZE_EXPAND_FILL;
    // Taken before the list moves into its margin container, after which the unique_ptr is empty.
    _list = list.get();
    _scroll->add_child(MetaUI::margin(std::move(list), 0.45f * E, 0.5f * E, 0.45f * E, 0.6f * E));
}

void Armory::_fill_options() {
    if (!_list) return;
    // Read before the old rows go, because the rebuilt list should stay where the player had
    // scrolled to.
    const float keep = _scroll ? _scroll->scroll_vertical() : 0.0f;
    // Old rows are hidden now and freed later, since a fill is often started by a press on one of
    // them.
    for (size_t n = _list->child_count(); n-- > 0;) {
        if (auto* ctl = dynamic_cast<Control*>(_list->child(n))) ctl->hide();
        _list->child(n)->queue_free();
    }
    if (tab == "intel") {
        _list->add_child(ArmoryControls::_intel(*this));
    } else {
        I18n* i = i18n();
        const ArmTab& t = _tab_def();
        for (size_t g = 0; g < t.groups.size(); ++g) {
            const ArmGroup& grp = t.groups[g];
            // The tab's key with the group's index behind it, so each tab remembers its own open
            // groups. The index is a position: reordering a tab's groups moves the open state to a
            // different group.
            const std::string key = std::string(t.k) + std::to_string(g);
            // The first group is open at all times and gets no header button, so its key does not
            // matter in open_g.
            const bool open = g == 0 || open_g.count(key);
            if (g > 0) {
                const std::string fa(grp.n.fa);
                // The icon follows words in the Persian name, whatever the language shown, so
                // rewording a group can change its icon. Armour and helmet words are tested first
                // and win over shield and body words.
                const char* icon = (fa.find("زره") != std::string::npos || fa.find("کلاه") != std::string::npos)
                                       ? "nav_helmet"
                                   : (fa.find("سپر") != std::string::npos || fa.find("بدنه") != std::string::npos)
                                       ? "nav_shield"
                                       : "nav_layers";
                auto n = MetaUI::box(MetaUI::hex("#0a1b1d"), MetaUI::hex("#1d3438"), 1, {0, 0, 0, 0}, {10, 0, 10, 0});
                auto hv = MetaUI::box(MetaUI::hex("#0e2427"), MetaUI::hex(ACC), 1, {0, 0, 0, 0}, {10, 0, 10, 0});
                auto b = MetaUI::button(tr(grp.n), n, hv, i ? MetaUI::font(i->font(800)) : nullptr,
                                        std::round(0.95f * _E), MetaUI::hex(INK));
                b->set_name("Group_" + key);
                b->set_meta("no_click", true);
                b->set_icon(art(icon));
                b->icon_max_width = 1.5f * _E;
                b->set_custom_minimum_size({0, 44});
                b->alignment = en() ? engine::TextAlign::Left : engine::TextAlign::Right;
                // The chevron is drawn (the fonts lack the glyphs): "⌄" closed, "⌃" open.
                const float cs = 1.1f * _E;
                auto chev = DrawBox::make([open, cs](Control& k, engine::Canvas& ci) {
                    const glm::vec2 c = k.size() * 0.5f;
                    // y grows downwards, so a positive h puts the middle point lowest and the
                    // chevron points down; a negative h for an open group flips it. With _E =
                    // 12.8, cs is about 14, w about 4.9 and h about 2.8.
                    const float w = cs * 0.35f, h = cs * 0.2f * (open ? -1.0f : 1.0f);
                    const std::array<glm::vec2, 3> pts{c + glm::vec2(-w, -h), c + glm::vec2(0, h), c + glm::vec2(w, -h)};
                    MetaUI::pline(ci, pts, 2.0f, MetaUI::hex(GOLD));
                });
                chev->set_name(open ? "ChevronUp" : "ChevronDown");
                auto* ch = MetaUI::put(b.get(), std::move(chev));
                const bool rtl = !en();
                // Puts the chevron at the end of the header, opposite the text: the left edge in
                // Persian, the right edge in English. With cs = 14 the English one spans from 28
                // to 14 pixels inside the right edge.
                ch->set_anchors(rtl ? 0.0f : 1.0f, 0.5f, rtl ? 0.0f : 1.0f, 0.5f);
                ch->set_offset(engine::SIDE_LEFT, rtl ? 10.0f : -14.0f - cs);
                ch->set_offset(engine::SIDE_RIGHT, rtl ? 10.0f + cs : -14.0f);
                ch->set_offset(engine::SIDE_TOP, -0.5f * cs);
                ch->set_offset(engine::SIDE_BOTTOM, 0.5f * cs);
                b->pressed.connect(*this, [this, key] { toggle_group(key); });
                _list->add_child(std::move(b));
            }
            // A closed group leaves only its header in the list; its controls are not built at all
            // until it opens.
            if (!open) continue;
            for (const ArmControl& c : grp.c) _list->add_child(ArmoryControls::_control(*this, c));
        }
        _list->add_child(ArmoryTools::_presets(*this));
    }
    // Only stored here; _process() applies it once the new rows are in the list.
    _restore_scroll = keep;
}

void Armory::_footer() {
    I18n* i = i18n();
    const bool e = en();
    const float E = _E;
    auto rs = MetaUI::button(tr({"بازنشانی", "Reset"}), MetaUI::empty(), MetaUI::empty(),
                             i ? MetaUI::font(e ? i->raj(700) : i->font(800)) : nullptr, std::round(0.98f * E),
                             MetaUI::hex(INK), MetaUI::hex(GOLD));
    rs->set_name("ArmoryFooterReset");
    rs->set_meta("no_click", true);
    rs->set_icon(art("nav_reset"));
    rs->icon_max_width = 1.9f * E;
    rs->set_custom_minimum_size({0, 0});  // the footer row is its own height, on a phone too
    // Runs the same reset as the button in the header, so both can be undone.
    rs->pressed.connect(*this, [this] { _reset(); });
    auto* r = MetaUI::put(_sheet, std::move(rs));
    _place(r, 6.7f, 87.9f, 9.6f, 5.4f);

    auto sv = MetaUI::button(tr({"ذخیره و بازگشت", "Save & back"}), MetaUI::empty(),
                             MetaUI::rounded(MetaUI::hex("#ffffff14"), 4),
                             i ? MetaUI::font(e ? i->raj(700) : i->font(900)) : nullptr, std::round(1.18f * E),
                             MetaUI::hex("#022622"), MetaUI::hex("#022622"));
    sv->set_name("ArmorySave");
    sv->set_meta("no_click", true);
    sv->set_icon(MetaUI::icon("check", MetaUI::hex("#022622"), 32, false, 2.6f));
    sv->icon_max_width = 1.25f * E;
    sv->set_custom_minimum_size({0, 0});
    sv->pressed.connect(*this, [this] { close(); });
    auto* s = MetaUI::put(_sheet, std::move(sv));
    _place(s, 17.6f, 87.9f, 15.8f, 5.4f);

    auto st = MetaUI::hbox(0.656f * E);
    // Long values are cut at the row's edge instead of running over the frame.
    st->clip_contents = true;
    st->mouse_filter = engine::MouseFilter::Ignore;
    _status = MetaUI::put(_sheet, std::move(st));
    _place(_status, 37.85f, 87.9f, 53.9f, 5.4f);
}

void Armory::_refresh_status() {
    if (_status) {
        for (size_t n = _status->child_count(); n-- > 0;) {
            if (auto* ctl = dynamic_cast<Control*>(_status->child(n))) ctl->hide();
            _status->child(n)->queue_free();
        }
        I18n* i = i18n();
        const bool e = en();
        const float F = 0.82f * _E;
        Loadout* l = loadout();
        auto val = [&](const char* k) {
            // A missing loadout, a missing path or a value that is not a string all give an empty
            // string, so the row can still be built.
            const engine::Json v = l ? l->get_path_value(std::string("officer.") + k) : engine::Json();
            return v.is_string() ? v.get<std::string>() : std::string();
        };
        auto title = MetaUI::hbox(6);
        title->size_flags_v = engine::SIZE_SHRINK_CENTER;
        title->add_child(pic("nav_layers", 1.7f * F, 1.7f * F));
        title->add_child(MetaUI::lbl(tr({"وضعیت پیکربندی یگان", "Unit configuration"}), std::round(F),
                                     MetaUI::hex(GOLD), i ? MetaUI::font(i->font(800)) : nullptr));
        _status->add_child(std::move(title));
        std::string up = val("uniform");
        // The unsigned char parameter is needed because toupper() is undefined for negative
        // values, which a plain char can hold. A colour such as "#1a2b3c" shows as "#1A2B3C".
        std::transform(up.begin(), up.end(), up.begin(), [](unsigned char ch) { return std::toupper(ch); });
        std::string pants = val("pants");
        std::transform(pants.begin(), pants.end(), pants.begin(), [](unsigned char ch) { return std::toupper(ch); });
        // The dash stays when the stored id matches no known pattern.
        std::string pattern = "—";
        for (const PatternDef& p : MetaData::PATTERNS)
            if (p.id == val("pattern")) pattern = tr(p.n);
        struct Item {
            const char* pic;
            TextRow label;
            std::string value;
        };
        // Armour and visor each test for one word and show the other state for anything else, so
        // an empty value reads as vest and visor up.
        const Item items[] = {
            {"nav_layers", {"لباس فرم:", "Uniform:"}, up},
            {"nav_layers", {"شلوار:", "Trousers:"}, pants},
            {"nav_layers", {"طرح:", "Pattern:"}, pattern},
            {"nav_shield", {"زره:", "Armour:"}, val("armorStyle") == "full" ? tr({"کامل", "Full"}) : tr({"جلیقه", "Vest"})},
            {"nav_helmet", {"کلاه‌خود:", "Helmet:"},
             val("visor") == "down" ? tr({"شیلد پایین", "Visor down"}) : tr({"شیلد بالا", "Visor up"})},
        };
        // A phone shows only the first three items, so the order of the array decides what is
        // dropped there: armour and helmet.
        const int n = _phone ? 3 : 5;
        for (int k = 0; k < n; ++k) {
            _status->add_child(MetaUI::spacer());
            auto it = MetaUI::hbox(4);
            it->size_flags_v = engine::SIZE_SHRINK_CENTER;
            it->add_child(pic(items[k].pic, 1.5f * F, 1.5f * F));
            it->add_child(MetaUI::lbl(tr(items[k].label), std::round(F), MetaUI::MUTED,
                                      i ? MetaUI::font(i->font(500)) : nullptr));
            // Values starting with "#" use the Latin font in Persian too, as they are colour codes
            // and not words.
            auto v = MetaUI::lbl(items[k].value, std::round(F), MetaUI::hex(INK),
                                 i ? MetaUI::font(e || items[k].value.starts_with("#") ? i->raj(700) : i->font(700)) : nullptr);
            v->set_name("StatusValue" + std::to_string(k));
            it->add_child(std::move(v));
            _status->add_child(std::move(it));
        }
    }
    // Outside the null test on purpose of order: the undo button is brought up to date even when
    // there is no status row.
    _refresh_undo();
}

void Armory::_refresh_undo() {
    if (!_undo_btn) return;
    // With no step to go back to, the button is both disabled and faded to 45%.
    const bool none = history_size() == 0;
    _undo_btn->set_disabled(none);
    _undo_btn->set_modulate({1, 1, 1, none ? 0.45f : 1.0f});
}

// ---------------------------------------------------------------------------------------------
// Edits and navigation

void Armory::_after_edit() {
    // The common end of every edit. The rows show the chosen values, so they are rebuilt rather
    // than patched; the preview is only restyled and keeps its box.
    _fill_options();
    _refresh_status();
    if (_preview) _preview->restyle();
}

// Has to run before the loadout changes, or the step would hold the new state and undo would lead
// nowhere.
void Armory::_remember() {
    if (Loadout* l = loadout(); l && _hist) _hist->remember(*l);
}

// Stops before the sound when there is no loadout. A step is remembered even when the value equals
// the current one, so picking the same option again adds a call to the history too.
void Armory::_pick(const std::string& path, const engine::Json& value) {
    Loadout* l = loadout();
    if (!l) return;
    _remember();
    l->set_path_value(path, value);
    sound("ui_toggle_on", 0.3, 1.25);
    _after_edit();
}

void Armory::_undo() {
    Loadout* l = loadout();
    // Nothing to undo means no sound and no rebuild.
    if (!l || !_hist || !_hist->undo(*l)) return;
    sound("ui_toggle_off", 0.35);
    _after_edit();
}

void Armory::_reset() {
    Loadout* l = loadout();
    if (!l) return;
    // Remembered like any other edit, so a reset can itself be undone.
    _remember();
    l->reset();
    sound("ui_toggle_off", 0.4);
    _after_edit();
}

void Armory::_compare(const std::string& k) {
    Loadout* l = loadout();
    // Does not call _remember(): the history object gets the loadout and the key and does the
    // switch itself. A false result leaves the screen as it is.
    if (!l || !_hist || !_hist->compare(*l, k)) return;
    sound("ui_toggle_on", 0.3);
    _after_edit();
}

void Armory::_theme(const std::string& id) {
    Loadout* l = loadout();
    if (!l) return;
    _remember();
    l->apply_theme(id);
    sound("ui_command_confirm", 0.5);
    _after_edit();
}

void Armory::_random() {
    Loadout* l = loadout();
    if (!l) return;
    // Remembered first, so a random look the player dislikes is one undo away.
    _remember();
    l->randomize_look();
    sound("ui_toggle_on", 0.45, 0.9);
    _after_edit();
}

void Armory::set_tab(const std::string& k) {
    // An unknown key is refused before it is stored. Pressing the current tab does nothing, which
    // spares a full rebuild and keeps the scroll position.
    if (k == tab || !MetaData::arm_tab(k)) return;
    tab = k;
    sound("ui_toggle_on", 0.35, 1.2);
    draw();
}

void Armory::set_env(const std::string& id) {
    // Unlike set_tab(), this takes the id unchecked and redraws even when it is already the
    // current one.
    env = id;
    sound("ui_toggle_on", 0.3, 1.1);
    draw();
}

void Armory::set_wsel(const std::string& w) {
    // The choice must be stored before draw(), because the rebuilt sheet reads it from the member.
    wsel = w;
    sound("ui_toggle_on", 0.3, 1.3);
    draw();
}

void Armory::toggle_group(const std::string& key) {
    // erase() returns the number of keys removed, so zero means the group was closed and it is
    // opened instead. Only the list is refilled, which keeps the scroll position where draw()
    // would lose it.
    if (!open_g.erase(key)) open_g.insert(key);
    sound("ui_toggle_on", 0.25, 1.3);
    _fill_options();
}

}  // namespace zk
