#include "hud/site_tag.h"

#include <algorithm>
#include <cmath>

#include "hud/hud_draw.h"
#include "hud/hud_style.h"
#include "hud/hud_text.h"

namespace zk {

using engine::Rect2;
namespace hd = hud_draw;

SiteTag::SiteTag(std::string letter) : engine::Control("SiteTag"), id(std::move(letter)) {
    mouse_filter = engine::MouseFilter::Ignore;
    set_label("");
}

void SiteTag::set_label(std::string text) {
    label = std::move(text);
    const float tw = HudText::width(HudStyle::font(), 12, label);
    const glm::vec2 s(std::ceil(1 + 8 + 46 + 6 + tw + 6 + 18 + 4 + 1), 26);
    set_custom_minimum_size(s);
    set_size(s);
    queue_redraw();
}

void SiteTag::set_state(double p, bool h) {
    if (std::abs(p - prog) <= 0.004 && h == hot) return;
    prog = p;
    hot = h;
    ++redraws;
    queue_redraw();
}

float SiteTag::fill_width(double p) {
    if (p <= 0.0) return 0.0f;
    return std::max(2.0f, 46.0f * static_cast<float>(std::clamp(p, 0.0, 1.0)));
}

void SiteTag::_draw(engine::Canvas& c) {
    const float w = size().x, h = size().y;
    const Rect2 r(0, 0, w, h);
    if (hot)
        for (int i = 1; i <= 4; ++i) {
            const float g = 3.0f * static_cast<float>(i);
            hd::box(c, r.grown(g), glm::vec4(1.0f, 0.23f, 0.23f, 0.07f), glm::vec4(0.0f), 0.0f, 8.0f + g);
        }
    hd::box(c, r, hex("#0b1215d9"), hot ? hex("#ff3b3b") : hex("#ffb02e88"), 1.0f, 8.0f);
    const Rect2 badge(w - 23, 4, 18, 18);
    hd::box(c, badge, HudStyle::AMBER, glm::vec4(0.0f), 0.0f, 4.0f);
    HudText::draw(c, HudStyle::weighted(700), 11, id, badge.pos.x, badge.pos.y + 13, 18, HAlign::Center, hex("#1b1606"));
    const float lx = 1 + 8 + 46 + 6;
    HudText::draw(c, HudStyle::font(), 12, label, lx, 17.5f, w - 23 - 6 - lx, HAlign::Right, hex("#f2e6cf"));
    hd::box(c, Rect2(9, 10.5f, 46, 5), hex("#2a3438"), glm::vec4(0.0f), 0.0f, 3.0f);
    if (const float fw = fill_width(prog); fw > 0.0f) hd::box(c, Rect2(9, 10.5f, fw, 5), hex("#ff3b3b"), glm::vec4(0.0f), 0.0f, 3.0f);
}

}  // namespace zk
