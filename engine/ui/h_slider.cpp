/*
 * Maps pointer positions and arrow keys to a stepped value and draws the track, the filled part
 * and the grabber from it. Input goes through value_at to set_value, the one place that changes
 * the value, and ratio turns it back into a width for _draw. A drag lasts from the press to a
 * release or a cancelled press, and both ends emit drag_ended.
 */
#include "engine/ui/h_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/texture.h"

namespace zk::engine {

HSlider::HSlider(std::string name) : Control(std::move(name)) { focus_mode = FocusMode::All; }

void HSlider::set_range(double lo, double hi, double step_size) {
    min_value = lo;
    // Keeps the bounds in order, which std::clamp requires. The value is then fitted to the new
    // range and may emit value_changed.
    max_value = std::max(lo, hi);
    step = step_size;
    set_value(_value);
}

void HSlider::set_value(double v) {
    v = std::clamp(v, min_value, max_value);
    // Steps count from the minimum. The second clamp is needed when the range is not a whole
    // number of steps: for 0 to 10 with step 4, 10 rounds to 12 and comes back to 10.
    if (step > 0.0) v = std::clamp(min_value + std::round((v - min_value) / step) * step, min_value, max_value);
    if (v == _value) return;
    _value = v;
    queue_redraw();  // before the signal: a handler may free the slider
    value_changed.emit(v);
}

float HSlider::ratio() const {
    const double span = max_value - min_value;
    // An empty range gives 0 instead of dividing by zero.
    return span > 0.0 ? static_cast<float>((_value - min_value) / span) : 0.0f;
}

double HSlider::value_at(float x) const {
    const float w = size().x;
    // Without a width there is no position to read, so the value stays.
    if (w <= 0.0f) return _value;
    float t = std::clamp(x / w, 0.0f, 1.0f);
    if (is_rtl()) t = 1.0f - t;
    return min_value + static_cast<double>(t) * (max_value - min_value);
}

glm::vec2 HSlider::get_minimum_size() const {
    float h = track_height;
    if (grabber) h = std::max(h, static_cast<float>(grabber->height()));
    return {0.0f, h};
}

void HSlider::_draw(Canvas& c) {
    const glm::vec2 sz = size();
    const float y = std::floor((sz.y - track_height) * 0.5f);
    const Rect2 track(0.0f, y, sz.x, track_height);
    if (auto sb = get_stylebox("slider")) sb->draw(c, track);
    const bool hot = _dragging || is_hovered();
    const float fw = sz.x * ratio();
    const Rect2 fill(is_rtl() ? sz.x - fw : 0.0f, y, fw, track_height);
    if (auto sb = get_stylebox(hot ? "grabber_area_highlight" : "grabber_area")) sb->draw(c, fill);
    const auto& g = hot && grabber_highlight ? grabber_highlight : grabber;
    if (g) {
        const glm::vec2 gs(static_cast<float>(g->width()), static_cast<float>(g->height()));
        const float cx = is_rtl() ? sz.x - fw : fw;
        c.draw_texture(g, glm::floor(glm::vec2(cx - gs.x * 0.5f, (sz.y - gs.y) * 0.5f)));
    }
}

void HSlider::_gui_input(UiEvent& e) {
    if (e.kind == UiEventKind::MouseButton && e.button == MOUSE_LEFT) {
        e.handled = true;
        queue_redraw();
        if (e.pressed) {
            _dragging = true;
            // Stored before the value jumps to the pointer, so a plain click that changes the
            // value also reports true in drag_ended.
            _drag_start = _value;
            set_value(value_at(e.pos.x));
        } else if (_dragging) {
            _dragging = false;
            drag_ended.emit(_value != _drag_start);
        }
    } else if (e.kind == UiEventKind::MouseMotion && _dragging) {
        e.handled = true;
        set_value(value_at(e.pos.x));
    } else if (e.kind == UiEventKind::Key && e.pressed && (e.key == KEY_LEFT || e.key == KEY_RIGHT)) {
        // Without a step an arrow key moves a twentieth of the range, 5 for 0 to 100.
        const double s = step > 0.0 ? step : (max_value - min_value) / 20.0;
        // In RTL the comparison flips, so the right key lowers the value.
        const bool up = (e.key == KEY_RIGHT) != is_rtl();
        set_value(_value + (up ? s : -s));
        e.handled = true;
    }
}

}  // namespace zk::engine

namespace zk::engine {

void HSlider::_press_cancelled() {
    // Without a drag there is nothing to end, so drag_ended is not sent a second time. The value
    // reached so far is kept.
    if (!_dragging) return;
    _dragging = false;
    queue_redraw();
    drag_ended.emit(_value != _drag_start);
}

}  // namespace zk::engine
