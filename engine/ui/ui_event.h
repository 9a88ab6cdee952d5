#pragma once
// An input event as the interface sees it: the platform's InputEvent plus the handled flag that
// ends its dispatch. Positions are in the coordinates of the viewport that dispatches it;
// controls receive them converted to their own local coordinates.
#include <glm/vec2.hpp>

#include "engine/input/input_event.h"

namespace zk::engine {

using UiEventKind = InputKind;

enum MouseButtonIndex {
    MOUSE_LEFT = BUTTON_LEFT,
    MOUSE_RIGHT = BUTTON_RIGHT,
    MOUSE_MIDDLE = BUTTON_MIDDLE,
    MOUSE_WHEEL_UP = BUTTON_WHEEL_UP,
    MOUSE_WHEEL_DOWN = BUTTON_WHEEL_DOWN,
};

// Keys the interface itself understands (SDL keycodes); other keys pass through by their code.
enum UiKey {
    KEY_NONE = 0,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_RIGHT = 0x4000004f,
    KEY_LEFT = 0x40000050,
    KEY_DOWN = 0x40000051,
    KEY_UP = 0x40000052,
    KEY_KP_ENTER = 0x40000058,
};

struct UiEvent : InputEvent {
    bool handled = false;  ///< set by whoever consumes it; dispatch stops there

    UiEvent() = default;
    explicit UiEvent(const InputEvent& e) : InputEvent(e) {}

    bool is_pointer() const { return kind != UiEventKind::Key && kind != UiEventKind::Text; }
    bool is_press(int b = MOUSE_LEFT) const { return kind == UiEventKind::MouseButton && button == b && pressed; }
    bool is_release(int b = MOUSE_LEFT) const { return kind == UiEventKind::MouseButton && button == b && !pressed; }
    bool is_key(int k) const { return kind == UiEventKind::Key && key == k && pressed; }
};

}  // namespace zk::engine
