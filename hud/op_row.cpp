/*
 * Shows one operation as a row with a status pill, title, description and ring-framed icon, and
 * reports a tap on it. state() asks the simulation afresh for each draw and each tap, so the row
 * keeps no copy of the operation's status. Input runs as a gesture: a press records the start,
 * motion may turn it into a drag that scrolls the surrounding list, and the release counts as a
 * tap only if no drag began.
 */
#include "hud/op_row.h"

#include <algorithm>
#include <cmath>

#include "hud/hud_draw.h"
#include "hud/hud_text.h"
#include "hud/tr.h"
#include "sim/game_sim.h"
#include "sim/sfx_service.h"

namespace zk {

using engine::Rect2;
namespace hd = hud_draw;

OpRow::OpRow(const OpDef& op, GameSim* s, engine::ScrollContainer* scroller)
    : engine::Control("OpRow"), o(op), sim(s), sc(scroller) {
    mouse_filter = engine::MouseFilter::Pass;
    set_custom_minimum_size({336, 72});
    ic = HudStyle::tex(o.id == Name("water_cannon") ? std::string("assets/ui/icons/watercannon.png")
                                                     : "assets/ui/ops/" + std::string(o.icon.str()) + ".png");
}

OpView OpRow::state() const {
    // Without a simulation the row counts as locked, so it draws dimmed and cannot be triggered.
    if (!sim || !sim->ops) return OpView{Name("locked"), 0.0, 0.0, false};
    return sim->ops->state_of(o.id);
}

std::string OpRow::pill_text(const OpView& v) {
    const std::string_view s = v.state.str();
    if (s == "ready") return Tr::t("آماده");
    if (s == "active") return Tr::t("فعال") + " " + Tr::mmss(v.secs);
    if (s == "cool") return Tr::t("آماده در") + " " + Tr::mmss(v.secs);
    // Any other state, locked included, ends here, and only the used flag picks the wording.
    return Tr::t(v.used ? "استفاده شد" : "در این مرحله نیست");
}

void OpRow::_mouse_enter() {
    _hov = true;
    queue_redraw();
}

void OpRow::_mouse_exit() {
    _hov = false;
    queue_redraw();
}

void OpRow::_gui_input(engine::UiEvent& e) {
    const glm::mat3 g = global_transform();
    // Measured in global space because the row moves along with the list it scrolls; a local y
    // would shift under a pointer at rest.
    const float gy = (g * glm::vec3(e.pos, 1.0f)).y;
    if (e.is_press(engine::MOUSE_LEFT)) {
        _down = true;
        _drag = false;
        _y0 = gy;
        _s0 = sc ? sc->scroll_vertical() : 0.0f;
        return;
    }
    if (e.kind == engine::UiEventKind::MouseMotion && _down) {
        // Once travel passes 8 px the gesture stays a drag, even if the pointer comes back.
        if (!_drag && std::abs(gy - _y0) > 8.0f) _drag = true;
        if (_drag) {
            // Global travel is divided by the vertical scale: moving up 30 px at scale 1.5 scrolls
            // 20 units further. The floor prevents a division by zero.
            const float k = std::max(0.0001f, std::abs(g[1][1]));
            if (sc) sc->set_scroll_vertical(_s0 - (gy - _y0) / k);
            e.handled = true;
        }
        return;
    }
    if (e.is_release(engine::MOUSE_LEFT) && _down) {
        // Releasing outside the row cancels the tap.
        const bool tap = !_drag && has_point(e.pos);
        _down = false;
        _drag = false;
        e.handled = true;
        // The state is read again here, as it may have changed since the press.
        if (tap && state().state == Name("ready")) {
            if (sim && sim->sfx) sim->sfx->play("ui_click", 0.5);
            pressed.emit();
        }
        queue_redraw();
    }
}

void OpRow::_draw(engine::Canvas& c) {
    const OpView v = state();
    const std::string_view st = v.state.str();
    const float w = size().x, h = size().y;
    const bool ready = st == "ready", active = st == "active", locked = st == "locked";
    // Needs the matching pop at the end, under the same condition.
    if (locked) c.push_modulate(glm::vec4(1, 1, 1, 0.5f));
    const bool lit = _hov && ready && !_drag;
    hd::box(c, Rect2(0, 0, w, h), lit ? hex("#19d3c014") : hex("#ffffff05"),
            lit ? hex("#19d3c055") : active ? hex("#ffb02044") : hex("#ffffff0d"), 1.0f, 12.0f);

    glm::vec4 ring = hex("#19d3c0"), pill_col = hex("#19d3c0"), pill_bg = hex("#19d3c018");
    if (active) ring = pill_col = hex("#ffb020"), pill_bg = hex("#ffb02018");
    else if (st == "cool") ring = hex("#5f7479"), pill_col = hex("#9aa8ab"), pill_bg = hex("#ffffff0a");
    else if (locked) ring = hex("#3a4448"), pill_col = hex("#9aa8ab"), pill_bg = glm::vec4(0.0f);

    const glm::vec2 rc(w - 38, h * 0.5f);
    hd::arc(c, rc, 25, 0, hd::TAU, 48, 3.0f, hex("#ffffff12"));
    // Out-of-range values are clamped, so 1.2 draws one full turn.
    const float frac = static_cast<float>(std::clamp(v.ring, 0.0, 1.0));
    if (frac > 0.0f) {
        // The wider, fainter band goes first and glows around the solid ring.
        if (active) hd::arc(c, rc, 25, hd::TOP, hd::TOP + hd::TAU * frac, 48, 6.0f, hd::fade(ring, 0.3f));
        hd::arc(c, rc, 25, hd::TOP, hd::TOP + hd::TAU * frac, 48, 3.0f, ring);
    }
    // The icon floats over a soft shadow that falls 2 px lower and fades out over 9 px.
    const Rect2 ir(rc - glm::vec2(21), glm::vec2(42));
    hd::box(c, ir, glm::vec4(0.0f), glm::vec4(0.0f), 0.0f, 9.0f, glm::vec4(0, 0, 0, 0.35f), 9.0f, glm::vec2(0, 2));
    const float dim = ready || active ? 1.0f : 0.6f;
    if (ic) c.draw_texture_rect(ic, ir, false, glm::vec4(dim, dim, dim, 1.0f));

    const FontPtr f = HudStyle::font();
    const std::string pill = pill_text(v);
    // The pill grows with its text but never below 62 px: a 40 px text gives 62, a 60 px text 72.
    const float pw = std::max(62.0f, HudText::width(f, 10, pill) + 12);
    const Rect2 pr(10, h * 0.5f - 10, pw, 20);
    if (pill_bg.a > 0.0f) hd::box(c, pr, pill_bg, glm::vec4(0.0f), 0.0f, 6.0f);
    HudText::draw(c, f, 10, pill, pr.pos.x, pr.pos.y + 14, pw, HAlign::Center, pill_col);

    // The text column fills the space between pill and ring. At width 336 with a 62 px pill it
    // starts at 84 and is 174 wide; a longer pill narrows it.
    const float tx = pr.end().x + 12, tw = (rc.x - 40) - tx;
    const HAlign al = Tr::is_fa() ? HAlign::Right : HAlign::Left;
    HudText::draw_clipped(c, f, 13, Tr::t(o.title), tx, 24, tw, al, hex("#eef6f5"));
    HudText::draw_wrapped(c, f, 11, Tr::t(o.desc), tx, 42, tw, al, hex("#8d9da1"), 2);
    if (locked) c.pop_modulate();
}

}  // namespace zk
