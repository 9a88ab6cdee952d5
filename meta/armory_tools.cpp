/*
 * Builds two pieces of the armory's option list from MetaUI controls and hands each to the caller
 * as a tree it owns. The colour field keeps its colour in a small shared state held by both the
 * swatch's drawing and the picker's handler; a pick goes into that state and the loadout, then to
 * the field's own labels and the 3D preview. The presets card keeps no state: its buttons call
 * back into the Armory, which does the work. Sizes and fonts are worked out once, while the
 * controls are built.
 */
#include "meta/armory_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gfx/texture.h"
#include "engine/ui/color_picker_button.h"
#include "engine/ui/flow_container.h"
#include "meta/armory.h"
#include "meta/armory_controls.h"
#include "meta/armory_preview.h"
#include "meta/draw_box.h"
#include "meta/meta_ui.h"
#include "services/i18n.h"
#include "services/loadout.h"

namespace zk {

using engine::Control;
using V4 = glm::vec4;

// Each channel is clamped to 0..1 before it is scaled, so a value above 1 gives ff and never a
// third hex digit. Rounding goes to the nearest step: 0.5 becomes 127.5, then 128, written as 80.
// Alpha is dropped.
std::string ArmoryTools::hex_of(const V4& c) {
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Room for the '#', six digits and the closing zero, with nothing to spare.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

namespace {

// What the field shows; shared with its drawing so a pick shows at once.
struct FieldState {
    V4 colour{1.0f};
    // Set by the first pick, so a drag through many colours takes one undo step. A rebuilt field
    // gets a new state and with it a new step.
    bool remembered = false;
};

}  // namespace

// Layers the field from back to front: picture, hex text, channel row, swatch and, last, a picker
// button without a look of its own that covers the whole area and takes the click. The colour text
// is parsed once here; later picks live in the shared state.
std::unique_ptr<Control> ArmoryTools::_hexfield(Armory& a, const std::string& path, const std::string& colour) {
    const float E = a.E();
    const float F = 0.82f * E;
    I18n* i = a.i18n();
    auto st = std::make_shared<FieldState>();
    st->colour = MetaUI::hex(colour);
    // Both sizes are twice as wide as high, so the fractional anchors below give the same layout
    // on a phone and elsewhere.
    const glm::vec2 sz = a.phone() ? glm::vec2(7.0f * E, 3.5f * E) : glm::vec2(8.4f * E, 4.2f * E);
    auto field = std::make_unique<Control>("HexField");
    field->set_custom_minimum_size(sz);
    // Held left to right in Persian too, so that the R, G, B row keeps its order and the swatch
    // stays over its place in the background picture.
    field->set_layout_direction(engine::LayoutDirection::LTR);
    field->tooltip_text = a.tr({"رنگ دلخواه", "Custom colour"});
    field->mouse_filter = engine::MouseFilter::Pass;
    auto bg = MetaUI::img(MetaUI::tex("assets/ui/armory/hexfield.webp"), {0, 0}, engine::StretchMode::Scale);
    MetaUI::full(MetaUI::put(field.get(), std::move(bg)));
    auto font = i ? MetaUI::font(i->raj(700)) : nullptr;
    auto text = MetaUI::lbl("", std::round(1.05f * F), MetaUI::hex(Armory::INK), font);
    engine::Label* tl = MetaUI::put(field.get(), std::move(text));
    tl->set_name("HexText");
    tl->set_anchors(0.11f, 0.22f, 0.71f, 0.52f);
    auto chans = MetaUI::hbox(0);
    engine::HBoxContainer* cr = MetaUI::put(field.get(), std::move(chans));
    cr->set_anchors(0.11f, 0.6f, 0.64f, 0.8f);
    cr->mouse_filter = engine::MouseFilter::Ignore;
    std::array<engine::Label*, 3> ch{};
    for (int k = 0; k < 3; ++k) {
        // Spacers stand between the labels, none at the two ends.
        if (k) cr->add_child(MetaUI::spacer());
        ch[k] = MetaUI::put(cr, MetaUI::lbl("", std::round(0.68f * F), MetaUI::MUTED, font));
    }
    // Holds the state by shared pointer, since drawing happens after this function has returned.
    // Alpha is forced to 1, so the swatch stays opaque whatever the picked colour carries.
    auto swatch = DrawBox::make([st](Control& k, engine::Canvas& ci) {
        ci.draw_rect(engine::Rect2({0, 0}, k.size()), V4(st->colour.r, st->colour.g, st->colour.b, 1));
        ci.draw_rect(engine::Rect2({0, 0}, k.size()), {0, 0, 0, 0.8f}, false, 1.0f);
    });
    DrawBox* sw = MetaUI::put(field.get(), std::move(swatch));
    sw->set_anchors(0.666f, 0.265f, 0.868f, 0.705f);
    // Brings the labels and the swatch in line with the state; run once while building and again
    // after each stored pick. The raw pointers refer to children of the same field that owns the
    // picker.
    auto show = [st, tl, ch, sw] {
        std::string h = hex_of(st->colour);
        // Capitals are for display; the loadout gets the lower-case form. The unsigned char
        // parameter keeps toupper within the range it is defined for.
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::toupper(c); });
        tl->set_text(h);
        const char* names[] = {"R ", "G ", "B "};
        for (int k = 0; k < 3; ++k)
            ch[k]->set_text(names[k] + std::to_string(std::lround(std::clamp(st->colour[k], 0.0f, 1.0f) * 255.0f)));
        sw->queue_redraw();
    };
    show();
    auto pick = std::make_unique<engine::ColorPickerButton>("HexPicker");
    // With all four styles empty, the field's drawing beneath the button shows through in each of
    // these states.
    pick->add_stylebox_override("normal", MetaUI::empty());
    pick->add_stylebox_override("hover", MetaUI::empty());
    pick->add_stylebox_override("pressed", MetaUI::empty());
    pick->add_stylebox_override("focus", MetaUI::empty());
    pick->set_meta("no_click", true);
    pick->set_color(st->colour);
    pick->color_changed.connect(a, [&a, st, path, show](glm::vec4 c) {
        Loadout* l = a.loadout();
        if (!l) return;
        // The undo step is taken before the new colour is written, while the loadout still holds
        // the old one.
        if (!st->remembered) {
            st->remembered = true;
            a._remember();
        }
        st->colour = c;
        l->set_path_value(path, hex_of(c));
        show();
        // Comes after the store, so the subject is restyled with the new colour already in the
        // loadout.
        if (a.preview()) a.preview()->restyle();
        a.color_timer = 0.3;
    });
    pick->popup_closed.connect(a, [&a] {
        // Rebuilt at the end of the frame: the picker that reports this is inside the list.
        a.refill_later();
    });
    MetaUI::full(MetaUI::put(field.get(), std::move(pick)));
    return field;
}

// Stacks a heading, the before/after pair and a wrapping row of theme chips that ends with Random.
// The press handlers outlive this call, so they capture their theme id or comparison key by copy.
std::unique_ptr<Control> ArmoryTools::_presets(Armory& a) {
    const float E = a.E();
    I18n* i = a.i18n();
    auto f700 = i ? MetaUI::font(i->font(700)) : nullptr;
    auto f800 = i ? MetaUI::font(i->font(800)) : nullptr;
    auto c = ArmoryControls::card(E);
    c->set_name("Presets");
    auto v = MetaUI::vbox(8);
    auto head = MetaUI::hbox(6);
    head->add_child(MetaUI::img(MetaUI::tex("assets/ui/armory/nav_layers.webp"), {1.4f * E, 1.4f * E}));
    head->add_child(MetaUI::lbl(a.tr({"پیش‌تنظیم‌های ظاهر", "Appearance presets"}), std::round(0.95f * E),
                                MetaUI::hex(Armory::INK), f800));
    v->add_child(std::move(head));

    auto cmp = MetaUI::hbox(6);
    cmp->set_alignment(engine::BoxAlign::Center);
    // Makes one half of the comparison. The key is matched with cmp() for the highlight, becomes
    // part of the button's name and is passed to _compare on a press.
    auto half = [&](const std::string& k, const TextRow& cap) {
        const bool on = a.cmp() == k;
        auto n = MetaUI::box(MetaUI::hex("#071416"), on ? MetaUI::hex(Armory::ACC) : V4(1, 1, 1, 0.15f), on ? 2.0f : 1.0f);
        auto b = MetaUI::button("", n, n);
        b->set_name("Cmp_" + k);
        b->set_meta("no_click", true);
        b->set_meta("selected", on);
        b->set_custom_minimum_size({7.0f * E, 5.0f * E});
        auto pic = MetaUI::tex("assets/ui/armory/compare.webp");
        const bool left = k == "before";
        auto d = DrawBox::make([pic, left](Control& box, engine::Canvas& ci) {
            if (!pic) return;
            // The picture holds both looks side by side, so one look is half its width. Example: a
            // 400 x 200 picture gives 200 x 200; a 140 x 100 box leaves room for 136 x 96, the
            // scale is min(0.68, 0.48) = 0.48, and the look is drawn 96 x 96 at (22, 2).
            const glm::vec2 ts(pic->width() * 0.5f, pic->height());
            const glm::vec2 room = box.size() - glm::vec2(4.0f);
            const float s = std::min(room.x / ts.x, room.y / ts.y);
            const glm::vec2 sz = ts * s, at = (box.size() - sz) * 0.5f;
            ci.draw_texture_rect_region(pic, engine::Rect2(at, sz),
                                        engine::Rect2({left ? 0.0f : ts.x, 0.0f}, ts),
                                        left ? V4(0.7f, 0.7f, 0.72f, 1) : V4(1.0f));
        });
        d->mouse_filter = engine::MouseFilter::Ignore;
        MetaUI::full(MetaUI::put(b.get(), std::move(d)));
        auto band = MetaUI::panel(MetaUI::box(MetaUI::hex("#050c0dd9")));
        band->add_child(MetaUI::lbl(a.tr(cap), std::round(0.8f * E), MetaUI::hex(Armory::INK), f800, engine::TextAlign::Center));
        auto* bp = MetaUI::put(b.get(), std::move(band));
        // The top and bottom anchors both lie on the button's lower edge, so the band gets its
        // height from the negative top offset alone.
        bp->set_anchors(0, 1, 1, 1);
        bp->set_offset(engine::SIDE_TOP, -1.4f * E);
        b->pressed.connect(a, [&a, k] { a._compare(k); });
        return b;
    };
    cmp->add_child(half("before", {"قبل", "Before"}));
    cmp->add_child(MetaUI::lbl("«", std::round(1.2f * E), MetaUI::hex(Armory::GOLD)));
    cmp->add_child(half("after", {"بعد", "After"}));
    v->add_child(std::move(cmp));

    auto chips = std::make_unique<engine::FlowContainer>();
    chips->add_constant_override("h_separation", 5);
    chips->add_constant_override("v_separation", 5);
    for (const auto& t : Loadout::THEMES()) {
        auto n = MetaUI::box(V4(1, 1, 1, 0.05f), V4(1, 1, 1, 0.1f), 1, {0, 0, 0, 0}, {10, 0, 10, 0});
        auto hv = MetaUI::box(V4(1, 1, 1, 0.09f), MetaUI::hex(Armory::ACC), 1, {0, 0, 0, 0}, {10, 0, 10, 0});
        auto b = MetaUI::button(a.tr(t.n), n, hv, f700, std::round(0.82f * E), MetaUI::hex(Armory::INK));
        b->set_name("Theme_" + std::string(t.id));
        b->set_meta("no_click", true);
        b->set_custom_minimum_size({0, 44});
        const std::string id(t.id);
        b->pressed.connect(a, [&a, id] { a._theme(id); });
        chips->add_child(std::move(b));
    }
    const V4 gold = MetaUI::hex(Armory::GOLD);
    auto n = MetaUI::box(MetaUI::alpha(gold, 0.14f), MetaUI::alpha(gold, 0.6f), 1, {0, 0, 0, 0}, {10, 0, 10, 0});
    auto hv = MetaUI::box(MetaUI::alpha(gold, 0.24f), gold, 1, {0, 0, 0, 0}, {10, 0, 10, 0});
    auto r = MetaUI::button(a.tr({"تصادفی", "Random"}), n, hv, f700, std::round(0.82f * E), gold);
    r->set_name("Random");
    r->set_meta("no_click", true);
    r->set_icon(MetaUI::tex("assets/ui/armory/nav_random.webp"));
    r->icon_max_width = 1.3f * E;
    r->tooltip_text = a.tr({"ترکیب تصادفی", "Randomise"});
    r->set_custom_minimum_size({0, 44});
    r->pressed.connect(a, [&a] { a._random(); });
    chips->add_child(std::move(r));
    v->add_child(std::move(chips));
    c->add_child(std::move(v));
    return c;
}

}  // namespace zk
