#pragma once
// Input events in the game's own terms, made from SDL's by SdlInput. Positions are window
// pixels (physical), from the top-left.
#include <cstdint>

#include <glm/vec2.hpp>

namespace zk::engine {

enum class InputKind {
    MouseButton,  // button, pressed, pos (wheel: buttons 4 and 5, pressed then released)
    MouseMotion,  // pos, rel, button_mask
    Touch,        // finger, pressed, pos
    Drag,         // finger, pos, rel, velocity
    Key,          // key, pressed, echo, modifiers
    Magnify,      // factor, pos (pinch)
    Pan,          // delta, pos (two-finger pan)
    Text,         // text (UTF-8) typed
};

enum InputMouseButton { BUTTON_LEFT = 1, BUTTON_RIGHT = 2, BUTTON_MIDDLE = 3, BUTTON_WHEEL_UP = 4, BUTTON_WHEEL_DOWN = 5 };

struct InputEvent {
    InputKind kind = InputKind::MouseMotion;
    glm::vec2 pos{0.0f};
    glm::vec2 rel{0.0f};
    glm::vec2 velocity{0.0f};  // pixels per second (drags)
    int button = 0;
    int button_mask = 0;       // held buttons, bit (button - 1)
    int finger = 0;            // touch index, 0 for the first finger down
    bool pressed = false;
    bool emulated = false;     // a mouse event made up from a touch
    int key = 0;               // SDL keycode (letters lower case, arrows 0x4000004f..52)
    bool shift = false, ctrl = false, alt = false, meta = false, echo = false;
    float factor = 1.0f;
    glm::vec2 delta{0.0f};
    char text[32] = {};
};

enum class CursorShape { Arrow, PointingHand, Move, Cross };

}  // namespace zk::engine
