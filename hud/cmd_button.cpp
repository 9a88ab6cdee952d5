/*
 * Paints a command button from back to front: a halo and an icon or plain box, then a ring and a
 * badge on top. The owner sets the on flag, the badge and the disabled state from outside, and
 * _draw reads them each time it runs. The constructor stores the tip before it calls retranslate,
 * which makes the tooltip from it and can run again after a language change.
 */
#include "hud/cmd_button.h"

#include <algorithm>

#include "engine/gfx/canvas_material.h"
#include "hud/hud_draw.h"
#include "hud/hud_text.h"
#include "hud/tr.h"

namespace zk {

using engine::Rect2;

CmdButton::CmdButton(std::string g, std::string k, TexPtr icon, std::string tip)
    : engine::Button("", "CmdButton"), group(std::move(g)), key(std::move(k)), tex(std::move(icon)),
      tip_fa(std::move(tip)) {
    focus_mode = engine::FocusMode::None;
    mouse_filter = engine::MouseFilter::Stop;
    set_custom_minimum_size({50, 50});
    auto empty = std::make_shared<engine::StyleBoxEmpty>();
    // All six states share one empty style, so no themed frame shows around the icon in any of
    // them.
    for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        add_stylebox_override(s, empty);
    retranslate();
}

void CmdButton::retranslate() { tooltip_text = Tr::t(tip_fa); }

void CmdButton::_draw(engine::Canvas& c) {
    const bool hov = lifted();
    Rect2 r(glm::vec2(0.0f), size());
    if (hov) r.pos.y -= 2.0f;
    // Disabled buttons draw everything (badge included) through the luminance-grey material.
    const bool grey = disabled();
    // The material gives the luminance; the modulation darkens it to 55 % (luminance is linear).
    if (grey) {
        c.push_material(engine::CanvasMaterial::greyscale());
        c.push_modulate(glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
    }
    const glm::vec4 glow = hex("#2ee6c0");
    if (on)
        for (int i = 0; i < 3; ++i) {
            // The rings reach 2, 5 and 8 pixels out at strengths 0.18, 0.13 and 0.08, so the glow
            // thins outwards.
            const float g = 2.0f + 3.0f * static_cast<float>(i);
            hud_draw::box(c, r.grown(g), glm::vec4(0.0f), hud_draw::fade(glow, 0.18f - 0.05f * static_cast<float>(i)),
                          4.0f, 13.0f + 3.0f * static_cast<float>(i));
        }
    if (tex)
        c.draw_texture_rect(tex, r, false, hov ? glm::vec4(1.18f, 1.18f, 1.18f, 1.0f) : glm::vec4(1.0f));
    else
        hud_draw::box(c, r, hex("#0c1416"), hex("#1e2a2e"), 1.0f, 11.0f);
    if (on) hud_draw::box(c, r.grown(2.0f), glm::vec4(0.0f), glow, 2.0f, 13.0f);
    // Zero is still drawn as a badge; only a negative count hides it.
    if (badge >= 0) {
        const FontPtr nf = HudStyle::num_font();
        const std::string n = std::to_string(badge);
        const float tw = HudText::width(nf, 11, n);
        // Text 14 wide gives a pill of 22, while shorter text keeps the round 18 by 18 shape.
        const Rect2 pill(glm::vec2(-6.0f, -6.0f + (hov ? -2.0f : 0.0f)), glm::vec2(std::max(18.0f, tw + 8.0f), 18.0f));
        hud_draw::box(c, pill, grey ? hex("#3a3f41") : hex("#e8c447"), glm::vec4(0.0f), 0.0f, 9.0f);
        HudText::draw(c, nf, 11, n, pill.pos.x, pill.pos.y + 13.0f, pill.size.x, HAlign::Center,
                      grey ? hex("#888888") : hex("#1b1606"));
    }
    // Popped in the reverse order of the pushes, under the same flag, so the canvas stack stays
    // balanced.
    if (grey) {
        c.pop_modulate();
        c.pop_material();
    }
}

}  // namespace zk
