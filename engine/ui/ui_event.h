#pragma once
// An input event as the interface sees it. Positions are in the coordinates of the viewport
// that dispatches it; controls receive them converted to their own local coordinates.
#include <glm/vec2.hpp>

namespace zk::engine {

enum class UiEventKind {
    MouseButton,  // button, pressed, pos
    MouseMotion,  // pos, rel, button_mask
    Touch,        // finger, pressed, pos
    Drag,         // finger, pos, rel, velocity
    Key,          // key, pressed, shift/ctrl/alt, echo
    Magnify,      // factor, pos
    Pan,          // delta, pos
};

enum MouseButtonIndex { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 3, MOUSE_WHEEL_UP = 4, MOUSE_WHEEL_DOWN = 5 };

// Keys the interface itself understands; other keys pass through by their code.
enum UiKey {
    KEY_NONE = 0,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_LEFT = 0x40000050,
    KEY_RIGHT = 0x4000004f,
    KEY_UP = 0x40000052,
    KEY_DOWN = 0x40000051,
    KEY_KP_ENTER = 0x40000058,
};

struct UiEvent {
    UiEventKind kind = UiEventKind::MouseMotion;
    glm::vec2 pos{0.0f};       ///< where the pointer or finger is
    glm::vec2 rel{0.0f};       ///< motion since the last event
    glm::vec2 velocity{0.0f};  ///< pixels per second (drags)
    int button = 0;            ///< MouseButtonIndex
    int button_mask = 0;       ///< held buttons, bit (button - 1)
    int finger = 0;
    bool pressed = false;
    bool emulated = false;     ///< a mouse event made up from a touch
    int key = KEY_NONE;
    bool shift = false, ctrl = false, alt = false, echo = false;
    float factor = 1.0f;
    glm::vec2 delta{0.0f};
    bool handled = false;      ///< set by whoever consumes it; dispatch stops there

    bool is_pointer() const { return kind != UiEventKind::Key; }
    bool is_press(int b = MOUSE_LEFT) const { return kind == UiEventKind::MouseButton && button == b && pressed; }
    bool is_release(int b = MOUSE_LEFT) const { return kind == UiEventKind::MouseButton && button == b && !pressed; }
    bool is_key(int k) const { return kind == UiEventKind::Key && key == k && pressed; }
};

}  // namespace zk::engine
