/*
 * Turns raw input events into battle commands. Events left over by the interface enter through
 * input(), which sorts them by kind; the touch and mouse handlers track a gesture in _pan, _drag
 * or _pinch and decide at release whether it was a tap, a box or a camera move. Taps and clicks
 * then meet in click(), which picks on screen first and falls back to the ground point. Held keys
 * are only recorded here and take effect in process_keys(), once per frame. setup() must supply
 * the simulation and the rig first, as input is ignored without them.
 */
#include "sim/scene/input_ctl.h"

#include <algorithm>
#include <cmath>

#include "engine/app/windowed_app.h"
#include "engine/input/sdl_input.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/viewport.h"
#include "sim/agent.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"
#include "sim/scene/camera_rig.h"
#include "sim/squad.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {

using engine::UiEvent;
using engine::UiEventKind;

// SDL keycodes: letters are their lower-case characters.
constexpr int KEY_A = 'a', KEY_D = 'd', KEY_S = 's', KEY_W = 'w', KEY_Q = 'q', KEY_R = 'r';

// Truck footprint half extents (3.2 x 8.6 m), in its own frame.
constexpr double TRUCK_HX = 1.6, TRUCK_HZ = 4.3;

// Distance from p to the segment a-b, not to the endless line: t is clamped to the ends. For
// a=(0,0), b=(10,0), the point (3,4) gives t=0.3 and distance 4, while (-3,4) clamps to t=0 and
// gives 5. A segment of almost no length counts as the point a, which avoids dividing by zero.
double seg_dist(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    const double l2 = ab.x * ab.x + ab.y * ab.y;
    const double t = l2 > 1e-12 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / l2, 0.0, 1.0) : 0.0;
    const glm::dvec2 q = a + ab * t - p;
    return std::sqrt(q.x * q.x + q.y * q.y);
}

}  // namespace

InputCtl::InputCtl() : Node("Input") {}

void InputCtl::setup(GameSim* sim, CameraRig* rig) {
    _sim = sim;
    _rig = rig;
}

void InputCtl::_ready() {
    engine::Viewport& vp = engine::Viewport::main();
    // The two handlers split on can_process(), so an event acts through input() or ends a gesture
    // through let_go(), never both.
    vp.add_unhandled_input(this, [this](UiEvent& e) {
        if (can_process()) input(e);
    });
    // While paused the pause screen takes the events; what is let go then still ends here.
    vp.add_early_input(this, [this](UiEvent& e) {
        if (!can_process()) let_go(e);
    });
    if (engine::SceneTree* tree = get_tree())
        tree->focus_changed.connect(*this, [this](bool foreground) {
            if (!foreground) forget_touches();
        });
}

void InputCtl::forget_touches() {
    _touches.clear();
    _pinch.reset();
    _pan.reset();
    // Releases that happen while the window is away never arrive.
    _held.clear();
    // Without a known position, edge panning rests until the mouse moves again.
    _mouse.reset();
}

void InputCtl::let_go(const UiEvent& e) {
    // Presses are dropped, so a key first pressed during the pause does not count as held
    // afterwards.
    if (e.pressed) return;
    if (e.kind == UiEventKind::Key) {
        _held.erase(e.key);
    } else if (e.kind == UiEventKind::Touch) {
        _touches.erase(e.finger);
        // One lifted finger ends the whole gesture; a finger still down pans again only after a
        // new press.
        _pinch.reset();
        _pan.reset();
    } else if (e.kind == UiEventKind::MouseButton && !e.emulated) {
        if (_pan && !_pan->touch && _pan->button == e.button) _pan.reset();
        if (e.button == engine::MOUSE_LEFT && _drag) {
            _drag.reset();
            // The frame was shown by the drag, so it has to be hidden along with it.
            box_changed.emit(engine::Rect2(), false);
        }
    }
}

bool InputCtl::placing() const { return _sim && _sim->ops && _sim->ops->placing; }

// Orders the corners so that a drag in any direction gives a non-negative size: (50,80) and
// (20,100) become position (20,80) and size (30,20).
engine::Rect2 InputCtl::span(glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return engine::Rect2(glm::vec2(lo), glm::vec2(hi - lo));
}

void InputCtl::input(UiEvent& e) {
    if (!_sim || !_rig || !_sim->started) return;
    switch (e.kind) {
        case UiEventKind::Touch: touch(e); break;
        case UiEventKind::Drag: touch_drag(e); break;
        case UiEventKind::MouseButton:
            // Touches have their own path above, so emulated mouse events are skipped; otherwise
            // one finger could act twice.
            if (!e.emulated) mouse_button(e);
            break;
        case UiEventKind::MouseMotion:
            if (!e.emulated) mouse_motion(e);
            break;
        case UiEventKind::Magnify:
            // Spreading the fingers lowers the zoom value: 9 with a factor of 1.5 becomes 6. The
            // check on the factor also keeps the division valid.
            if (!mobile && e.factor > 0.0f) _rig->set_zoom(_rig->zoom / e.factor);
            break;
        case UiEventKind::Pan:
            if (!mobile) _rig->set_zoom(_rig->zoom * (1.0 + 0.05 * e.delta.y));
            break;
        case UiEventKind::Key: key(e); break;
        case UiEventKind::Text: break;
    }
}

// ---------------------------------------------------------------- picking

Agent* InputCtl::pick(glm::dvec2 screen) const {
    // Measures in pixels against the line from feet to head as drawn, so a click on any part of
    // the body counts. The reach is 0.45 m at the current scale, for example 18 px at 40 px per
    // metre; a distance equal to it misses.
    const glm::vec2 vs(_rig->view_size());
    const double limit = PICK_RADIUS_M * _rig->px_per_m();
    Agent* best = nullptr;
    double best_d = limit;
    for (Agent* a : _sim->live_police) {
        const glm::vec3 foot(a->pos.x, 0.0, a->pos.y), head(a->pos.x, HEAD_Y, a->pos.y);
        if (_rig->cam.is_position_behind(foot)) continue;
        const double d = seg_dist(screen, glm::dvec2(_rig->cam.unproject_position(foot, vs)),
                                  glm::dvec2(_rig->cam.unproject_position(head, vs)));
        // The strict comparison lets the earlier officer in live_police win a tie.
        if (d < best_d) {
            best_d = d;
            best = a;
        }
    }
    return best;
}

bool InputCtl::pick_truck(V2 g) const {
    const WaterCannon* wc = _sim->wc.get();
    if (!wc || !wc->active() || wc->leaving || !wc->squad) return false;
    // The offset is turned into the truck's own frame and compared with its half extents. At yaw 0
    // the long side lies along z; at a quarter turn c is 0 and s is 1, so dx is held against 4.3
    // and dz against 1.6.
    const double dx = g.x - wc->pos.x, dz = g.y - wc->pos.y;
    const double c = std::cos(wc->yaw), s = std::sin(wc->yaw);
    return std::abs(dx * c - dz * s) < TRUCK_HX && std::abs(dx * s + dz * c) < TRUCK_HZ;
}

Squad* InputCtl::squad_at(glm::dvec2 screen) const {
    // Officers come before the truck, so one standing in front of it can still be picked.
    if (Agent* a = pick(screen)) return a->squad;
    const V3 g = _rig->ground(screen);
    if (!CameraRig::is_unset(g) && pick_truck(V2(g.x, g.z))) return _sim->wc->squad;
    return nullptr;
}

// ---------------------------------------------------------------- commands

void InputCtl::click(glm::dvec2 screen, bool shift) {
    // Placement is excluded here so that a click still places when the overview is open.
    if (!placing() && _rig->ov_t() > 0.5) {
        // The overview never selects: it moves the selection or flies the camera in.
        const V3 g = _rig->ground(screen);
        if (CameraRig::is_unset(g)) return;
        if (_sim->live_officers_selected()) _sim->pol->move_order(V2(g.x, g.z));
        else _rig->fly_to(V2(g.x, g.z));
        return;
    }
    if (placing()) {
        const V3 g = _rig->ground(screen);
        if (CameraRig::is_unset(g)) return;
        // Laid out again at the click itself, because a tap arrives without any mouse motion to
        // have moved the layout there.
        _sim->ops->layout_placing(V2(g.x, g.z));
        _sim->ops->commit_placing();
        return;
    }
    if (Squad* sq = squad_at(screen)) {
        const bool sel = std::find(_sim->selected.begin(), _sim->selected.end(), sq) != _sim->selected.end();
        // Shift toggles: it removes a selected squad and adds an unselected one. A plain click on
        // a selected squad goes to select() as well.
        if (shift && sel) _sim->deselect(sq);
        else _sim->select({sq}, shift);
        return;
    }
    const V3 g = _rig->ground(screen);
    if (CameraRig::is_unset(g) || _sim->selected.empty()) return;
    _sim->pol->move_order(V2(g.x, g.z));
}

void InputCtl::command_at(glm::dvec2 screen) {
    // During placement the right click only cancels; the selected squads get no order from it.
    if (placing()) {
        _sim->ops->cancel_placing();
        return;
    }
    if (_sim->selected.empty()) return;
    const V3 g = _rig->ground(screen);
    if (CameraRig::is_unset(g)) return;
    _sim->pol->move_order(V2(g.x, g.z));
}

void InputCtl::box_select(const engine::Rect2& rect, bool add) {
    const glm::vec2 vs(_rig->view_size());
    std::vector<Squad*> list;
    for (Agent* a : _sim->live_police) {
        // One officer whose chest point lies in the frame, edges included, brings in the whole
        // squad.
        const glm::vec3 chest(a->pos.x, CHEST_Y, a->pos.y);
        if (!a->squad || _rig->cam.is_position_behind(chest)) continue;
        const glm::vec2 p = _rig->cam.unproject_position(chest, vs);
        if (p.x < rect.pos.x || p.y < rect.pos.y || p.x > rect.pos.x + rect.size.x || p.y > rect.pos.y + rect.size.y)
            continue;
        if (std::find(list.begin(), list.end(), a->squad) == list.end()) list.push_back(a->squad);
    }
    // An empty box leaves the selection as it was, even without shift.
    if (!list.empty()) _sim->select(list, add);
}

// ---------------------------------------------------------------- touch

void InputCtl::touch(UiEvent& e) {
    const glm::dvec2 p(e.pos);
    if (e.pressed) {
        _touches[e.finger] = p;
        if (_touches.size() > 2) {
            // A third finger restarts tracking with that finger alone.
            _touches.clear();
            _touches[e.finger] = p;
            _pinch.reset();
        }
        if (_touches.size() == 2) {
            const glm::dvec2 a = _touches.begin()->second, b = std::next(_touches.begin())->second;
            // Keeps the distance and zoom of the pinch's start, from which touch_drag() works out
            // each later zoom. The pan and any box are dropped, so the first finger's press can no
            // longer become a tap.
            _pinch = Pinch{glm::length(a - b), _rig->zoom};
            _pan.reset();
            _drag.reset();
            box_changed.emit(engine::Rect2(), false);
        } else {
            _pan = Pan{p, p, 0.0, 0, true};
        }
        return;
    }
    _touches.erase(e.finger);
    if (_pinch) {
        // Nothing that ends a pinch is a tap, not even the last finger's lift.
        if (_touches.size() < 2) {
            _pinch.reset();
            _pan.reset();
        }
        return;
    }
    if (_pan && _pan->touch) {
        // Read before the reset destroys the pan; the click runs once the gesture state is clear.
        const bool tap = _pan->moved <= TAP_PX;
        _pan.reset();
        if (tap) click(p, false);
    }
}

void InputCtl::touch_drag(const UiEvent& e) {
    auto it = _touches.find(e.finger);
    if (it == _touches.end()) return;
    it->second = glm::dvec2(e.pos);
    if (_pinch && _touches.size() >= 2) {
        const glm::dvec2 a = _touches.begin()->second, b = std::next(_touches.begin())->second;
        // Scaled from the start of the pinch, so errors do not build up from event to event. From
        // zoom 9 at 200 px, spreading to 300 px gives 6. The lower limit on the distance keeps
        // nearly touching fingers from dividing by almost zero.
        _rig->set_zoom(_pinch->zoom * _pinch->dist / std::max(PINCH_MIN_PX, glm::length(a - b)));
    } else if (_pan && _pan->touch) {
        pan_move(glm::dvec2(e.pos));
    }
}

// The first TAP_PX of movement do not move the camera; after that the camera follows the
// pointer at the camera speed.
void InputCtl::pan_move(glm::dvec2 to) {
    Pan& pan = *_pan;
    // Adds up the path rather than the net shift: 4 px right and 4 px back make 8, which is over
    // TAP_PX and no longer a tap.
    pan.moved += std::abs(to.x - pan.last.x) + std::abs(to.y - pan.last.y);
    if (pan.moved > TAP_PX) {
        const V3 a = _rig->ground(pan.last), b = _rig->ground(to);
        // Either point may miss the ground, for which there is no shift to compute.
        if (!CameraRig::is_unset(a) && !CameraRig::is_unset(b)) {
            // At speed 1 the ground stays under the pointer; the camera-speed setting scales it.
            _rig->pan_by(V2(a.x - b.x, a.z - b.z) * pan_speed);
            _rig->pose();
        }
    }
    // Updated below the threshold too, so the camera does not jump by the first few pixels once
    // panning starts.
    pan.last = to;
}

// ---------------------------------------------------------------- mouse

void InputCtl::mouse_button(UiEvent& e) {
    const glm::dvec2 p(e.pos);
    if (e.pressed) {
        switch (e.button) {
            case engine::MOUSE_WHEEL_UP: _rig->zoom_wheel(-1.0); break;
            case engine::MOUSE_WHEEL_DOWN: _rig->zoom_wheel(1.0); break;
            case engine::MOUSE_RIGHT:
            case engine::MOUSE_MIDDLE: _pan = Pan{p, p, 0.0, e.button, false}; break;
            case engine::MOUSE_LEFT: _drag = Drag{p, 0.0}; break;
            default: break;
        }
        return;
    }
    // Only the button that began the pan can end it. A still right button gives a command, a still
    // middle button does nothing.
    if (_pan && !_pan->touch && e.button == _pan->button) {
        const bool still = _pan->moved <= TAP_PX;
        _pan.reset();
        if (still && e.button == engine::MOUSE_RIGHT) command_at(p);
        return;
    }
    if (e.button == engine::MOUSE_LEFT && _drag) {
        const Drag d = *_drag;
        _drag.reset();
        box_changed.emit(engine::Rect2(), false);
        // The farthest distance decides, so a drag pulled out and back to its start remains a box
        // and does not turn into a click.
        if (d.moved > TAP_PX) box_select(span(d.press, p), e.shift);
        else click(p, e.shift);
    }
}

void InputCtl::mouse_motion(const UiEvent& e) {
    const glm::dvec2 p(e.pos);
    _mouse = p;
    // An active pan comes before a box drag, and both suppress placement layout and hover.
    if (_pan && !_pan->touch) {
        pan_move(p);
        return;
    }
    if (_drag) {
        _drag->moved = std::max(_drag->moved, glm::length(p - _drag->press));
        if (_drag->moved > TAP_PX) box_changed.emit(span(_drag->press, p), true);
        return;
    }
    if (placing()) {
        const V3 g = _rig->ground(p);
        if (!CameraRig::is_unset(g)) _sim->ops->layout_placing(V2(g.x, g.z));
        set_cursor(engine::CursorShape::Cross);
        return;
    }
    Agent* a = pick(p);
    hover = a ? a->squad : nullptr;
    set_cursor(hover ? engine::CursorShape::PointingHand
                     : (_sim->selected.empty() ? engine::CursorShape::Arrow : engine::CursorShape::Move));
}

void InputCtl::set_cursor(engine::CursorShape c) {
    // Repeated shapes stop here, as this is called on mouse motion. The shape is remembered even
    // with no window running, so cursor() still answers.
    if (c == _cursor) return;
    _cursor = c;
    if (engine::WindowedApp::running()) engine::SdlInput::set_cursor_shape(c);
}

// ---------------------------------------------------------------- keys

void InputCtl::key(UiEvent& e) {
    // Taken from releases and repeats as well, before the early returns, because process_keys()
    // relies on them.
    _ctrl = e.ctrl;
    _meta = e.meta;
    if (!e.pressed) {
        _held.erase(e.key);
        return;
    }
    // Repeats are ignored so that holding R turns the placement once.
    if (e.echo) return;
    _held.insert(e.key);
    if (e.key == engine::KEY_ESCAPE) {
        if (placing()) _sim->ops->cancel_placing();
        else if (on_pause) on_pause();
        e.handled = true;
        return;
    }
    if (e.key == KEY_R) {
        if (placing()) _sim->ops->rotate_placing();
        return;
    }
    if (e.key == KEY_Q || (e.key == KEY_A && (e.ctrl || e.meta))) {
        _sim->select_all();
        return;
    }
    if (e.key >= '1' && e.key <= '9') {
        // Digit keycodes are characters, so '3' - '0' looks up squad 3.
        Squad* sq = _sim->squad_by_id(e.key - '0');
        if (sq && _sim->squad_alive(sq)) _sim->select({sq}, e.shift);
    }
}

void InputCtl::process_keys(double dt) {
    if (dt <= 0.0 || !_rig) return;
    auto held = [this](int k) { return _held.count(k) != 0; };
    // Ctrl+A or Meta+A selects everyone yet leaves A in the held set; the modifier test stops it
    // from panning left too.
    const bool left = held(engine::KEY_LEFT) || (held(KEY_A) && !_ctrl && !_meta);
    int kx = (held(KEY_D) || held(engine::KEY_RIGHT) ? 1 : 0) - (left ? 1 : 0);
    int kz = (held(KEY_S) || held(engine::KEY_DOWN) ? 1 : 0) - (held(KEY_W) || held(engine::KEY_UP) ? 1 : 0);
    // Edge panning gives way to keys and to any mouse gesture, so a box drawn to the border does
    // not move the view.
    if (kx == 0 && kz == 0 && edge_pan && _mouse && !_pan && !_drag) {
        const glm::dvec2 vs = _rig->view_size();
        const glm::dvec2 m = *_mouse;
        if (m.x >= 0.0 && m.y >= 0.0 && m.x <= vs.x && m.y <= vs.y) {
            // In a window 1280 wide, x from 1266 pans right and x up to 14 pans left.
            kx = (m.x >= vs.x - EDGE_PX ? 1 : 0) - (m.x <= EDGE_PX ? 1 : 0);
            kz = (m.y >= vs.y - EDGE_PX ? 1 : 0) - (m.y <= EDGE_PX ? 1 : 0);
        }
    }
    if (kx == 0 && kz == 0) return;
    const auto [right, up] = _rig->basis_xz();
    // The step grows with the zoom, so the view moves at a similar pace on screen near and far. kz
    // is positive towards the bottom of the screen, hence the minus.
    _rig->pan_by((right * double(kx) - up * double(kz)) * (_rig->zoom * KEY_PAN_RATE * pan_speed * dt));
}

}  // namespace zk
