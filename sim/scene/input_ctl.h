#pragma once
// Battle input: touch, mouse and keyboard turned into selection, move orders, road-closure
// placement and camera control. It sees only the events the HUD's controls left unhandled and
// pauses with the tree. A tap is a click, a one-finger drag pans like a right-button drag, two
// fingers pinch to zoom; gestures that moved at most TAP_PX pixels are taps.
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <glm/vec2.hpp>

#include "engine/core/signal.h"
#include "engine/gfx/canvas.h"
#include "engine/input/input_event.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_event.h"
#include "engine/core/ground.h"
#include "sim/v3.h"

namespace zk {

class GameSim;
class CameraRig;
struct Agent;
struct Squad;

class InputCtl : public engine::Node {
public:
    static constexpr double TAP_PX = 6.0;
    static constexpr double PICK_RADIUS_M = 0.45;  // metres at the target, scaled to pixels
    static constexpr double HEAD_Y = 1.75, CHEST_Y = 0.9;
    static constexpr double KEY_PAN_RATE = 1.6;    // zooms per second
    static constexpr double PINCH_MIN_PX = 20.0;

    InputCtl();

    void setup(GameSim* sim, CameraRig* rig);
    // Keyboard panning from the held keys; once per rendered frame before the camera update.
    void process_keys(double dt);
    // One input event the interface did not consume (window pixels = the rig's viewport).
    void input(engine::UiEvent& e);
    // The application lost focus or was paused by the system: touches, pinch, pan and held
    // keys end.
    void forget_touches();
    // A release while the battle is paused: the held key, finger or button gesture ends without
    // acting, so nothing pans or selects on after the pause.
    void let_go(const engine::UiEvent& e);

    void click(glm::dvec2 screen, bool shift);   // a tap or left click
    void command_at(glm::dvec2 screen);          // a right click
    void box_select(const engine::Rect2& rect, bool add);
    Agent* pick(glm::dvec2 screen) const;        // the live officer drawn nearest, or none
    bool pick_truck(V2 g) const;                 // ground point on the water-cannon truck?

    Squad* hover = nullptr;                      // squad under the mouse pointer
    engine::Signal<engine::Rect2, bool> box_changed;  // drag-selection frame, shown or not
    // Escape outside placement; the scene root sets it to its toggle_pause.
    std::function<void()> on_pause;
    bool mobile = false;  // phones: magnify and pan gestures ignored, raw touches pinch
    // The player's camera settings: a factor on the panning speed (keys, screen edges, drags and
    // finger panning), and panning while the mouse rests within EDGE_PX of a window edge (no
    // panning key held).
    static constexpr double EDGE_PX = 14.0;
    double pan_speed = 1.0;
    bool edge_pan = false;
    engine::CursorShape cursor() const { return _cursor; }

protected:
    void _ready() override;

private:
    struct Pan {
        glm::dvec2 press{0.0}, last{0.0};
        double moved = 0.0;    // sum of |dx| + |dy|
        int button = 0;        // 0 for a finger
        bool touch = false;
    };
    struct Drag {
        glm::dvec2 press{0.0};
        double moved = 0.0;    // largest straight distance from the press
    };
    struct Pinch {
        double dist = 1.0, zoom = 9.0;
    };

    void touch(engine::UiEvent& e);
    void touch_drag(const engine::UiEvent& e);
    void mouse_button(engine::UiEvent& e);
    void mouse_motion(const engine::UiEvent& e);
    void key(engine::UiEvent& e);
    void pan_move(glm::dvec2 to);
    void set_cursor(engine::CursorShape c);
    bool placing() const;
    Squad* squad_at(glm::dvec2 screen) const;
    static engine::Rect2 span(glm::dvec2 a, glm::dvec2 b);

    GameSim* _sim = nullptr;
    CameraRig* _rig = nullptr;
    std::map<int, glm::dvec2> _touches;
    std::optional<Pinch> _pinch;
    std::optional<Pan> _pan;
    std::optional<Drag> _drag;
    std::set<int> _held;   // keys held down (SDL keycodes)
    std::optional<glm::dvec2> _mouse;  // last mouse position in the window, none once it left
    bool _ctrl = false, _meta = false;
    engine::CursorShape _cursor = engine::CursorShape::Arrow;
};

}  // namespace zk
