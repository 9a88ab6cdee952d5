/*
 * Turns a font, size, string and box into a shaped layout, then measures or paints from it.
 * Measuring and drawing both go through layout(), which looks the request up in one static map and
 * shapes only on a miss. Callers give vertical positions as baselines, and the drawing calls
 * subtract the ascent to get the top edge the painter takes.
 */
#include "hud/hud_text.h"

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/text_painter.h"

namespace zk {

namespace {

constexpr size_t CACHE_MAX = 1024;

struct Entry {
    engine::TextLayout layout;
};

std::unordered_map<std::string, std::unique_ptr<Entry>>& cache() {
    static std::unordered_map<std::string, std::unique_ptr<Entry>> c;
    return c;
}

}  // namespace

// The returned reference points into the cache. It dies when a later miss finds the cache full and
// clears it, so finish with one layout before asking for another text.
engine::TextLayout& HudText::layout(const FontPtr& f, float size, std::string_view text, float wrap_w, int max_lines) {
    std::string key;
    key.reserve(text.size() + 48);
    key += std::to_string(reinterpret_cast<uintptr_t>(f.get()));
    key += '|';
    // Sizes are keyed in quarter pixels: 11 and 11.1 both give 44 and share whichever layout was
    // shaped first.
    key += std::to_string(std::lround(size * 4.0f));
    key += '|';
    key += std::to_string(std::lround(wrap_w));
    key += '|';
    key += std::to_string(max_lines);
    key += '|';
    // The text goes last, behind four numeric fields, so a '|' inside it cannot be mistaken for a
    // separator.
    key += text;
    auto& c = cache();
    if (auto it = c.find(key); it != c.end()) return it->second->layout;
    // Widgets draw from a handful of texts; when the cache fills (many changing numbers) start over.
    if (c.size() >= CACHE_MAX) c.clear();
    auto e = std::make_unique<Entry>();
    engine::TextStyle st;
    st.font = f ? f : engine::Font::default_font();
    st.size = size;
    e->layout.set_style(st);
    e->layout.set_text(text);
    e->layout.layout(wrap_w, wrap_w > 0.0f ? engine::TextWrap::WordSmart : engine::TextWrap::Off, max_lines,
                     max_lines > 0);
    // Taken before the move below, which leaves e null; the layout itself stays where it is on the
    // heap.
    engine::TextLayout& out = e->layout;
    c.emplace(std::move(key), std::move(e));
    return out;
}

float HudText::width(const FontPtr& f, float size, std::string_view text) {
    // Empty text returns early and so never takes a cache slot.
    if (text.empty()) return 0.0f;
    return layout(f, std::round(size), text).width();
}

float HudText::height(const FontPtr& f, float size, std::string_view text, float wrap_w, int max_lines) {
    if (text.empty()) return 0.0f;
    return layout(f, size, text, wrap_w, max_lines).height();
}

float HudText::draw(engine::Canvas& c, const FontPtr& f, float size, std::string_view text, float x, float y, float w,
                    HAlign align, glm::vec4 col) {
    if (text.empty()) return 0.0f;
    engine::TextLayout& t = layout(f, size, text);
    const float tw = t.width();
    float left = x;
    // With x 10, w 100 and a text 30 px wide, Center starts at 45 and Right at 80.
    if (align == HAlign::Center) left = x + (w - tw) * 0.5f;
    else if (align == HAlign::Right) left = x + w - tw;
    // The box passed on is exactly as wide as the text, so the painter's reading-order alignment
    // has no slack in which to shift right-to-left text.
    engine::TextPainter::shared().draw(c, t, glm::vec2(left, y - t.ascent()), tw, engine::TextAlign::Left, -1, col);
    return tw;
}

void HudText::draw_wrapped(engine::Canvas& c, const FontPtr& f, float size, std::string_view text, float x, float y,
                           float w, HAlign align, glm::vec4 col, int max_lines) {
    if (text.empty()) return;
    engine::TextLayout& t = layout(f, size, text, w, max_lines);
    // Each line keeps its own alignment inside the box; reading-start alignment is mapped per side.
    const engine::TextAlign a = align == HAlign::Center ? engine::TextAlign::Center : engine::TextAlign::Left;
    if (align == HAlign::Right || align == HAlign::Left) {
        // The first line's direction decides for the whole block.
        const bool rtl = !t.lines().empty() && t.lines().front().rtl;
        const bool start_is_right = rtl;
        // The painter's Left means the reading start: right-to-left text placed Right gets Left,
        // and placed Left gets Right.
        const engine::TextAlign ta = (align == HAlign::Right) == start_is_right ? engine::TextAlign::Left
                                                                                 : engine::TextAlign::Right;
        engine::TextPainter::shared().draw(c, t, glm::vec2(x, y - t.ascent()), w, ta, -1, col);
        return;
    }
    engine::TextPainter::shared().draw(c, t, glm::vec2(x, y - t.ascent()), w, a, -1, col);
}

void HudText::draw_clipped(engine::Canvas& c, const FontPtr& f, float size, std::string_view text, float x, float y,
                           float w, HAlign align, glm::vec4 col) {
    if (text.empty() || w <= 0.0f) return;
    engine::TextLayout& t = layout(f, size, text);
    // The 2 px to spare above and below leave room for strokes that overshoot the line, so the cut
    // falls on the sides.
    c.push_clip(engine::Rect2(x, y - t.ascent() - 2.0f, w, t.line_height() + 4.0f));
    draw(c, f, size, text, x, y, w, align, col);
    c.pop_clip();
}

}  // namespace zk
