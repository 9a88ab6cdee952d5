// The pause overlay's views: header, status tiles, footer, and the main, settings, controls and
// confirmation bodies.
#include <cmath>

#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "meta/menu_item.h"
#include "meta/meta_ui.h"
#include "meta/pause.h"
#include "services/i18n.h"
#include "services/save.h"
#include "services/sfx.h"

namespace zk {

using engine::Button;
using engine::Control;
using engine::LayoutDirection;
using engine::TextAlign;
using engine::VBoxContainer;
using V4 = glm::vec4;

namespace {

constexpr const char* DASH = "—";
// The toggle places its knob at literal offsets worked out from these three sizes, so a change
// here has to be carried into its draw code as well.
constexpr float TOGGLE_W = 46.0f, TOGGLE_H = 24.0f, KNOB = 16.0f;
constexpr float SLIDER_MIN_W = 150.0f, SLIDER_MIN_H = 22.0f, VALUE_MIN_W = 44.0f;
constexpr double TOGGLE_VOL = 0.4;

// A button as large as the controls it holds (the Back button).
class FitButton : public Button {
public:
    FitButton() : Button("", "FitButton") {}
    // Takes the largest width and the largest height among the visible child controls, separately:
    // children of 60x20 and 40x30 give 60x30. Hidden children and nodes that are not controls are
    // left out, and without children the result is zero. The button has no text of its own to take
    // a size from.
    glm::vec2 get_minimum_size() const override {
        glm::vec2 m(0.0f);
        for (size_t i = 0; i < child_count(); ++i)
            if (auto* c = dynamic_cast<Control*>(child(i)); c && c->is_visible())
                m = glm::max(m, c->get_combined_minimum_size());
        return m;
    }
};

// Puts an empty box in place of six state styles, so that the control's own draw function supplies
// its look in these states.
void strip_styles(Button* b) {
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        b->add_stylebox_override(s, MetaUI::empty());
}

// The slider's grabber: a light disc with a teal ring.
MetaUI::Tex grabber_tex() {
    // Painted on the first call and then shared by the sliders of later builds, so rebuilding the
    // view does not create the texture again.
    static const MetaUI::Tex t = [] {
        engine::Image im(18, 18);
        const V4 inner = MetaUI::hex("#e8fffa");
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 18; ++x) {
                // Adding 0.5 measures from the pixel's centre. Pixel (8, 8) has distance 0 and
                // gets the light colour, (0, 8) has distance 8 and falls in the ring between 6.5
                // and 8.5, and (0, 0) at about 11.3 stays transparent.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - 8.5f, static_cast<float>(y) + 0.5f - 8.5f);
                im.set_pixel(x, y, d < 6.5f ? inner : d < 8.5f ? MetaUI::TEAL : V4(0.0f));
            }
        return engine::Texture::from_image(im);
    }();
    return t;
}

}  // namespace

// --- Shared parts

std::unique_ptr<Control> Pause::header() {
    I18n* i = i18n();
    const bool touch = MetaUI::is_touch();
    auto row = MetaUI::hbox(14);

    auto badge = MetaUI::panel(MetaUI::box(MetaUI::TEAL, V4(0.0f), 0, {8, 0, 8, 0}));
    badge->set_custom_minimum_size({44, 44});
    badge->size_flags_v = engine::SIZE_SHRINK_CENTER;
    badge->add_child(MetaUI::margin(MetaUI::ico("pause", MetaUI::ON_TEAL, 24), 10, 10, 10, 10));
    row->add_child(std::move(badge));

    // The main view's title is the default, so a view name not handled below would also show
    // "Paused".
    std::string title = tr("بازی متوقف شد", "Paused");
    if (_view == "settings") title = tr("تنظیمات", "Settings");
    if (_view == "controls") title = tr("راهنمای کنترل‌ها", "Controls");
    if (_view == "confirm") title = tr("مطمئنی؟", "Are you sure?");
    auto col = MetaUI::vbox(0);
    col->size_flags_h = engine::SIZE_EXPAND_FILL;
    col->size_flags_v = engine::SIZE_SHRINK_CENTER;
    // Without the I18n service a null font is passed, here and in the other labels of these views,
    // so they can still be built.
    col->add_child(MetaUI::lbl(title, 22, MetaUI::hex("#f3f7f8"), i ? MetaUI::font(i->font(900)) : nullptr));
    col->add_child(MetaUI::lbl(I18n::GAME_NAME.fa + " · " + I18n::GAME_NAME.en, 11, MetaUI::MUTED,
                               i ? MetaUI::font(i->raj(600, 1)) : nullptr));
    row->add_child(std::move(col));
    if (!touch) row->add_child(MenuItem::key("ESC"));

    const float gap = _tight ? 9.0f : 14.0f;
    // The bottom margin does two jobs: it separates the header from the body and leaves room for
    // the hairline, which is drawn in the last pixel row of this container.
    auto m = MetaUI::margin(std::move(row), 0, 0, 0, gap);
    m->draw_fn = [](Control& c, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2(0, c.size().y - 1.0f, c.size().x, 1), MetaUI::hex("#ffffff14"));
    };
    return m;
}

// Pairs the scene's strings with the labels by position, so pause_stats() has to return time,
// units and protesters in that order. Missing values show a dash and extra ones are ignored: a
// list with just one string fills the first tile and leaves dashes in the other two. With no
// PauseScene, the three tiles show dashes.
std::unique_ptr<Control> Pause::status_tiles() {
    I18n* i = i18n();
    std::vector<std::string> stats;
    if (PauseScene* s = scene()) stats = s->pause_stats();
    const std::pair<const char*, const char*> labels[3] = {
        {"زمان باقی‌مانده", "Time left"}, {"نیروها", "Units"}, {"معترضان", "Protesters"}};
    auto row = MetaUI::hbox(8);
    const float pv = _tight ? 6.0f : 8.0f;
    for (size_t k = 0; k < 3; ++k) {
        auto sb = MetaUI::box(MetaUI::hex("#00000040"), MetaUI::hex("#ffffff0f"), 1, {0, 0, 0, 0}, {10, pv, 10, pv});
        // The top border is widened to 2 to match the 2 pixel teal strip that the draw function
        // paints across the tile.
        sb->border_width[engine::SIDE_TOP] = 2;
        auto tile = MetaUI::panel(sb);
        tile->size_flags_h = engine::SIZE_EXPAND_FILL;
        tile->draw_fn = [](Control& c, engine::Canvas& ci) {
            ci.draw_rect(engine::Rect2(0, 0, c.size().x, 2), MetaUI::hex("#2ed3b066"));
        };
        auto col = MetaUI::vbox(2);
        col->add_child(MetaUI::lbl(tr(labels[k].first, labels[k].second), 11, MetaUI::MUTED,
                                   i ? MetaUI::font(en() ? i->raj(600) : i->font(500)) : nullptr));
        const std::string value = k < stats.size() ? stats[k] : DASH;
        col->add_child(MetaUI::lbl(value, 18, V4(1.0f), i ? MetaUI::font(i->osw(700)) : nullptr));
        tile->add_child(std::move(col));
        row->add_child(std::move(tile));
    }
    return row;
}

std::unique_ptr<Control> Pause::footer() {
    I18n* i = i18n();
    auto row = MetaUI::hbox(16);
    row->set_alignment(engine::BoxAlign::Center);
    // The Escape hint has to agree with what the key does: it resumes only from the main view of
    // an overlay that is not solo, and goes back otherwise.
    const bool resume = _view == "main" && !_solo;
    const std::vector<std::pair<std::vector<std::string>, std::string>> hints = {
        {{"↑", "↓"}, tr("انتخاب", "Select")},
        {{"Enter"}, tr("تأیید", "Confirm")},
        {{"Esc"}, resume ? tr("ادامه", "Resume") : tr("بازگشت", "Back")}};
    for (const auto& [keys, text] : hints) {
        auto h = MetaUI::hbox(4);
        for (const std::string& k : keys) h->add_child(MenuItem::key(k));
        h->add_child(MetaUI::lbl(text, 11, MetaUI::MUTED, i ? MetaUI::font(en() ? i->raj(600) : i->font(400)) : nullptr));
        row->add_child(std::move(h));
    }
    return row;
}

// Closes the settings and controls bodies and puts the Back button into the focus ring. The
// toggles, segments and sliders of the settings are not added to the ring by their builders, so in
// these two views Back is the only item this code offers to the arrow keys.
void Pause::add_back(VBoxContainer* body) {
    I18n* i = i18n();
    const bool rtl = !en();
    auto b = std::make_unique<FitButton>();
    b->focus_mode = engine::FocusMode::None;
    b->set_meta("pz_back", true);
    b->size_flags_h = engine::SIZE_SHRINK_BEGIN;
    auto row = MetaUI::hbox(6);
    // The last argument mirrors the arrow for right-to-left text, so that it points back in the
    // reading direction.
    row->add_child(MetaUI::img(MetaUI::icon("back", MetaUI::hex("#b5c5c8"), 32, false, 1.7f, rtl), {16, 16}));
    auto l = MetaUI::lbl(tr("بازگشت", "Back"), 13, MetaUI::hex("#b5c5c8"),
                         i ? MetaUI::font(en() ? i->raj(700, 1) : i->font(700)) : nullptr);
    if (en()) l->set_uppercase(true);
    row->add_child(std::move(l));
    // The paddings swap with the direction so that the narrower one, 10, stays on the arrow's side
    // and the wider one, 14, on the text's side.
    auto m = rtl ? MetaUI::margin(std::move(row), 14, 7, 10, 7) : MetaUI::margin(std::move(row), 10, 7, 14, 7);
    MetaUI::full(MetaUI::put(b.get(), std::move(m)));
    // The raw pointer is taken before the button is moved into the margin, because b is empty
    // afterwards and the button is still needed for the size update and the ring.
    auto* bp = b.get();
    body->add_child(MetaUI::margin(std::move(b), 0, 6, 0, 0));
    // The button's minimum size comes from its children, which were added after it was
    // constructed, so it is asked to work the size out again.
    bp->update_minimum_size();
    add_to_ring(bp, [this] { back(); });
}

// --- Main view

void Pause::build_main(VBoxContainer* body) {
    const bool touch = MetaUI::is_touch();
    struct Row {
        const char* ic;
        std::string title, sub;
        bool esc, danger;
        std::function<void()> act;
    };
    // The order of the rows is both the order on screen and the order in which they enter the
    // focus ring. Resume, settings and controls act at once, while restart and quit go through
    // ask() and so need a confirmation.
    const std::vector<Row> rows = {
        {"play", tr("ادامه بازی", "Resume"), tr("برگشت به صحنه", "Back to the street"), true, false,
         [this] { close(); }},
        {"gear", tr("تنظیمات", "Settings"), tr("صدا، گرافیک، کنترل، زبان", "Sound, graphics, controls, language"), false,
         false, [this] { go("settings"); }},
        {"keys", tr("راهنمای کنترل‌ها", "Controls"),
         touch ? tr("لمس و حرکات انگشت", "Touch gestures") : tr("کلیدها و موس", "Keyboard and mouse"), false, false,
         [this] { go("controls"); }},
        {"redo", tr("شروع دوباره", "Restart"), tr("مأموریت از اول", "Start the mission over"), false, false,
         [this] { ask("restart"); }},
        {"exit", tr("خروج از بازی", "Quit game"), tr("برگشت به صفحه اصلی", "Back to the title screen"), false, true,
         [this] { ask("exit"); }},
    };
    for (const Row& r : rows) {
        // The ESC cap belongs to Resume alone, as Escape does the same thing there, and it is
        // dropped on touch devices.
        auto item = MenuItem::make(r.ic, r.title, r.sub, r.danger, r.esc && !touch ? "ESC" : "", true,
                                   _tight ? 32.0f : 38.0f);
        // A tight layout saves height in three places: the size passed above falls from 38 to 32,
        // the padding from 9 to 7, and the minimum height of 48 is given up.
        item->pad_y = _tight ? 7.0f : 9.0f;
        item->min_h = _tight ? 0.0f : 48.0f;
        auto* ip = MetaUI::put(body, std::move(item));
        add_to_ring(ip, r.act);
    }
}

// --- Settings view

void Pause::build_settings(VBoxContainer* body) {
    // The helpers below come in two kinds. Those that only build (row, section, toggle, segments,
    // slider) capture locals by reference and must not outlive this call. The handlers they
    // connect run later, so they hold copies and look up the services again when they run, doing
    // without a missing one.
    I18n* i = i18n();
    Save* sv = save();
    Sfx* au = sfx();
    // A snapshot taken for this build, used only to show the current values. Handlers that change
    // a preference read or write through the service instead.
    const Save::Json prefs = sv ? sv->prefs() : Save::Json::object();
    // A preference that is missing or has the wrong type gives the default d. The contains() test
    // has to come first, so that a missing key is not looked up in the const object.
    auto pref_num = [&](const char* k, double d) { return prefs.contains(k) && prefs[k].is_number() ? prefs[k].get<double>() : d; };
    auto pref_bool = [&](const char* k, bool d) { return prefs.contains(k) && prefs[k].is_boolean() ? prefs[k].get<bool>() : d; };
    auto label_font = [&] { return i ? MetaUI::font(en() ? i->raj(600) : i->font(600)) : nullptr; };
    auto num = [i](long long n) { return i ? i->num(n) : std::to_string(n); };
    // Without I18n the Persian percent sign is used, in line with the language choice below, which
    // then falls back to "fa".
    auto pct = [i] { return i ? i->pct() : std::string("٪"); };

    // Takes ownership of ctl and places it behind an icon and a label. The label expands, which
    // pushes the control to the far end of the row.
    auto row = [&](const char* ic, const std::string& text, std::unique_ptr<Control> ctl) {
        auto h = MetaUI::hbox(10);
        auto tile = MetaUI::panel(MetaUI::box(MetaUI::hex("#2ed3b014"), MetaUI::hex("#2ed3b040"), 1, {5, 0, 5, 0}));
        tile->set_custom_minimum_size({30, 30});
        tile->size_flags_v = engine::SIZE_SHRINK_CENTER;
        tile->add_child(MetaUI::margin(MetaUI::ico(ic, MetaUI::TEAL, 18), 6, 6, 6, 6));
        h->add_child(std::move(tile));
        auto l = MetaUI::lbl(text, 14, MetaUI::hex("#dbe5e7"), label_font());
        l->size_flags_h = engine::SIZE_EXPAND_FILL;
        h->add_child(std::move(l));
        ctl->size_flags_v = engine::SIZE_SHRINK_CENTER;
        h->add_child(std::move(ctl));
        auto p = MetaUI::panel(MetaUI::box(MetaUI::hex("#00000033"), MetaUI::hex("#ffffff0f"), 1, {0, 0, 0, 0}, {12, 9, 12, 9}));
        p->add_child(std::move(h));
        body->add_child(std::move(p));
    };

    auto section = [&](const std::string& text) {
        auto h = MetaUI::hbox(8);
        auto l = MetaUI::lbl(text, 11, MetaUI::TEAL, i ? MetaUI::font(en() ? i->raj(700, 1) : i->font(700)) : nullptr);
        if (en()) l->set_uppercase(true);
        h->add_child(std::move(l));
        auto line = std::make_unique<Control>("SectionLine");
        line->mouse_filter = engine::MouseFilter::Ignore;
        line->size_flags_h = engine::SIZE_EXPAND_FILL;
        line->draw_fn = [](Control& c, engine::Canvas& ci) {
            // Rounding down keeps the one pixel line on whole pixels: a height of 15 gives y = 7.
            const float y = std::floor(c.size().y / 2);
            const glm::vec2 q[4] = {{0, y}, {c.size().x, y}, {c.size().x, y + 1}, {0, y + 1}};
            // Both ends share the same teal and differ only in alpha, so the line fades out
            // without shifting towards black. The colours follow the corner order of q: left,
            // right, right, left.
            const V4 a = MetaUI::hex("#2ed3b000"), b = MetaUI::hex("#2ed3b044");
            const V4 cols[4] = {a, b, b, a};
            ci.draw_fan(q, cols);
        };
        h->add_child(std::move(line));
        auto m = MetaUI::margin(std::move(h), 2, 8, 2, 0);
        m->set_modulate({1, 1, 1, 0.8f});
        body->add_child(std::move(m));
    };

    // The state is fixed when the button is built: on drives both the drawing and the sound. A
    // change handler therefore has to end in rebuild(), or the switch would keep showing its old
    // position.
    auto toggle = [&](bool on, std::function<void()> change) {
        auto b = std::make_unique<Button>("", "Toggle");
        b->focus_mode = engine::FocusMode::None;
        strip_styles(b.get());
        b->set_layout_direction(LayoutDirection::LTR);
        b->set_custom_minimum_size({TOGGLE_W, TOGGLE_H});
        b->draw_fn = [on](Control& c, engine::Canvas& ci) {
            const float y0 = std::floor((c.size().y - TOGGLE_H) / 2);
            auto frame = MetaUI::box(on ? MetaUI::hex("#2ed3b033") : MetaUI::hex("#0000004d"),
                                     on ? MetaUI::hex("#2ed3b088") : MetaUI::hex("#ffffff26"), 1);
            frame->draw(ci, engine::Rect2(0, y0, TOGGLE_W, TOGGLE_H));
            // The knob keeps a gap of 4 on each side: off starts at 4, on at 46 - 16 - 4 = 26, and
            // vertically (24 - 16) / 2 = 4.
            ci.draw_rect(engine::Rect2(on ? 26.0f : 4.0f, y0 + 4, KNOB, KNOB), on ? MetaUI::TEAL : MetaUI::hex("#7d8f93"));
        };
        b->pressed.connect(*this, [this, on, change] {
            // The click sound names the state being entered, so a switch that is on plays the off
            // sound.
            play(on ? "ui_toggle_off" : "ui_toggle_on", TOGGLE_VOL);
            change();
        });
        return b;
    };

    // Draws one button per key and text pair and marks the one whose key equals current. If
    // current matches no key, none is marked. The marking is also fixed at build time, so apply
    // has to lead to a rebuild.
    auto segments = [&](const std::vector<std::pair<std::string, std::string>>& items, const std::string& current,
                        std::function<void(const std::string&)> apply) {
        auto frame = MetaUI::panel(MetaUI::box(V4(0.0f), MetaUI::hex("#ffffff26"), 1, {0, 0, 0, 0}, {1, 1, 1, 1}));
        frame->set_layout_direction(LayoutDirection::LTR);
        auto h = MetaUI::hbox(0);
        for (const auto& [key, text] : items) {
            const bool sel = key == current;
            const MetaUI::Quad pad = {13, 5, 13, 5};
            auto normal = MetaUI::box(sel ? MetaUI::TEAL : V4(0.0f), V4(0.0f), 0, {0, 0, 0, 0}, pad);
            auto hover = MetaUI::box(sel ? MetaUI::TEAL : MetaUI::hex("#2ed3b01a"), V4(0.0f), 0, {0, 0, 0, 0}, pad);
            // "English" stays in Latin letters even when the interface is Persian, so it is
            // recognised by its text and gets the Latin font and size.
            const bool latin = text == "English" || en();
            auto f = i ? MetaUI::font(latin ? i->raj(700, 1) : i->font(700)) : nullptr;
            auto b = MetaUI::button(text, normal, hover, f, latin ? 13.0f : 12.0f,
                                    sel ? MetaUI::ON_TEAL : MetaUI::hex("#9fb0b4"));
            b->set_custom_minimum_size({0, 0});
            // The key is copied into the handler because the list of items is gone by the time of
            // a click.
            b->pressed.connect(*this, [this, apply, k = key] {
                play("ui_toggle_on", TOGGLE_VOL);
                apply(k);
            });
            h->add_child(std::move(b));
        }
        frame->add_child(std::move(h));
        return frame;
    };

    // Unlike the toggles and segments, a slider updates its own value label, so change does not
    // need to rebuild the view and the slider stays in place while it is dragged.
    auto slider = [&](double lo, double hi, double step, double value, std::function<std::string(double)> show,
                      std::function<void(double)> change) {
        auto h = MetaUI::hbox(8);
        h->set_layout_direction(LayoutDirection::LTR);
        auto s = std::make_unique<engine::HSlider>();
        s->set_range(lo, hi, step);
        // The value is set before the handler is connected, so building the view does not write
        // the setting back.
        s->set_value(value);
        s->focus_mode = engine::FocusMode::None;
        s->set_custom_minimum_size({SLIDER_MIN_W, SLIDER_MIN_H});
        auto track = MetaUI::rounded(MetaUI::hex("#ffffff24"), 3);
        track->content_margin[engine::SIDE_TOP] = track->content_margin[engine::SIDE_BOTTOM] = 3;
        auto filled = MetaUI::rounded(MetaUI::TEAL, 3);
        filled->content_margin[engine::SIDE_TOP] = filled->content_margin[engine::SIDE_BOTTOM] = 3;
        s->add_stylebox_override("slider", track);
        s->add_stylebox_override("grabber_area", filled);
        s->add_stylebox_override("grabber_area_highlight", filled);
        s->grabber = s->grabber_highlight = grabber_tex();
        // The label reads the value back from the slider instead of using the argument, so it
        // shows what the slider holds after its range and step were applied.
        auto v = MetaUI::lbl(show(s->value()), 13, V4(1.0f), i ? MetaUI::font(i->osw(600)) : nullptr);
        v->set_custom_minimum_size({VALUE_MIN_W, 0});
        auto* vl = v.get();
        s->value_changed.connect(*vl, [vl, show, change](double x) {
            vl->set_text(show(x));
            change(x);
        });
        h->add_child(std::move(s));
        h->add_child(std::move(v));
        return h;
    };

    const double vol = au ? au->volume() : 1.0;
    // The slider works in whole percent while the service uses a fraction, so 35 is stored as
    // 0.35. Rounding is needed on the way in, as 0.29 * 100 comes out just below 29.
    row("vol", tr("بلندی صدا", "Master volume"),
        slider(0, 100, 1, std::round(vol * 100), [num](double x) { return num(std::llround(x)); },
               [this](double x) {
                   if (Sfx* s = sfx()) s->set_volume(x / 100.0);
               }));
    // The switch means "sound is on", the reverse of the muted flag that is stored, hence the
    // negation. Without the service it shows as on and a click merely rebuilds.
    row("vol", tr("صدای بازی", "Sound effects"), toggle(au ? !au->muted() : true, [this] {
            if (Sfx* s = sfx()) s->set_muted(!s->muted());
            rebuild();
        }));
    row("music", tr("موسیقی", "Music"), toggle(au ? au->music_on() : true, [this] {
            if (Sfx* s = sfx()) s->toggle_music();
            rebuild();
        }));

    section(tr("کنترل", "Controls"));
    row("cam", tr("سرعت دوربین", "Camera speed"),
        slider(40, 250, 10, std::round(pref_num("panSpeed", 1.0) * 100),
               [num, pct](double x) { return num(std::llround(x)) + pct(); },
               [this](double x) {
                   if (Save* s = save()) s->set_pref("panSpeed", x / 100.0);
               }));
    // Returns a handler that reads the preference at the time of the click and stores its
    // opposite. def must be the default given to pref_bool for the same key: with "tips" unset the
    // switch shows on, so def = true makes the first click store false, while def = false would
    // store true and change nothing visible. The key is kept as a pointer, so it has to be a
    // string literal.
    auto flip_pref = [this](const char* key, bool def) {
        return [this, key, def] {
            if (Save* s = save()) {
                const Save::Json p = s->prefs();
                const bool cur = p.contains(key) && p[key].is_boolean() ? p[key].get<bool>() : def;
                s->set_pref(key, !cur);
            }
            rebuild();
        };
    };
    row("cam", tr("حرکت دوربین با لبه‌ی صفحه", "Edge scrolling"), toggle(pref_bool("edgePan", false), flip_pref("edgePan", false)));
    row("info", tr("راهنمای شناور (تولتیپ)", "Tooltips"), toggle(pref_bool("tips", true), flip_pref("tips", true)));

    section(tr("گرافیک و زبان", "Graphics & language"));
    row("gfx", tr("کیفیت گرافیک", "Graphics quality"),
        segments({{"auto", tr("خودکار", "Auto")}, {"low", tr("کم", "Low")}, {"medium", tr("متوسط", "Medium")},
                  {"high", tr("بالا", "High")}},
                 sv ? sv->quality_choice() : "auto", [this](const std::string& k) {
                     if (Save* s = save()) s->set_quality(k);
                     rebuild();
                 }));
    row("globe", tr("زبان", "Language"),
        segments({{"fa", "فارسی"}, {"en", "English"}}, i ? i->lang() : "fa", [this](const std::string& k) {
            // The language change rebuilds the overlay.
            if (I18n* l = i18n()) l->set_lang(k);
        }));

    // Needs both a solo overlay and a handler from the opener, so the section does not appear in
    // the settings reached from a battle's main view.
    if (_solo && _opts.on_intro) {
        section(tr("داستان", "Story"));
        auto normal = MetaUI::box(MetaUI::hex("#2ed3b014"), MetaUI::hex("#2ed3b066"), 1, {0, 0, 0, 0}, {14, 0, 14, 0});
        auto hover = MetaUI::box(MetaUI::hex("#2ed3b030"), MetaUI::TEAL, 1, {0, 0, 0, 0}, {14, 0, 14, 0});
        auto b = MetaUI::button(tr("پخش دوباره", "Replay"), normal, hover, i ? MetaUI::font(i->font(700)) : nullptr, 13,
                                MetaUI::TEAL);
        b->pressed.connect(*this, [this] {
            // The handler is copied before close(), so that calling it afterwards does not depend
            // on this overlay's options. Closing first also means that the intro starts after the
            // overlay has been told to go.
            auto fn = _opts.on_intro;
            close();
            if (fn) fn();
        });
        row("play", tr("مقدمه داستان و آموزش اولیه", "Story intro & first tutorial"), std::move(b));
    }
    add_back(body);
}

// --- Controls view

void Pause::build_controls(VBoxContainer* body) {
    I18n* i = i18n();
    const bool touch = MetaUI::is_touch();
    struct Entry {
        std::vector<std::string> keys;
        std::string action;
    };
    std::vector<Entry> entries;
    // An empty key list makes the loop below leave out the row of key caps for that entry.
    if (touch) {
        // Touch entries show their action only: the gesture is in the action's own words.
        entries = {{{}, tr("کشیدن: حرکت دوربین", "Drag: pan the camera")},
                   {{}, tr("باز و بسته: زوم", "Pinch: zoom")},
                   {{}, tr("انتخاب گردان", "Select it")},
                   {{}, tr("حرکت / هدف", "Move / target")},
                   {{}, tr("پرش دوربین", "Jump the camera")},
                   {{}, tr("توقف بازی", "Pause")}};
    } else {
        entries = {{{"W", "A", "S", "D"}, tr("حرکت دوربین", "Pan the camera")},
                   {{tr("اسکرول", "Wheel")}, tr("زوم", "Zoom")},
                   {{tr("کلیک چپ", "Left click")}, tr("انتخاب گردان", "Select a squad")},
                   {{tr("کلیک راست", "Right click")}, tr("حرکت / هدف", "Move / target")},
                   {{"1", "–", "5"}, tr("انتخاب سریع گردان", "Quick-select squad")},
                   {{"Q"}, tr("همه‌ی گردان‌ها", "All squads")},
                   {{"Shift"}, tr("افزودن به انتخاب", "Add to selection")},
                   {{"R"}, tr("چرخاندن مانع", "Rotate barrier")},
                   {{"Esc"}, tr("توقف / لغو", "Pause / cancel")}};
    }
    auto grid = std::make_unique<engine::GridContainer>();
    grid->mouse_filter = engine::MouseFilter::Ignore;
    // Two columns turn the nine keyboard entries into five rows, the last holding one entry, and
    // the six touch entries into three.
    grid->set_columns(2);
    grid->add_constant_override("h_separation", 6);
    grid->add_constant_override("v_separation", 6);
    for (const Entry& e : entries) {
        auto p = MetaUI::panel(MetaUI::box(MetaUI::hex("#00000033"), MetaUI::hex("#ffffff0f"), 1, {0, 0, 0, 0}, {11, 9, 11, 9}));
        p->size_flags_h = engine::SIZE_EXPAND_FILL;
        auto col = MetaUI::vbox(6);
        if (!e.keys.empty()) {
            auto caps = MetaUI::hbox(4);
            // The caps keep left-to-right order in Persian too, so that W A S D and 1 – 5 read
            // correctly. Only their alignment changes, to the right end of the cell.
            caps->set_layout_direction(LayoutDirection::LTR);
            caps->set_alignment(en() ? engine::BoxAlign::Begin : engine::BoxAlign::End);
            for (const std::string& k : e.keys) {
                // The en dash marks a range and is drawn as plain text. It has to be the same
                // character as in the entries above, since a hyphen would be drawn as a key cap.
                if (k == "–")
                    caps->add_child(MetaUI::lbl(k, 12, MetaUI::hex("#6c8186")));
                else
                    caps->add_child(MenuItem::key(k));
            }
            col->add_child(std::move(caps));
        }
        auto l = MetaUI::lbl(e.action, en() ? 14.0f : 12.0f, MetaUI::hex("#c4d2d5"),
                             i ? MetaUI::font(en() ? i->raj(600) : i->font(400)) : nullptr);
        // Wrapping lets a long action grow downwards within its cell instead of widening the
        // column.
        MetaUI::wrap(l.get());
        col->add_child(std::move(l));
        p->add_child(std::move(col));
        grid->add_child(std::move(p));
    }
    body->add_child(std::move(grid));
    add_back(body);
}

// --- Confirmation view

void Pause::build_confirm(VBoxContainer* body) {
    I18n* i = i18n();
    // Anything other than "restart" is treated as quitting, for the message as well as for the
    // button's text.
    const bool restart = _confirm_for == "restart";
    auto col = MetaUI::vbox(10);
    auto tile = MetaUI::panel(MetaUI::box(MetaUI::hex("#e34b3f1a"), MetaUI::hex("#e34b3f66"), 1, {10, 0, 10, 0}));
    tile->set_custom_minimum_size({54, 54});
    tile->size_flags_h = engine::SIZE_SHRINK_CENTER;
    auto warn = MetaUI::ico("warn", MetaUI::hex("#ffb4ad"), 28);
    warn->size_flags_h = engine::SIZE_SHRINK_CENTER;
    warn->size_flags_v = engine::SIZE_SHRINK_CENTER;
    tile->add_child(std::move(warn));
    col->add_child(std::move(tile));

    std::string msg;
    // The opener's message wins as soon as either language is filled in. tr() then receives both
    // texts, so an opener should provide both.
    if (!_opts.msg.fa.empty() || !_opts.msg.en.empty())
        msg = tr(_opts.msg.fa, _opts.msg.en);
    else if (restart)
        msg = tr("مأموریت از اول شروع می‌شود و پیشرفت فعلی از دست می‌رود.",
                 "The mission restarts and current progress is lost.");
    else
        msg = tr("از بازی خارج می‌شوی و پیشرفت این مأموریت از دست می‌رود.",
                 "You will leave the game and lose this mission’s progress.");
    auto l = MetaUI::lbl(msg, en() ? 15.0f : 14.0f, MetaUI::hex("#c8d5d8"),
                         i ? MetaUI::font(en() ? i->raj(600) : i->font(400)) : nullptr, TextAlign::Center);
    MetaUI::wrap(l.get());
    // A wrapped label needs a width to break its lines against, and this minimum gives it one.
    l->set_custom_minimum_size({340, 0});
    col->add_child(std::move(l));
    body->add_child(MetaUI::margin(std::move(col), 4, 16, 4, 0));

    auto buttons = MetaUI::hbox(8);
    auto yes_b = MenuItem::make("", restart ? tr("شروع دوباره", "Restart") : tr("خروج", "Quit"), "", true, "", false, 30);
    auto no_b = MenuItem::make("", tr("انصراف", "Cancel"), "", false, "", false, 30);
    // Both buttons expand, so they share the width of the row.
    yes_b->size_flags_h = no_b->size_flags_h = engine::SIZE_EXPAND_FILL;
    // put() hands ownership to the row and returns a plain pointer, which is what the ring keeps.
    auto* yp = MetaUI::put(buttons.get(), std::move(yes_b));
    auto* np = MetaUI::put(buttons.get(), std::move(no_b));
    body->add_child(MetaUI::margin(std::move(buttons), 0, 0, 0, 6));
    // The confirming button enters the ring first and Cancel second, so ring index 0 is the action
    // that loses progress. Keep this in mind when changing which item has the focus on opening.
    add_to_ring(yp, [this] { yes(); });
    add_to_ring(np, [this] { back(); });
}

}  // namespace zk
