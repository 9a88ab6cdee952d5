/*
 * Moves a content child behind a clipped view and draws bars on top. _sort() sizes the child,
 * records the size it took and clamps the offset; the setters, the wheel and the bar geometry then
 * rely on that record through max_scroll(). Offset changes go through place_content(), which
 * repositions the child without another sort. Only the first sortable child is handled.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/style_box.h"

namespace zk::engine {

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    clip_contents = true;
    mouse_filter = MouseFilter::Pass;
}

void ScrollContainer::set_modes(ScrollMode h, ScrollMode v) {
    horizontal_mode = h;
    vertical_mode = v;
    update_minimum_size();
    queue_sort();
}

Control* ScrollContainer::content() const {
    const auto kids = sortable_children();
    return kids.empty() ? nullptr : kids.front();
}

// A scrolling axis asks for no room, which is what lets the container be smaller than its content.
glm::vec2 ScrollContainer::get_minimum_size() const {
    glm::vec2 m(0.0f);
    if (Control* c = content()) {
        const glm::vec2 cm = c->get_combined_minimum_size();
        if (horizontal_mode == ScrollMode::Disabled) m.x = cm.x;
        if (vertical_mode == ScrollMode::Disabled) m.y = cm.y;
    }
    return m;
}

// Content 500 high in a view of 200 leaves 300 to scroll; content that fits leaves 0. Until the
// first sort the recorded size is zero, so an offset set earlier is clamped to 0.
glm::vec2 ScrollContainer::max_scroll() const { return glm::max(_content_size - size(), glm::vec2(0.0f)); }

bool ScrollContainer::h_bar_visible() const {
    return horizontal_mode == ScrollMode::AlwaysShow || (horizontal_mode == ScrollMode::Auto && max_scroll().x > 0.0f);
}
bool ScrollContainer::v_bar_visible() const {
    return vertical_mode == ScrollMode::AlwaysShow || (vertical_mode == ScrollMode::Auto && max_scroll().y > 0.0f);
}

void ScrollContainer::set_scroll_horizontal(float v) {
    const float c = horizontal_mode == ScrollMode::Disabled ? 0.0f : std::clamp(v, 0.0f, max_scroll().x);
    // Asking for the offset already in force, or pushing further past an end, moves nothing and
    // emits nothing.
    if (c == _scroll.x) return;
    _scroll.x = c;
    place_content();
    scrolled.emit();
}

void ScrollContainer::set_scroll_vertical(float v) {
    const float c = vertical_mode == ScrollMode::Disabled ? 0.0f : std::clamp(v, 0.0f, max_scroll().y);
    if (c == _scroll.y) return;
    _scroll.y = c;
    // The content is moved before the signal, so listeners find it in its new place.
    place_content();
    scrolled.emit();
}

void ScrollContainer::place_content() {
    Control* c = content();
    if (!c) return;
    // In right-to-left layout, content 500 wide in a view of 200 sits at -300 for offset 0,
    // showing its right end, and at 0 for offset 300.
    const float x = is_rtl() ? -(max_scroll().x - _scroll.x) : -_scroll.x;
    c->set_position(glm::vec2(x, -_scroll.y));
    queue_redraw();
}

void ScrollContainer::_sort() {
    Control* c = content();
    if (!c) return;
    const glm::vec2 view = size();
    const glm::vec2 m = c->get_combined_minimum_size();
    glm::vec2 s = m;
    // Fill stretches the content to the view but never below its minimum. The Disabled line after
    // it overrides that with exactly the view size, even if the minimum is larger.
    if (horizontal_mode == ScrollMode::Disabled || (c->size_flags_h & SIZE_FILL)) s.x = std::max(m.x, view.x);
    if (horizontal_mode == ScrollMode::Disabled) s.x = view.x;
    if (vertical_mode == ScrollMode::Disabled || (c->size_flags_v & SIZE_FILL)) s.y = std::max(m.y, view.y);
    if (vertical_mode == ScrollMode::Disabled) s.y = view.y;
    c->set_size(s);
    // Read back from the child and not taken from s, so the scroll range follows the size it
    // really has.
    _content_size = c->size();
    // Shrunken content or a larger view can leave the old offset past the end. This correction
    // does not emit scrolled.
    _scroll = glm::clamp(_scroll, glm::vec2(0.0f), max_scroll());
    place_content();
}

Rect2 ScrollContainer::v_grabber_rect() const {
    if (!v_bar_visible() || _content_size.y <= 0.0f) return Rect2();
    const glm::vec2 sz = size(), ms = max_scroll();
    const float bw = bar_width();
    // The grabber takes the same share of the track as the view does of the content: view 200 and
    // content 500 give 80. At offset 150 of 300 it then starts at (200 - 80) * 150 / 300 = 60.
    const float h = std::min(sz.y, sz.y * sz.y / _content_size.y);
    const float y = ms.y > 0.0f ? (sz.y - h) * _scroll.y / ms.y : 0.0f;
    return Rect2(is_rtl() ? 0.0f : sz.x - bw, y, bw, h);
}

void ScrollContainer::_draw_over(Canvas& c) {
    const glm::vec4 col(1.0f, 1.0f, 1.0f, 0.25f);
    const std::shared_ptr<StyleBox> grab = get_stylebox("grabber"), track = get_stylebox("scroll");
    auto bar = [&](const Rect2& tr, const Rect2& g) {
        if (track) track->draw(c, tr);
        if (grab) grab->draw(c, g);
        else c.draw_rect(g, col);
    };
    const glm::vec2 sz = size(), ms = max_scroll();
    const float bw = bar_width();
    if (const Rect2 g = v_grabber_rect(); g.size.y > 0.0f) bar(Rect2(g.pos.x, 0.0f, bw, sz.y), g);
    if (h_bar_visible() && _content_size.x > 0.0f) {
        const float w = std::min(sz.x, sz.x * sz.x / _content_size.x);
        const float t = ms.x > 0.0f ? _scroll.x / ms.x : 0.0f;
        // Mirrored in right-to-left layout, so offset 0 puts the grabber at the right end.
        const float x = is_rtl() ? (sz.x - w) * (1.0f - t) : (sz.x - w) * t;
        bar(Rect2(0.0f, sz.y - bw, sz.x, bw), Rect2(x, sz.y - bw, w, bw));
    }
}

void ScrollContainer::_gui_input(UiEvent& e) {
    if (e.kind != UiEventKind::MouseButton || !e.pressed) return;
    const float before_x = _scroll.x, before_y = _scroll.y;
    const float d = e.button == MOUSE_WHEEL_UP ? -WHEEL : e.button == MOUSE_WHEEL_DOWN ? WHEEL : 0.0f;
    if (d == 0.0f) return;
    // The wheel scrolls sideways only when there is no vertical range at all; reaching the
    // vertical end does not switch axes.
    if (vertical_mode != ScrollMode::Disabled && max_scroll().y > 0.0f) set_scroll_vertical(_scroll.y + d);
    else if (horizontal_mode != ScrollMode::Disabled) set_scroll_horizontal(_scroll.x + d);
    // At the end of the range nothing moves and the event stays unhandled.
    if (_scroll.x != before_x || _scroll.y != before_y) e.handled = true;
}

}  // namespace zk::engine
