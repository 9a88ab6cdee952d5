#pragma once
// Turns SDL events into InputEvents: touches get a small finger index and drags carry their
// velocity; two fingers give pinch (Magnify) and Pan events; the first finger also drives
// mouse events marked emulated, so mouse-only code works on phones.
#include <cstdint>
#include <vector>

#include "engine/input/input_event.h"

union SDL_Event;

namespace zk::engine {

class SdlInput {
public:
    // Appends what the SDL event means to out; window_px is the window's size in pixels
    // (touch positions come normalised), scale maps SDL's mouse units to pixels.
    void translate(const SDL_Event& e, glm::vec2 window_px, float scale, std::vector<InputEvent>& out);
    // Emulate mouse events from the first touch (on by default).
    bool emulate_mouse_from_touch = true;
    int active_touches() const { return static_cast<int>(_touches.size()); }

    static void set_cursor_shape(CursorShape s);

private:
    struct Touch {
        int64_t id;
        int index;
        glm::vec2 pos;
        glm::vec2 velocity;
        uint32_t t_ms;
    };
    Touch* find(int64_t id);
    int free_index() const;
    void gesture(std::vector<InputEvent>& out);
    std::vector<Touch> _touches;
    float _pinch_dist = 0.0f;
    glm::vec2 _pinch_mid{0.0f};
};

}  // namespace zk::engine
