/*
 * Converts between RGB and HSV and runs a picker that edits in HSV but reports RGB. _gui_input
 * records in _drag which area was pressed and hands positions to pick, which updates _hsv, derives
 * _color from it and emits the change. set_color goes the other way and emits nothing. _draw
 * places its markers from _hsv, because RGB alone cannot give back the hue of a grey.
 */
#include "engine/ui/color_picker.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zk::engine {

// The largest channel selects a part of a hue circle six units long, which is then scaled to 0..1.
// Reds leaning to blue come out negative and wrap: (1, 0, 0.5) gives -0.5, then -0.083, then
// 0.917. Greys skip the division and get hue 0.
glm::vec3 rgb_to_hsv(glm::vec3 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    float h = 0.0f;
    if (d > 0.0f) {
        if (hi == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
        else if (hi == c.g) h = (c.b - c.r) / d + 2.0f;
        else h = (c.r - c.g) / d + 4.0f;
        h /= 6.0f;
        if (h < 0.0f) h += 1.0f;
    }
    return {h, hi > 0.0f ? d / hi : 0.0f, hi};
}

// The whole part of h picks one of six sectors and f is the position within it; p is the lowest
// channel, q a falling one and t a rising one. Hue 0.5 at full saturation and value gives sector 3
// with f 0, so (0, 1, 1).
glm::vec3 hsv_to_rgb(glm::vec3 hsv) {
    const float h = (hsv.x - std::floor(hsv.x)) * 6.0f, s = hsv.y, v = hsv.z;
    // A tiny negative hue can round to exactly 1 when wrapped, making h 6; the cap keeps it in the
    // last sector, where f = 1 still yields red.
    const int i = std::min(5, static_cast<int>(h));
    const float f = h - static_cast<float>(i);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

ColorPicker::ColorPicker(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Stop; }

void ColorPicker::set_color(glm::vec4 c) {
    _color = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    const glm::vec3 hsv = rgb_to_hsv(glm::vec3(_color));
    // Grey and black have no hue (nor black a saturation) of their own: keep the last ones.
    _hsv = {hsv.y > 0.0f ? hsv.x : _hsv.x, hsv.z > 0.0f ? hsv.y : _hsv.y, hsv.z};
    queue_redraw();
}

// Clamping makes a drag that leaves the area stick to its nearest edge. In the square, a y of 45
// out of 180 gives value 0.75.
void ColorPicker::pick(glm::vec2 p) {
    if (_drag == Drag::Field) {
        _hsv.y = std::clamp(p.x / FIELD, 0.0f, 1.0f);
        _hsv.z = 1.0f - std::clamp(p.y / FIELD, 0.0f, 1.0f);
    } else if (_drag == Drag::Strip) {
        _hsv.x = std::clamp(p.y / FIELD, 0.0f, 1.0f);
    } else {
        return;
    }
    const glm::vec4 c(hsv_to_rgb(_hsv), _color.a);
    // Redrawn even if the colour stays equal: on a grey, a new hue moves the strip marker and
    // recolours the square, yet there is no new colour to report.
    queue_redraw();
    if (c == _color) return;
    _color = c;
    color_changed.emit(c);
}

void ColorPicker::_gui_input(UiEvent& e) {
    if (e.kind == UiEventKind::MouseButton && e.button == MOUSE_LEFT) {
        e.handled = true;
        if (!e.pressed) {
            _drag = Drag::None;
            return;
        }
        // The area stays chosen until release, so a drag may wander outside it or over the other
        // one. A press on the gap or the swatch is handled but starts no drag.
        if (field_rect().has_point(e.pos)) _drag = Drag::Field;
        else if (strip_rect().has_point(e.pos)) _drag = Drag::Strip;
        else return;
        pick(e.pos);
    } else if (e.kind == UiEventKind::MouseMotion && _drag != Drag::None) {
        e.handled = true;
        pick(e.pos);
    }
}

void ColorPicker::_draw(Canvas& c) {
    const Rect2 f = field_rect(), s = strip_rect();
    const glm::vec4 hue(hsv_to_rgb({_hsv.x, 1.0f, 1.0f}), 1.0f);
    const glm::vec2 a = f.pos, b = f.end();
    // Saturation runs from white to the hue, then value darkens it toward the bottom.
    const std::array<glm::vec2, 6> quad = {a, {b.x, a.y}, b, a, b, {a.x, b.y}};
    const glm::vec4 white(1.0f), clear(0.0f, 0.0f, 0.0f, 0.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    // Colours pair with the corners in quad by index, so both lists must keep the same order. The
    // black layer's alpha grows from 0 to 1 downward, which leaves half the brightness halfway
    // down.
    c.draw_triangles(quad, std::array<glm::vec4, 6>{white, hue, hue, white, hue, white});
    c.draw_triangles(quad, std::array<glm::vec4, 6>{clear, clear, black, clear, black, black});
    // The inverse of the mapping in pick; the ring turns black on bright colours and white on dark
    // ones to stay visible.
    const glm::vec2 at(a.x + _hsv.y * FIELD, a.y + (1.0f - _hsv.z) * FIELD);
    c.draw_arc(at, 5.0f, 0.0f, 6.2831853f, 16, _hsv.z > 0.5f ? black : white, 1.5f);

    // Six bands of hue, red at the top and again at the bottom.
    for (int i = 0; i < 6; ++i) {
        const float y0 = s.pos.y + FIELD * static_cast<float>(i) / 6.0f, y1 = s.pos.y + FIELD * static_cast<float>(i + 1) / 6.0f;
        // Within a sixth of the hue circle only one channel changes, and linearly, so blending
        // between the two end colours gives the exact hues.
        const glm::vec4 c0(hsv_to_rgb({static_cast<float>(i) / 6.0f, 1.0f, 1.0f}), 1.0f);
        const glm::vec4 c1(hsv_to_rgb({static_cast<float>(i + 1) / 6.0f, 1.0f, 1.0f}), 1.0f);
        const glm::vec2 p0(s.pos.x, y0), p1(s.end().x, y0), p2(s.end().x, y1), p3(s.pos.x, y1);
        c.draw_triangles(std::array<glm::vec2, 6>{p0, p1, p2, p0, p2, p3}, std::array<glm::vec4, 6>{c0, c0, c1, c0, c1, c1});
    }
    const float hy = s.pos.y + _hsv.x * FIELD;
    c.draw_rect(Rect2(s.pos.x - 2.0f, hy - 1.5f, STRIP + 4.0f, 3.0f), white);

    const Rect2 sw(0.0f, FIELD + GAP, FIELD + GAP + STRIP, SWATCH);
    c.draw_rect(sw, glm::vec4(glm::vec3(_color), 1.0f));
    c.draw_rect(sw, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f), false, 1.0f);
}

}  // namespace zk::engine
