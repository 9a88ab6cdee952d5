/*
 * Measures and paints a block of text from one cached layout. Setters that affect shaping or line
 * breaking go through changed(), which drops the cache and asks for a new minimum size; the next
 * get_minimum_size() or _draw() rebuilds it in layout_at(). Measuring and drawing share that
 * single cache, so a call with another width breaks the lines again in place. The visible
 * character count affects drawing alone and just queues a redraw.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/ui/text_painter.h"

namespace zk::engine {
namespace {
// Must cover each field that style() fills in: one left out here could change without the cached
// text being shaped again.
bool same_style(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.size == b.size && a.direction == b.direction && a.line_spacing == b.line_spacing &&
           a.extra_top == b.extra_top && a.extra_bottom == b.extra_bottom && a.uppercase == b.uppercase;
}
}  // namespace

Label::Label(std::string text, std::string name) : Control(std::move(name)), _text(std::move(text)) {
    mouse_filter = MouseFilter::Ignore;
}

// Wrap mode, overrun and line limit are not part of the style comparison in layout_at(), so
// without this reset a change to them would go unnoticed at an unchanged width.
void Label::changed() {
    _shaped = false;
    _width_used = -1.0f;
    update_minimum_size();
    queue_redraw();
}

void Label::set_text(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    changed();
}
void Label::set_autowrap(TextWrap w) {
    _wrap = w;
    changed();
}
void Label::set_overrun(TextOverrun o) {
    _overrun = o;
    changed();
}
void Label::set_max_lines_visible(int n) {
    _max_lines = n;
    changed();
}
void Label::set_uppercase(bool u) {
    _upper = u;
    changed();
}
void Label::set_text_direction(LabelDirection d) {
    _dir = d;
    changed();
}
void Label::set_extra_spacing(float top, float bottom) {
    _extra_top = top;
    _extra_bottom = bottom;
    changed();
}
void Label::set_visible_characters(int n) {
    _visible_chars = n;
    queue_redraw();
}
void Label::set_visible_ratio(float r) {
    // The ratio becomes a count at once, so a later set_text() does not rescale it. With 10
    // characters 0.55 gives floor(5.5) = 5, a negative ratio gives 0, and 1 or more gives -1.
    set_visible_characters(r >= 1.0f ? -1 : static_cast<int>(std::floor(std::max(0.0f, r) * static_cast<float>(char_count()))));
}

TextStyle Label::style() const {
    TextStyle st;
    st.font = get_font();
    st.size = get_font_size();
    st.line_spacing = get_constant("line_spacing", 0.0f);
    st.extra_top = _extra_top;
    st.extra_bottom = _extra_bottom;
    st.uppercase = _upper;
    switch (_dir) {
        case LabelDirection::Auto: st.direction = TextDirection::Auto; break;
        case LabelDirection::LTR: st.direction = TextDirection::LTR; break;
        case LabelDirection::RTL: st.direction = TextDirection::RTL; break;
        case LabelDirection::Inherit: st.direction = is_rtl() ? TextDirection::RTL : TextDirection::LTR; break;
    }
    return st;
}

TextLayout& Label::layout_at(float width) const {
    // Read anew on every call, so a changed font, theme constant or inherited direction is noticed
    // even though no setter ran.
    const TextStyle st = style();
    if (!_shaped || !same_style(st, _style_used)) {
        _layout.set_style(st);
        _layout.set_text(_text);
        _style_used = st;
        _shaped = true;
        // Freshly shaped text has no lines yet; no real width equals -1, so the block below is
        // sure to run.
        _width_used = -1.0f;
    }
    if (width != _width_used) {
        const bool cut = _overrun != TextOverrun::Off;
        // Width 0 means no limit. Text that neither wraps nor overruns keeps its natural width
        // whatever size the control has.
        _layout.layout(_wrap == TextWrap::Off && !cut ? 0.0f : width, _wrap, _max_lines, _overrun == TextOverrun::Ellipsis);
        _width_used = width;
    }
    return _layout;
}

TextLayout& Label::layout() { return layout_at(size().x); }

glm::vec2 Label::get_minimum_size() const {
    if (_wrap == TextWrap::Off) {
        // With clip or ellipsis the minimum width is 0, so a parent may shrink the label below its
        // text. The width is held at 1 or more because 0 would lift the limit.
        TextLayout& t = layout_at(_overrun == TextOverrun::Off ? 0.0f : std::max(size().x, 1.0f));
        const float w = _overrun == TextOverrun::Off ? std::ceil(t.width()) : 0.0f;
        return {w, std::ceil(t.height())};
    }
    // Wrapped text is as tall as it gets at the current width; before a width is given the
    // text stands on one line.
    TextLayout& t = layout_at(size().x > 0.0f ? size().x : 0.0f);
    return {0.0f, std::ceil(t.height())};
}

void Label::_size_changed() {
    // Otherwise the measured size does not depend on the control's width, and a resize needs no
    // new measurement.
    if (_wrap != TextWrap::Off || _overrun != TextOverrun::Off) update_minimum_size();
}

void Label::_draw(Canvas& c) {
    if (_text.empty()) return;
    TextLayout& t = layout_at(size().x);
    float y = 0.0f;
    // Floored to a whole pixel: height 30 with text 17 high gives 6.5, so 6. Text taller than the
    // control gives a negative offset and sticks out at both ends.
    if (_valign == VAlign::Center) y = std::floor((size().y - t.height()) * 0.5f);
    else if (_valign == VAlign::Bottom) y = size().y - t.height();
    const bool clip = _overrun == TextOverrun::Clip;
    if (clip) c.push_clip(Rect2(glm::vec2(0.0f), size()));
    TextEffects fx;
    fx.shadow_color = get_color("font_shadow_color", glm::vec4(0.0f));
    fx.shadow_offset = {get_constant("shadow_offset_x", 1.0f), get_constant("shadow_offset_y", 1.0f)};
    fx.outline = get_constant("outline_size", 0.0f);
    fx.outline_color = get_color("font_outline_color", glm::vec4(0, 0, 0, 1));
    // The visible count goes to the painter and not to the layout, so lines keep their places
    // while text is being revealed.
    TextPainter::shared().draw(c, t, glm::vec2(0.0f, y), size().x, _halign, _visible_chars,
                               get_color("font_color", glm::vec4(1.0f)), fx);
    if (clip) c.pop_clip();
}

}  // namespace zk::engine
