/*
 * Turns touch events into scroll offsets on the parent container. The viewport hands each event to
 * input() early, which tracks one finger from press through drag to release. A fast release sets
 * _gliding and switches on per-frame processing, and _process() then keeps scrolling with the
 * fading _vel until it switches itself off.
 */
#include "meta/touch_scroll.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/scroll_container.h"
#include "engine/ui/viewport.h"

namespace zk {

using engine::UiEvent;
using engine::UiEventKind;

engine::ScrollContainer* TouchScroll::attach(engine::ScrollContainer* s) {
    if (s) s->add_child(std::make_unique<TouchScroll>());
    return s;
}

// Null when the parent is no ScrollContainer; callers then do nothing.
engine::ScrollContainer* TouchScroll::sc() const { return dynamic_cast<engine::ScrollContainer*>(get_parent()); }

void TouchScroll::_ready() {
    set_process(false);
    if (engine::ScrollContainer* s = sc())
        if (engine::Viewport* vp = s->viewport()) vp->add_early_input(this, [this](UiEvent& e) { input(e); });
}

void TouchScroll::input(UiEvent& e) {
    engine::ScrollContainer* s = sc();
    if (!s || !s->is_visible_in_tree()) return;
    switch (e.kind) {
    case UiEventKind::Touch:
        if (e.pressed) {
            if (_finger >= 0) return;
            if (!engine::Rect2(glm::vec2(0.0f), s->size()).has_point(s->to_local(e.pos))) return;
            _finger = e.finger;
            _down = true;
            _dragging = false;
            _eat_emulated = false;
            // A new press also stops a running glide, so the content halts under the finger.
            _travel = _vel = glm::vec2(0.0f);
            _gliding = false;
            set_process(false);
        } else if (e.finger == _finger) {
            const bool was_drag = _dragging;
            // Tracking ends before the tap check, so a plain tap also frees the slot for the next
            // finger.
            _finger = -1;
            _down = _dragging = false;
            if (!was_drag) return;
            e.handled = true;
            _eat_emulated = true;
            if (glm::length(_vel) > MOMENTUM_MIN) {
                _gliding = true;
                set_process(true);
            }
        }
        return;
    case UiEventKind::Drag:
        if (e.finger != _finger || !_down) return;
        _travel += e.rel;
        // Travel is a vector sum: moves of 6 and then 5 along one axis give 11 and start the drag,
        // and only the 5 is scrolled.
        if (!_dragging && glm::length(_travel) > DEAD) _dragging = true;
        if (_dragging) {
            scroll_by(e.rel);
            // Averages old and new speed: from rest, two events at 200 give 100, then 150.
            _vel = glm::mix(_vel, e.velocity, VELOCITY_BLEND);
            e.handled = true;
        }
        return;
    case UiEventKind::MouseButton:
    case UiEventKind::MouseMotion:
        if (!e.emulated) return;
        if (_dragging) {
            e.handled = true;
        } else if (_eat_emulated && e.kind == UiEventKind::MouseButton && !e.pressed) {
            e.handled = true;
            _eat_emulated = false;
        }
        return;
    default:
        return;
    }
}

void TouchScroll::scroll_by(glm::vec2 d) {
    engine::ScrollContainer* s = sc();
    if (!s) return;
    const glm::mat3 m = s->global_transform();
    // The lengths of the matrix columns are the scale: at scale 2, a finger move of 10 scrolls by
    // 5. The floor of 0.001 avoids dividing by zero.
    const float sy = glm::length(glm::vec2(m[1][0], m[1][1]));
    const float sx = glm::length(glm::vec2(m[0][0], m[0][1]));
    const float ky = 1.0f / std::max(0.001f, sy), kx = 1.0f / std::max(0.001f, sx);
    if (s->vertical_mode != engine::ScrollMode::Disabled)
        s->set_scroll_vertical(s->scroll_vertical() - std::round(d.y * ky));
    if (s->horizontal_mode != engine::ScrollMode::Disabled)
        s->set_scroll_horizontal(s->scroll_horizontal() - std::round(d.x * kx));
}

void TouchScroll::_process(double dt) {
    if (!_gliding) {
        set_process(false);
        return;
    }
    scroll_by(_vel * static_cast<float>(dt));
    // The power of dt makes the decay independent of frame rate: half a second keeps 0.2 of the
    // speed, however many frames it spans.
    _vel *= std::pow(KEEP_PER_SECOND, static_cast<float>(dt));
    if (glm::length(_vel) < MOMENTUM_STOP) {
        _gliding = false;
        _vel = glm::vec2(0.0f);
        set_process(false);
    }
}

}  // namespace zk
