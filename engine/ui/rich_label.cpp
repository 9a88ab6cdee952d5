/*
 * Parses markup into styled spans and sets them side by side on one line. set_markup() fills
 * _spans and marks the layouts stale; build() then makes one layout per span, index for index, and
 * sums up the width, ascent and height. get_minimum_size() and _draw() both call build() first, so
 * they work from the same measurements.
 */
#include "engine/ui/rich_label.h"

#include <cmath>

#include "engine/ui/text_painter.h"

namespace zk::engine {

// Each pair of hex digits becomes one channel, and alpha stays 1 when only six digits are given:
// "ff8000" reads as 255, 128, 0 and yields about 1, 0.502, 0. A wrong length or a single bad digit
// returns the fallback whole, never a partly read colour.
glm::vec4 parse_hex_color(std::string_view s, glm::vec4 fallback) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return fallback;
    glm::vec4 c(1.0f);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char ch = s[i * 2 + k];
            int d = 0;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else return fallback;
            v = v * 16 + d;
        }
        c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
    }
    return c;
}

RichLabel::RichLabel(std::string markup, std::string name) : Control(std::move(name)) {
    mouse_filter = MouseFilter::Ignore;
    set_markup(std::move(markup));
}

void RichLabel::set_markup(std::string m) {
    _markup = std::move(m);
    _spans.clear();
    std::vector<glm::vec4> colors;
    std::vector<float> sizes;
    Span cur;
    // Ends the running span and starts the next with the styles on top of the stacks. It runs
    // before a stack changes, so text keeps the style it was read under, and again afterwards, so
    // the following text gets the new one. The second call adds no span because the text is empty
    // by then.
    auto flush = [&] {
        if (!cur.text.empty()) _spans.push_back(cur);
        cur.text.clear();
        cur.has_color = !colors.empty();
        cur.color = colors.empty() ? glm::vec4(1.0f) : colors.back();
        cur.size = sizes.empty() ? 0.0f : sizes.back();
    };
    for (size_t i = 0; i < _markup.size();) {
        if (_markup[i] == '[') {
            const size_t close = _markup.find(']', i);
            if (close != std::string::npos) {
                const std::string_view tag(_markup.data() + i + 1, close - i - 1);
                bool known = true;
                if (tag.starts_with("color=")) {
                    flush();
                    // A malformed colour still pushes an entry (white), so its closing tag removes
                    // this one and not an outer colour.
                    colors.push_back(parse_hex_color(tag.substr(6)));
                } else if (tag == "/color" && !colors.empty()) {
                    flush();
                    colors.pop_back();
                } else if (tag.starts_with("font_size=")) {
                    flush();
                    float v = 0.0f;
                    // std::stof throws when there is no number or it is out of range. The size
                    // then becomes 0, the label's own size, and is still pushed to keep the
                    // closing tags paired.
                    try {
                        v = std::stof(std::string(tag.substr(10)));
                    } catch (...) {
                        v = 0.0f;
                    }
                    sizes.push_back(v > 0.0f ? v : 0.0f);
                } else if (tag == "/font_size" && !sizes.empty()) {
                    flush();
                    sizes.pop_back();
                } else {
                    // Unknown tags, and closing tags with nothing open, stay visible. Only the
                    // bracket itself is consumed below, so a known tag further inside is still
                    // found.
                    known = false;
                }
                if (known) {
                    flush();
                    i = close + 1;
                    continue;
                }
            }
        }
        cur.text.push_back(_markup[i++]);
    }
    flush();
    _built = false;
    update_minimum_size();
    queue_redraw();
}

std::string RichLabel::plain_text() const {
    std::string s;
    for (const Span& sp : _spans) s += sp.text;
    return s;
}

namespace {
// A span's full advance: unlike a line's width it keeps the spaces at its ends, which separate
// it from the next span.
float span_width(TextLayout& t) {
    float w = 0.0f;
    for (const ShapedCluster& c : t.clusters())
        if (c.start >= 0) w += c.advance;
    return w;
}
}  // namespace

void RichLabel::build() const {
    const auto font = get_font();
    const float size = get_font_size();
    // New markup clears _built; font and size are compared here because they can change without
    // set_markup().
    if (_built && font == _font_used && size == _size_used) return;
    _built = true;
    _font_used = font;
    _size_used = size;
    TextLayout whole;
    TextStyle st;
    st.font = font;
    st.size = size;
    whole.set_style(st);
    whole.set_text(plain_text());
    whole.layout(0.0f);
    // The whole text is laid out just to learn its reading direction, which is then imposed on
    // each span so that a foreign word does not decide for itself.
    _rtl = !whole.lines().empty() && whole.lines()[0].rtl;
    _layouts.assign(_spans.size(), TextLayout());
    _w = _ascent = _h = 0.0f;
    float descent = 0.0f;
    for (size_t i = 0; i < _spans.size(); ++i) {
        TextStyle s = st;
        if (_spans[i].size > 0.0f) s.size = _spans[i].size;
        s.direction = _rtl ? TextDirection::RTL : TextDirection::LTR;
        _layouts[i].set_style(s);
        _layouts[i].set_text(_spans[i].text);
        _layouts[i].layout(0.0f);
        _w += span_width(_layouts[i]);
        _ascent = std::max(_ascent, _layouts[i].ascent());
        descent = std::max(descent, _layouts[i].descent());
    }
    // The highest ascent and the deepest descent may come from different spans: ascents 20 and 12
    // with descents 4 and 6 give 26.
    _h = _ascent + descent;
}

glm::vec2 RichLabel::get_minimum_size() const {
    build();
    return glm::ceil(glm::vec2(_w, _h));
}

void RichLabel::_draw(Canvas& c) {
    build();
    const glm::vec4 base = get_color("font_color", glm::vec4(1.0f));
    float x = 0.0f;
    // Left means the reading start, so the right edge is used for Left in right-to-left text and
    // for the remaining alignment in left-to-right text.
    if (alignment == TextAlign::Center) x = std::floor((size().x - _w) * 0.5f);
    else if ((alignment == TextAlign::Left) == _rtl) x = size().x - _w;
    const float y0 = std::floor((size().y - _h) * 0.5f);
    // Spans follow each other from the reading start: leftwards in right-to-left text.
    float pen = _rtl ? x + _w : x;
    for (size_t i = 0; i < _spans.size(); ++i) {
        TextLayout& t = _layouts[i];
        const float w = span_width(t);
        // The painter takes a span's left edge, so here the pen moves before drawing. Starting at
        // 100, spans 30 and 20 wide land at 70 and 50.
        if (_rtl) pen -= w;
        const glm::vec4 col = _spans[i].has_color ? _spans[i].color : base;
        // A span with a smaller ascent is lowered to the shared baseline: 12 against a common 20
        // starts 8 pixels further down.
        TextPainter::shared().draw(c, t, glm::vec2(pen, y0 + _ascent - t.ascent()), w, TextAlign::Left, -1, col);
        if (!_rtl) pen += w;
    }
}

}  // namespace zk::engine
