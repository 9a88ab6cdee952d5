/*
 * Turns each SDL event into zero or more InputEvents appended to the caller's list. Mouse, key and
 * text events are translated on the spot, while finger events also update the touches held between
 * calls, which gives drags their movement and velocity. With two or more fingers down, the first
 * two in that list drive pinch and pan events, measured against the distance and midpoint kept
 * from the step before. Finger events must therefore be passed in the order they happened.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>

namespace zk::engine {

namespace {

void mods(InputEvent& ev, uint16_t m) {
    ev.shift = (m & KMOD_SHIFT) != 0;
    ev.ctrl = (m & KMOD_CTRL) != 0;
    ev.alt = (m & KMOD_ALT) != 0;
    ev.meta = (m & KMOD_GUI) != 0;
}

// Maps SDL's masks to bit (button - 1) of our own numbering, in which right is 2 and middle is 3;
// SDL has these two the other way round. Right and middle held together give 2 | 4 = 6.
int mask_of(uint32_t sdl_state) {
    int m = 0;
    if (sdl_state & SDL_BUTTON_LMASK) m |= 1;
    if (sdl_state & SDL_BUTTON_RMASK) m |= 2;
    if (sdl_state & SDL_BUTTON_MMASK) m |= 4;
    return m;
}

// Buttons without a counterpart here, such as the side buttons, give 0, which makes translate drop
// the event.
int button_of(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return BUTTON_LEFT;
        case SDL_BUTTON_RIGHT: return BUTTON_RIGHT;
        case SDL_BUTTON_MIDDLE: return BUTTON_MIDDLE;
        default: return 0;
    }
}

}  // namespace

SdlInput::Touch* SdlInput::find(int64_t id) {
    for (Touch& t : _touches)
        if (t.id == id) return &t;
    return nullptr;
}

// Takes the lowest index that no live touch holds: with 0 and 1 down, lifting 0 makes the next
// finger 0 again. The loop ends because n touches can occupy at most n indices.
int SdlInput::free_index() const {
    for (int i = 0;; i++) {
        bool used = false;
        for (const Touch& t : _touches) used = used || t.index == i;
        if (!used) return i;
    }
}

void SdlInput::gesture(std::vector<InputEvent>& out) {
    if (_touches.size() < 2) return;
    const glm::vec2 a = _touches[0].pos, b = _touches[1].pos;
    const float d = glm::length(glm::vec2(a - b));
    const glm::vec2 mid = (a + b) * 0.5f;
    // A stored distance of 0 marks a fresh pair with nothing to compare against. With one finger
    // at (0, 0) and the other moving from (100, 0) to (110, 0), the factor is 1.1 and the pan is
    // (5, 0), the shift of the midpoint.
    if (_pinch_dist > 1.0f && d > 1.0f) {
        InputEvent m;
        m.kind = InputKind::Magnify;
        m.factor = d / _pinch_dist;
        m.pos = mid;
        if (m.factor != 1.0f) out.push_back(m);
        InputEvent p;
        p.kind = InputKind::Pan;
        p.delta = mid - _pinch_mid;
        p.pos = mid;
        if (p.delta != glm::vec2(0.0f)) out.push_back(p);
    }
    _pinch_dist = d;
    _pinch_mid = mid;
}

void SdlInput::translate(const SDL_Event& e, glm::vec2 px, float scale, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // made from a touch: we emulate our own
            ev.kind = InputKind::MouseMotion;
            ev.pos = glm::vec2(e.motion.x, e.motion.y) * scale;
            ev.rel = glm::vec2(e.motion.xrel, e.motion.yrel) * scale;
            ev.button_mask = mask_of(e.motion.state);
            mods(ev, static_cast<uint16_t>(SDL_GetModState()));
            out.push_back(ev);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            ev.kind = InputKind::MouseButton;
            ev.button = button_of(e.button.button);
            if (!ev.button) return;
            ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            ev.pos = glm::vec2(e.button.x, e.button.y) * scale;
            ev.button_mask = mask_of(SDL_GetMouseState(nullptr, nullptr));
            mods(ev, static_cast<uint16_t>(SDL_GetModState()));
            out.push_back(ev);
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) return;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            ev.kind = InputKind::MouseButton;
            ev.pos = glm::vec2(x, y) * scale;
            // A flipped wheel reports its sign reversed, so it is turned back first; y = -3 on
            // such a wheel counts as three notches up.
            const int dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            ev.button = dir > 0 ? BUTTON_WHEEL_UP : BUTTON_WHEEL_DOWN;
            mods(ev, static_cast<uint16_t>(SDL_GetModState()));
            // One press and release per notch.
            for (int i = 0; i < std::min(std::abs(dir), 8); i++) {
                ev.pressed = true;
                out.push_back(ev);
                ev.pressed = false;
                out.push_back(ev);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.kind = InputKind::Key;
            ev.key = e.key.keysym.sym;
            ev.pressed = e.type == SDL_KEYDOWN;
            ev.echo = e.key.repeat != 0;
            mods(ev, e.key.keysym.mod);
            out.push_back(ev);
            return;
        case SDL_TEXTINPUT:
            ev.kind = InputKind::Text;
            // ev starts zeroed and the copy stops one byte short, so the text stays terminated.
            std::strncpy(ev.text, e.text.text, sizeof ev.text - 1);
            out.push_back(ev);
            return;
        case SDL_FINGERDOWN: {
            Touch t{static_cast<int64_t>(e.tfinger.fingerId), free_index(),
                    glm::vec2(e.tfinger.x * px.x, e.tfinger.y * px.y), glm::vec2(0.0f), e.tfinger.timestamp};
            _touches.push_back(t);
            ev.kind = InputKind::Touch;
            ev.finger = t.index;
            ev.pressed = true;
            ev.pos = t.pos;
            out.push_back(ev);
            if (t.index == 0 && emulate_mouse_from_touch) {
                InputEvent m;
                m.kind = InputKind::MouseButton;
                m.button = BUTTON_LEFT;
                m.pressed = true;
                m.button_mask = 1;
                m.pos = t.pos;
                m.emulated = true;
                out.push_back(m);
            }
            if (_touches.size() == 2) {
                // With the distance reset, this call only records the starting distance and
                // midpoint and sends nothing. A third finger needs no reset, since gesture reads
                // just the first two touches.
                _pinch_dist = 0.0f;
                gesture(out);
            }
            return;
        }
        case SDL_FINGERMOTION: {
            Touch* t = find(static_cast<int64_t>(e.tfinger.fingerId));
            if (!t) return;
            const glm::vec2 p(e.tfinger.x * px.x, e.tfinger.y * px.y);
            // Timestamps are in milliseconds, and the floor of 1 avoids a division by zero when
            // two samples share one. Moving 10 pixels in 20 ms is a raw 500 pixels per second;
            // starting from rest, the smoothed velocity becomes 250.
            const float dt = std::max(1u, e.tfinger.timestamp - t->t_ms) / 1000.0f;
            // Smoothed, so one jittery sample does not make a fling.
            t->velocity = t->velocity * 0.5f + ((p - t->pos) / dt) * 0.5f;
            ev.kind = InputKind::Drag;
            ev.finger = t->index;
            ev.pos = p;
            ev.rel = p - t->pos;
            ev.velocity = t->velocity;
            t->pos = p;
            t->t_ms = e.tfinger.timestamp;
            out.push_back(ev);
            if (t->index == 0 && emulate_mouse_from_touch) {
                InputEvent m;
                m.kind = InputKind::MouseMotion;
                m.pos = p;
                m.rel = ev.rel;
                m.button_mask = 1;
                m.emulated = true;
                out.push_back(m);
            }
            gesture(out);
            return;
        }
        case SDL_FINGERUP: {
            Touch* t = find(static_cast<int64_t>(e.tfinger.fingerId));
            if (!t) return;
            ev.kind = InputKind::Touch;
            ev.finger = t->index;
            ev.pressed = false;
            ev.pos = glm::vec2(e.tfinger.x * px.x, e.tfinger.y * px.y);
            out.push_back(ev);
            if (t->index == 0 && emulate_mouse_from_touch) {
                InputEvent m;
                m.kind = InputKind::MouseButton;
                m.button = BUTTON_LEFT;
                m.pressed = false;
                m.pos = ev.pos;
                m.emulated = true;
                out.push_back(m);
            }
            // The id is copied out because t points into the vector that remove_if rearranges.
            const int64_t id = t->id;
            _touches.erase(std::remove_if(_touches.begin(), _touches.end(), [id](const Touch& x) { return x.id == id; }),
                           _touches.end());
            // The fingers left may form a different pair, so the old distance must not be compared
            // with theirs; the next motion sets a new baseline.
            _pinch_dist = 0.0f;
            return;
        }
        default: return;
    }
}

void SdlInput::set_cursor_shape(CursorShape s) {
    // Cursors are made on first use and kept. If making one fails, the current cursor stays and
    // the next call tries again.
    static SDL_Cursor* cursors[4] = {};
    const int i = static_cast<int>(s);
    if (i < 0 || i >= 4) return;
    if (!cursors[i]) {
        // The order must match CursorShape, whose value is the index.
        const SDL_SystemCursor sys[4] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND, SDL_SYSTEM_CURSOR_SIZEALL,
                                         SDL_SYSTEM_CURSOR_CROSSHAIR};
        cursors[i] = SDL_CreateSystemCursor(sys[i]);
    }
    if (cursors[i]) SDL_SetCursor(cursors[i]);
}

}  // namespace zk::engine
