/*
 * Shows one squad as a portrait disc that widens into a panel with text, pips and charges. The
 * values are read from the squad and the sim at each draw through live, count, selected and
 * accent, so nothing is cached here but the portrait and the tooltip. Hovering changes the minimum
 * size through _relayout, and a left press is passed on through picked.
 */
#include "hud/squad_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/hud_draw.h"
#include "hud/hud_text.h"
#include "hud/tr.h"
#include "sim/game_sim.h"
#include "sim/water_cannon.h"

namespace zk {

using engine::Rect2;
namespace hd = hud_draw;

namespace {

// Picks the format by language and fills in one number, or two when b is not negative. Both
// formats must hold as many %d as numbers are passed.
std::string with_id(const char* fa_fmt, const char* en_fmt, int a, int b = -1) {
    char buf[96];
    const char* fmt = Tr::is_fa() ? fa_fmt : en_fmt;
    if (b < 0) std::snprintf(buf, sizeof buf, fmt, a);
    else std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

}  // namespace

SquadCard::SquadCard(Squad* squad, GameSim* s) : engine::Control("SquadCard"), sq(squad), sim(s) {
    mouse_filter = engine::MouseFilter::Stop;
    size_flags_h = engine::SIZE_SHRINK_END;
    set_custom_minimum_size({80, CARD_H});
    portrait = HudStyle::tex(portrait_path(*sq));
    retranslate();
}

float SquadCard::column_scale(int n, float avail_h, float z) {
    if (n <= 0) return z;
    // n cards have n - 1 gaps between them: 6 cards need 530, so with 424 pixels available the
    // scale is 0.8 if z is 1.
    const float h = static_cast<float>(n) * CARD_H + static_cast<float>(n - 1) * GAP;
    return std::clamp(avail_h / h, 0.0f, z);
}

std::string SquadCard::portrait_path(const Squad& s) {
    if (s.vehicle) return "assets/ui/portraits/water_cannon.png";
    // The second modulo keeps the result in 1 to 6 for ids below 1 as well: 7 gives 1, and 0 gives
    // 6.
    const int k = ((s.id - 1) % 6 + 6) % 6 + 1;
    return "assets/ui/portraits/p" + std::to_string(k) + ".png";
}

// The Persian word doubles as the key that status_line hands to Tr::t. An unknown stance gives an
// empty word.
std::string SquadCard::stance_word(std::string_view st) {
    if (st == "idle") return "ایستاده";
    if (st == "brace") return "دیوار سپر";
    if (st == "aim") return "نشانه";
    if (st == "baton") return "باتوم";
    if (st == "arrest") return "دستگیری";
    return {};
}

std::string SquadCard::truck_word(std::string_view st) {
    if (st == "off") return "خارج از صحنه";
    if (st == "moving") return "در حال حرکت";
    if (st == "spraying") return "در حال آب‌پاشی";
    if (st == "deployed") return "مستقر";
    return {};
}

// The tooltip is stored as finished text, so this has to run again after a change of language.
void SquadCard::retranslate() { tooltip_text = with_id("گردان %d — کلید %d", "Squad %d — key %d", sq->id, sq->id); }

int SquadCard::live() const {
    // A vehicle counts as a single unit, and without a sim it counts as lost.
    if (sq->vehicle) return sim && sim->squad_alive(sq) ? 1 : 0;
    return sq->live_count();
}

int SquadCard::count() const { return sq->vehicle ? 1 : static_cast<int>(sq->units.size()); }

bool SquadCard::selected() const {
    return sim && std::find(sim->selected.begin(), sim->selected.end(), sq) != sim->selected.end();
}

glm::vec4 SquadCard::accent() const {
    const int l = live(), n = count();
    // The order matters: a lost squad stays grey even while selected, and selection hides the low
    // strength colour. Half counts as low, so 3 of 6 is orange and 4 of 6 blue.
    if (l == 0) return hex("#5a6468");
    if (selected()) return hex("#19d3c0");
    if (l * 2 <= n) return hex("#ff5a36");
    return hex("#3b82f6");
}

std::string SquadCard::status_line() const {
    if (sq->vehicle) {
        // A missing truck reads as off, with a dash in place of the time.
        const WaterCannon* wc = sim ? sim->wc.get() : nullptr;
        const std::string word = Tr::t(truck_word(wc ? wc->status().str() : "off"));
        const std::string left = wc && wc->active() ? Tr::mmss(std::max(0.0, wc->stay)) : "—";
        return word + "   " + left;
    }
    return Tr::t(stance_word(sq->stance.str())) + "   " + std::to_string(live()) + "/" + std::to_string(count());
}

void SquadCard::_relayout() {
    // Code that changes open must call this as well, since the flag alone does not alter the size.
    set_custom_minimum_size(expanded() ? glm::vec2(268, CARD_H) : glm::vec2(80, CARD_H));
    queue_redraw();
}

void SquadCard::_mouse_enter() {
    _hovered = true;
    _relayout();
}

void SquadCard::_mouse_exit() {
    _hovered = false;
    _relayout();
}

void SquadCard::_gui_input(engine::UiEvent& e) {
    if (!e.is_press(engine::MOUSE_LEFT)) return;
    e.handled = true;
    picked.emit(sq, e.shift);
}

void SquadCard::_draw(engine::Canvas& c) {
    const float w = size().x;
    const int l = live(), n = count();
    // The max avoids dividing by zero for a squad without units, which then shows no arc.
    const float health = static_cast<float>(l) / static_cast<float>(std::max(1, n));
    const bool sel = selected();
    const glm::vec4 acc = accent();
    // Measured from the right edge, so the text area opens to the left of the disc: x is 40 at
    // width 80 and 228 at width 268.
    const glm::vec2 pc(w - 40, 40);
    const bool fa = Tr::is_fa();
    const FontPtr f = HudStyle::font();

    if (expanded()) {
        const glm::vec4 edge(acc.r * 0.7f, acc.g * 0.7f, acc.b * 0.7f, acc.a);
        hd::box(c, Rect2(glm::vec2(0.0f), size()), hex("#0b1215e6"), edge, 1.0f, 16.0f);
        // At width 268 the text runs from 10 to 182, clear of the selection ring, which begins
        // near 187.
        const float tx = 10, tw = w - 96;
        const HAlign al = fa ? HAlign::Right : HAlign::Left;
        const std::string title =
            with_id("گردان %d", "Squad %d", sq->id) + "  ·  " + Tr::t(sq->name_fa);
        HudText::draw_clipped(c, f, 13, title, tx, 22, tw, al, HudStyle::TEXT);
        HudText::draw_clipped(c, f, 12, status_line(), tx, 40, tw, al, sel ? HudStyle::TEAL : HudStyle::MUTE);
        if (!sq->vehicle) {
            // Pips, one per officer, from the reading start of the text area.
            for (size_t i = 0; i < sq->units.size(); ++i) {
                const float off = 10.0f * static_cast<float>(i);
                const float x = fa ? tx + tw - 12 - off : tx + off;
                const Rect2 pr(x, 48, 7, 7);
                if (sq->units[i]->live()) c.draw_rect(pr, hex("#cfe9e5"));
                else {
                    c.draw_line(pr.pos, pr.end(), hex("#ff5a36"), 1.5f);
                    c.draw_line({pr.pos.x, pr.end().y}, {pr.end().x, pr.pos.y}, hex("#ff5a36"), 1.5f);
                }
            }
            const int counts[3] = {sq->c_fire, sq->c_gas, sq->c_smoke};
            const char* icons[3] = {"fire", "teargas", "smoke"};
            for (int i = 0; i < 3; ++i) {
                const float off = 42.0f * static_cast<float>(i);
                const float x = fa ? tx + tw - 40 - off : tx + off;
                // Charges at zero are faded but keep their place, so the other icons do not shift.
                const float a = counts[i] == 0 ? 0.35f : 1.0f;
                if (auto t = HudStyle::icon(icons[i])) c.draw_texture_rect(t, Rect2(x, 60, 16, 16), false, glm::vec4(1, 1, 1, a));
                HudText::draw(c, f, 12, std::to_string(counts[i]), x + 19, 73, 20, HAlign::Left,
                              hd::fade(HudStyle::TEXT, a));
            }
        }
    }

    c.draw_circle(pc, 39, hex("#0b1215f0"), 48);
    // The arc covers the live share of a full turn: 3 of 4 officers give three quarters.
    if (health > 0.0f) c.draw_arc(pc, 37.5f, hd::TOP, hd::TOP + hd::TAU * health, 48, acc, 3.5f);
    HudStyle::draw_tex_circle(c, portrait, pc, 34, glm::vec4(1, 1, 1, l == 0 ? 0.5f : 1.0f));
    if (sel) c.draw_arc(pc, 40, 0, hd::TAU, 48, hd::fade(acc, 0.5f), 2.0f);
    // Centred 33 below the disc's centre, so the badge spans y 64 to 82 and sits across the ring.
    const Rect2 kb(pc + glm::vec2(-11, 33 - 9), glm::vec2(22, 18));
    hd::box(c, kb, hex("#0b1215"), acc, 1.0f, 6.0f);
    HudText::draw(c, HudStyle::num_font(), 12, std::to_string(sq->id), kb.pos.x, kb.pos.y + 13.5f, 22, HAlign::Center,
                  HudStyle::TEXT);
}

}  // namespace zk
