/*
 * Draws a one-line hint on a slanted plate with a blinking dot, centred in a fixed 720 wide
 * control. Setting the text asks for a redraw, and while there is text the clock advances and
 * repaints each frame for the blink. Empty text stops both.
 */
#include "hud/hint_chip.h"

#include <cmath>

#include "hud/hud_draw.h"
#include "hud/hud_text.h"
#include "hud/tr.h"

namespace zk {

using engine::Rect2;
namespace hd = hud_draw;

HintChip::HintChip() : engine::Control("HintChip") {
    mouse_filter = engine::MouseFilter::Ignore;
    set_custom_minimum_size({720, 34});
    set_size({720, 34});
}

void HintChip::set_text(std::string t) {
    // _t keeps running, so a new text does not restart the blink.
    _text = std::move(t);
    queue_redraw();
}

void HintChip::_process(double dt) {
    if (_text.empty()) return;
    _t += dt;
    queue_redraw();
}

void HintChip::_draw(engine::Canvas& c) {
    if (_text.empty()) return;
    const FontPtr f = HudStyle::font();
    const float tw = HudText::width(f, 12, _text);
    // Padding, dot, gap, text, padding. Text 200 wide gives 250, so x0 is 235.
    const float w = 16 + 7 + 9 + tw + 18;
    const float x0 = std::floor((size().x - w) * 0.5f);
    const glm::vec2 poly[4] = {{x0 + 10, 0}, {x0 + w, 0}, {x0 + w - 10, 32}, {x0, 32}};
    // Four faint copies overlap into a shadow that is darkest next to the plate.
    for (int i = 4; i >= 1; --i) {
        const glm::vec2 o(0.0f, static_cast<float>(i));
        const glm::vec2 sp[4] = {poly[0] + o, poly[1] + o, poly[2] + o, poly[3] + o};
        hd::fill(c, sp, glm::vec4(0, 0, 0, 0.08f));
    }
    const glm::vec4 top = hex("#0f1c21f2"), bot = hex("#0a1418f2");
    const glm::vec4 pc[4] = {top, top, bot, bot};
    c.draw_fan(poly, pc);
    const glm::vec2 ol[5] = {poly[0], poly[1], poly[2], poly[3], poly[0]};
    c.draw_polyline(ol, hex("#2ec4b655"), 1.0f);
    c.draw_line(poly[0] + glm::vec2(1, 1), poly[1] + glm::vec2(-1, 1), glm::vec4(1, 1, 1, 0.08f), 1.0f);
    const bool fa = Tr::is_fa();
    if (std::fmod(_t, 1.2) < 0.6) {
        // Persian puts the dot at the right end, and the text then starts at 18 instead of 32.
        const glm::vec2 dot(fa ? x0 + w - 21.5f : x0 + 19.5f, 16);
        c.draw_circle(dot, 7, hd::fade(HudStyle::TEAL, 0.2f), 20);
        c.draw_circle(dot, 3.5f, HudStyle::TEAL, 16);
    }
    HudText::draw(c, f, 12, _text, fa ? x0 + 18 : x0 + 32, 20.5f, tw, HAlign::Left, hex("#dff7f3"));
}

}  // namespace zk
