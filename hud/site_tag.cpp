/*
 * Sizes, places and paints a small tag with a progress track, a label and a letter badge. Setting
 * the label fixes the tag's size, and _draw works back from that size, so the offsets in both must
 * agree. clamp_into only computes a position and moves nothing itself.
 */
#include "hud/site_tag.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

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
    // Border, padding, track, gap, label, gap, badge, padding and border, 90 in all besides the
    // label. A label 40.3 wide gives 131, and _draw then leaves it 41.
    const glm::vec2 s(std::ceil(1 + 8 + 46 + 6 + tw + 6 + 18 + 4 + 1), 26);
    set_custom_minimum_size(s);
    set_size(s);
    queue_redraw();
}

void SiteTag::set_state(double p, bool h) {
    // The comparison is with the last accepted progress, so slow drift adds up: of two steps of
    // 0.003 the first is skipped and the second redraws.
    if (std::abs(p - prog) <= 0.004 && h == hot) return;
    prog = p;
    hot = h;
    ++redraws;
    queue_redraw();
}

float SiteTag::fill_width(double p) {
    if (p <= 0.0) return 0.0f;
    // Any progress above zero shows at least 2 pixels: 0.01 would give 0.46 and becomes 2, while
    // 1.5 stops at 46.
    return std::max(2.0f, 46.0f * static_cast<float>(std::clamp(p, 0.0, 1.0)));
}

namespace {

bool overlaps(const Rect2& a, const Rect2& b) { return a.intersection(b).has_area(); }

glm::vec2 on_screen(glm::vec2 p, glm::vec2 sz, glm::vec2 vs) {
    // The inner max keeps the upper bound from going negative when the tag is larger than the
    // screen; it is then pinned to 0.
    return glm::clamp(p, glm::vec2(0.0f), glm::max(vs - sz, glm::vec2(0.0f)));
}

}  // namespace

glm::vec2 SiteTag::clamp_into(Rect2 want, glm::vec2 vs, std::span<const Rect2> keep_out) {
    Rect2 r(on_screen(want.pos, want.size, vs), want.size);
    auto clear = [&](const Rect2& t) {
        for (const Rect2& k : keep_out)
            if (overlaps(t, k)) return false;
        return true;
    };
    // r carries over from one rectangle to the next, so each is tested against the position the
    // earlier ones left.
    for (const Rect2& k : keep_out) {
        if (!overlaps(r, k)) continue;
        const glm::vec2 sz = r.size;
        const glm::vec2 tries[4] = {{k.pos.x - sz.x, r.pos.y}, {k.end().x, r.pos.y}, {r.pos.x, k.pos.y - sz.y},
                                    {r.pos.x, k.end().y}};
        glm::vec2 best = r.pos, fallback = r.pos;
        float best_d = INFINITY, fallback_d = INFINITY;
        for (const glm::vec2& t : tries) {
            const glm::vec2 p = on_screen(t, sz, vs);
            const Rect2 moved(p, sz);
            if (overlaps(moved, k)) continue;  // the screen edge leaves no room on this side
            const float d = glm::length(p - r.pos);
            if (clear(moved) && d < best_d) best = p, best_d = d;
            if (d < fallback_d) fallback = p, fallback_d = d;
        }
        // If no side leaves room, both candidates still hold r.pos and the tag stays where it is.
        r.pos = best_d < INFINITY ? best : fallback;
    }
    return r.pos;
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
