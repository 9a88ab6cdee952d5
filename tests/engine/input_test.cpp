// SDL events to the game's input events: touches, drags with velocity, pinch and pan,
// mouse events emulated from the first finger, keys with echo and modifiers, the wheel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/sdl_input.h"

namespace zk::engine {
namespace {

SDL_Event finger(uint32_t type, int64_t id, float x, float y, uint32_t ms) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.timestamp = ms;
    return e;
}

const glm::vec2 PX(1000.0f, 500.0f);

TEST(SdlInput, TouchDragPinchAndEmulatedMouse) {
    SdlInput in;
    std::vector<InputEvent> out;
    in.translate(finger(SDL_FINGERDOWN, 77, 0.1f, 0.2f, 1000), PX, 1.0f, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, InputKind::Touch);
    EXPECT_EQ(out[0].finger, 0);
    EXPECT_EQ(out[0].pos, glm::vec2(100.0f, 100.0f));
    EXPECT_EQ(out[1].kind, InputKind::MouseButton);
    EXPECT_TRUE(out[1].emulated);
    EXPECT_TRUE(out[1].pressed);

    out.clear();
    in.translate(finger(SDL_FINGERMOTION, 77, 0.11f, 0.2f, 1010), PX, 1.0f, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, InputKind::Drag);
    EXPECT_NEAR(out[0].rel.x, 10.0f, 1e-3f);
    EXPECT_GT(out[0].velocity.x, 100.0f);  // 10 px in 10 ms, smoothed from rest
    EXPECT_EQ(out[1].kind, InputKind::MouseMotion);
    EXPECT_TRUE(out[1].emulated);

    // A second finger: index 1, no emulated mouse; spreading the fingers magnifies.
    out.clear();
    in.translate(finger(SDL_FINGERDOWN, 12, 0.31f, 0.2f, 1020), PX, 1.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].finger, 1);
    out.clear();
    in.translate(finger(SDL_FINGERMOTION, 12, 0.51f, 0.2f, 1030), PX, 1.0f, out);
    bool magnify = false, pan = false;
    for (const InputEvent& e : out) {
        if (e.kind == InputKind::Magnify) magnify = e.factor > 1.9f && e.factor < 2.1f;
        if (e.kind == InputKind::Pan) pan = e.delta.x > 99.0f;
        EXPECT_FALSE(e.kind == InputKind::MouseMotion) << "only the first finger drives the mouse";
    }
    EXPECT_TRUE(magnify);
    EXPECT_TRUE(pan);

    // The first finger lifts; a new finger takes the free index 0 again.
    out.clear();
    in.translate(finger(SDL_FINGERUP, 77, 0.11f, 0.2f, 1040), PX, 1.0f, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[1].pressed);
    out.clear();
    in.translate(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, 1050), PX, 1.0f, out);
    EXPECT_EQ(out[0].finger, 0);
    EXPECT_EQ(in.active_touches(), 2);
    // Motion of a finger never seen going down is ignored.
    out.clear();
    in.translate(finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f, 1060), PX, 1.0f, out);
    EXPECT_TRUE(out.empty());
}

TEST(SdlInput, KeysWheelAndMouseFromTouchIgnored) {
    SdlInput in;
    std::vector<InputEvent> out;
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_a;
    k.key.keysym.mod = KMOD_LSHIFT;
    k.key.repeat = 1;
    in.translate(k, PX, 1.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, SDLK_a);
    EXPECT_TRUE(out[0].echo);
    EXPECT_TRUE(out[0].shift);
    EXPECT_FALSE(out[0].ctrl);

    out.clear();
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;
    in.translate(w, PX, 1.0f, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].button, BUTTON_WHEEL_DOWN);
    EXPECT_TRUE(out[0].pressed);
    EXPECT_FALSE(out[1].pressed);

    out.clear();
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    in.translate(m, PX, 1.0f, out);
    EXPECT_TRUE(out.empty()) << "SDL's own touch mouse is replaced by ours";
    m.button.which = 0;
    m.button.x = 10;
    m.button.y = 20;
    in.translate(m, PX, 2.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pos, glm::vec2(20.0f, 40.0f));
    EXPECT_FALSE(out[0].emulated);
}

}  // namespace
}  // namespace zk::engine
