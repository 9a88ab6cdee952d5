/*
 * Assembles a battle in _ready and then drives it from two callbacks: the fixed tick steps the
 * sim, and the rendered frame reads the sim and shows it. The parts share the sim, the camera rig
 * and the district through raw pointers, so each must be built before it is handed on and the sim
 * must outlive the children. Within a frame, keys move the camera first, and the agents, effects,
 * district cut and HUD then follow from that camera. Neither loop does anything until start() has
 * spawned the battle.
 */
#include "sim/scene/game_root.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "chars/crowd_renderer.h"
#include "engine/core/log.h"
#include "engine/core/user_files.h"
#include "engine/scene/scene_tree.h"
#include "services/device.h"
#include "services/perf_probe.h"
#include "services/save.h"
#include "services/sfx.h"
#include "services/service_lookup.h"
#include "sim/names.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"
#include "sim/scene/battle_setup.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/fx_view.h"
#include "sim/scene/input_ctl.h"
#include "sim/scene/screen_hooks.h"
#include "sim/scene/stand_in_crowd.h"
#include "sim/scene/stand_in_district.h"
#include "sim/scene/world_district_source.h"
#include "sim/sfx_service.h"
#include "sim/water_cannon.h"
#include "world/draw/district_builder.h"
#include "world/draw/street_fires.h"

namespace zk {

namespace {

using Clock = std::chrono::steady_clock;

// The camera settings of the settings screen: camera speed (40 % to 250 %) and edge scrolling.
void apply_camera_prefs(InputCtl& input, const Save& save) {
    const engine::Json p = save.prefs();
    const auto speed = p.find("panSpeed");
    // A missing or non-numeric setting gives normal speed 1.0; a number is clamped, so 4 becomes
    // 2.5.
    input.pan_speed = speed != p.end() && speed->is_number() ? std::clamp(speed->get<double>(), 0.4, 2.5) : 1.0;
    const auto edge = p.find("edgePan");
    // Only a stored boolean true turns edge scrolling on; a number such as 1 leaves it off.
    input.edge_pan = edge != p.end() && edge->is_boolean() && edge->get<bool>();
}

double us_since(Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); }

constexpr double VIEW_MARGIN = 3.0;   // metres around the visible ground
constexpr double LOG_EVERY = 2.0;     // seconds between GAMELOG lines
constexpr double END_FADE_DELAY = 2.5, END_FADE = 3.0;
constexpr double EASE_RATE = 20.0;    // per second, protester smoothing
constexpr double JUMP_SQ = 1.0;       // squared metres: farther jumps are drawn at once

// The quality record without a device service.
engine::Json default_quality() { return {{"max_crowd", 220}, {"fx", 1}, {"char_lod", 1}}; }

// The turn comes from angle_diff rather than a plain subtraction. k = 0 gives from, and the sum is
// not wrapped again here.
double lerp_yaw(double from, double to, double k) { return from + angle_diff(from, to) * k; }

}  // namespace

// The rig and input nodes exist from construction, so callers can reach them before the root
// enters the tree; _ready sets them up later.
GameRoot::GameRoot() : Node("GameRoot"), _sim(std::make_unique<GameSim>()) {
    _rig = emplace_child<CameraRig>();
    _input = static_cast<InputCtl*>(add_child(std::make_unique<InputCtl>()));
}

// Members are destroyed before the Node base, so children left to the base would still be there
// after the sim and district are gone.
GameRoot::~GameRoot() {
    // The children (renderer, HUD) go before the sim that points at them.
    while (child_count() > 0) remove_child(child(child_count() - 1));
    // _sim is declared before _world, so by default it would be destroyed after the district it
    // points at. The explicit reset turns that order round.
    _sim.reset();
}

// Null until _ready has built the district.
DistrictView* GameRoot::district() const { return _world.get(); }

// ---------------------------------------------------------------- set-up

void GameRoot::_ready() {
    engine::SceneTree* tree = get_tree();
    // step() is given the constant TICK of 1/30 s, so this rate must agree with it or sim time
    // drifts away from real time.
    tree->set_physics_ticks_per_second(GC::TICK_HZ);
    tree->set_max_physics_steps_per_frame(4);
    read_script();
    // Comes before build_district and setup, which read _stage and _loadout.
    choose_stage();

    // Quality record.
    const Device* device = find_service<Device>(tree, "Device");
    _quality = device ? device->q_json() : default_quality();
    // The value() lookups below need an object, so a record of any other kind is replaced whole.
    if (!_quality.is_object()) _quality = default_quality();

    add_fallback_sfx();
    build_district();
    // The camera rig entered the tree with the root (it was created with it).
    build_renderer();

    if (device) _sim->mobile = device->is_mobile();
    const int fx_level = _quality.value("fx", 1);
    const int max_crowd = _quality.value("max_crowd", 0);
    // The sim receives raw pointers to the district and the renderer, so both are built by now.
    // Effect level 0 becomes its low-quality flag; other levels do not.
    _sim->setup(_world.get(), _renderer, _stage, _loadout, fx_level == 0, max_crowd, seed);
    _sim->ops->apply_stage(_loadout);
    // The sim asks for the zoom when it needs it instead of keeping a copy that would go stale as
    // the camera moves.
    _sim->cam_zoom = [rig = _rig] { return rig->zoom; };
    // First attempt only: a fallback service added above is deferred and not in the tree yet, so
    // _process tries again.
    link_sfx();

    _rig->setup(_sim->cam_rect);
    const V2 focus = first_focus(_world->district().police_start());
    // A V2 holds ground x and z, so focus.y goes into the third coordinate. The target is clamped
    // before pose() places the camera from it.
    _rig->target = V3(focus.x, CameraRig::TARGET_Y, focus.y);
    _rig->clamp_target();
    _rig->pose();

    _input->setup(_sim.get(), _rig);
    _input->mobile = _sim->mobile;
    _input->on_pause = [this] { toggle_pause(); };
    // Preferences are applied once now and again on each change, so a new setting takes hold
    // during a battle. Without a save service the input controller keeps its own values.
    if (Save* save = find_service<Save>(get_tree(), "Save")) {
        apply_camera_prefs(*_input, *save);
        save->prefs_changed.connect(*this, [this, save](const std::string&) { apply_camera_prefs(*_input, *save); });
    }
    _fx = emplace_child<FxView>();
    _fx->mobile = _sim->mobile;
    _fx->setup(_sim.get(), _rig, _input, fx_level);
    _district_view->hide_sites();

    // The HUD stays null when it is switched off, when no factory is registered or when the
    // factory returns nothing, so its users test _hud first.
    if (with_hud && ScreenHooks::get().make_hud) {
        if (std::unique_ptr<BattleHud> h = ScreenHooks::get().make_hud()) {
            h->set_name("Hud");
            _hud = static_cast<BattleHud*>(add_child(std::move(h)));
            _hud->setup(_sim.get(), _rig, _input, _world.get());
            _hud->pause_requested.connect(*this, [this] { toggle_pause(); });
        }
    }
    _sim->ended.connect(*this, [this](bool win, std::string site) { on_ended(win, site); });
    // Last on purpose: start() refreshes the HUD, and the ended signal is already connected.
    if (autostart) start();
}

void GameRoot::read_script() {
    // The script file is optional; if it does not load, nothing is announced and set-up goes on.
    if (_script.load_file(engine::user_path("debug.cfg"))) _script.announce();
}

void GameRoot::choose_stage() {
    BattleSetup b = BattleSetup::gather(get_tree(), stage_id);
    _stage = std::move(b.stage);
    _loadout = std::move(b.loadout);
    _sim->looks = b.looks;
}

// The stage's generated district, drawn by the district builder; the stand-in draws it when the
// city kit cannot be read (and draws the site discs, which the drawn district lacks).
void GameRoot::build_district() {
    const Device* device = find_service<Device>(get_tree(), "Device");
    _world = device ? WorldDistrictSource::for_stage(_stage.id, _stage.look, device->tier(), _quality)
                    : WorldDistrictSource::for_stage(_stage.id, _stage.look);
    if (device) _world->district().mobile = device->is_mobile();
    if (!use_stub_world) {
        std::unique_ptr<DistrictNode> d =
            DistrictBuilder::build(_world->district(), WorldDistrictSource::look_for(_stage.id, _stage.look));
        if (d) {
            _drawn = static_cast<DistrictNode*>(add_child(std::move(d)));
            _drawn->perf = [](int64_t usec) { PerfProbe::add("district", usec); };
        } else {
            engine::log_text("GameRoot: the city kit could not be read; the district is drawn by its stand-in");
        }
    }
    if (_drawn) _world->set_fires(_drawn->fires);
    // Created in both cases; the last argument tells it that the district is already drawn.
    _district_view = emplace_child<StandInDistrict>(_world->district(), nullptr, _drawn != nullptr);
}

// The instanced character renderer when the baked police kind exists and loads; otherwise (or
// when asked for) the stand-in bodies.
void GameRoot::build_renderer() {
    if (!use_stub_crowd && CrowdRenderer::police_kind_present()) {
        auto* crowd = emplace_child<CrowdRenderer>();
        if (crowd->kind_rt(0)) {
            crowd->apply_quality(_quality);
            _renderer = crowd;
        } else {
            remove_child(crowd);
        }
    }
    if (!_renderer) {
        _stand_in_crowd = emplace_child<StandInCrowd>();
        _renderer = _stand_in_crowd;
    }
    _renderer->set_max_crowd(_quality.value("max_crowd", 100000));
    // The renderer gets the address of the rig's own camera, so the rig has to live as long as the
    // renderer uses it.
    _renderer->setup(&_rig->cam);
}

// A battle started without the front end gets an audio service of its own; it joins the tree's
// root at the end of this frame, and the sim takes it up in its first frame.
void GameRoot::add_fallback_sfx() {
    engine::SceneTree* tree = get_tree();
    if (!with_fallback_sfx || !tree || !tree->root() || tree->root()->find_child("Sfx", false)) return;
    // The lambda captures the tree and not this, since the battle may be gone when it runs. The
    // lookup is repeated because another "Sfx" node may have joined meanwhile.
    tree->call_deferred([tree] {
        if (!tree->root() || tree->root()->find_child("Sfx", false)) return;
        tree->root()->emplace_child<Sfx>()->init();
    });
}

void GameRoot::link_sfx() {
    // Called every frame, so it returns at once when a service is linked.
    if (_sim->sfx) return;
    engine::SceneTree* tree = get_tree();
    if (!tree || !tree->root()) return;
    // A missing node, or one that is no SfxService, leaves null, and the next frame tries again.
    _sim->sfx = dynamic_cast<SfxService*>(tree->root()->find_child("Sfx", false));
    // The fight's sounds are loaded before they are first needed.
    if (auto* sfx = dynamic_cast<Sfx*>(_sim->sfx))
        for (const char* name : {"baton_hit", "body_fall", "canister_clink", "gas_hiss", "gas_launch",
                                 "glass_break_large", "shield_bang", "shield_impact", "shotgun_fire", "shotgun_pump",
                                 "barricade_metal", "crowd_panic", "megaphone_beep"})
            sfx->_stream(name);
}

void GameRoot::start() {
    if (_sim->started) return;
    _sim->spawn_initial();
    if (_hud) _hud->refresh();
}

// With starts at (-2, 0, -6) and (2, 0, -4) the mean is (0, -5) and the result (0, -1). Without
// starts the base point (0, -1) gives (0, 3).
V2 GameRoot::first_focus(const std::vector<V3>& police_start) {
    V2 p(0.0, -1.0);
    if (!police_start.empty()) {
        V2 sum(0.0);
        for (const V3& s : police_start) sum += V2(s.x, s.z);
        p = sum / static_cast<double>(police_start.size());
    }
    return V2(p.x, p.y + 4.0);
}

// ---------------------------------------------------------------- pause, end, leaving

void GameRoot::toggle_pause() {
    if (_sim->over) return;
    const ScreenHooks& h = ScreenHooks::get();
    // The pause screen is used only when all three hooks are set; a partial set falls back to the
    // tree's pause flag.
    if (h.pause_is_open && h.pause_open && h.pause_close) {
        if (h.pause_is_open()) h.pause_close();
        else h.pause_open();
        return;
    }
    if (engine::SceneTree* tree = get_tree()) tree->set_paused(!tree->is_paused());
}

// Win and loss are treated alike. The chants start to fade 2.5 s after the end and take 3 s, so
// they are silent after 5.5 s.
void GameRoot::on_ended(bool /*win*/, const std::string& /*site*/) {
    GameSim* s = _sim.get();
    s->later(END_FADE_DELAY, [s] {
        for (const char* loop : {"crowd_chant_loop", "crowd_chant2_loop", "crowd_agitated_loop"})
            s->loop_to(loop, 0.0, END_FADE);
    });
}

// The audio service hangs on the tree's root and outlives this scene, so loops left running would
// play on.
void GameRoot::_exit_tree() {
    _sim->stop_all_loops();
    if (_sim->sfx && _sim->sfx->offers_music()) _sim->sfx->music("off");
}

// ---------------------------------------------------------------- the loops

void GameRoot::_physics_process(double /*dt*/) {
    // Steps by the constant TICK and ignores the measured dt, so every step has the same length.
    if (_sim->started) _sim->step(TICK);
}

void GameRoot::_process(double dt) {
    if (!_sim->started) return;
    // The five slots are camera, agents, effects, cutaway and HUD, in the order diagnostics prints
    // them.
    std::array<double, 5> us{};
    auto t = Clock::now();
    link_sfx();  // an audio service added late joins in its first frame
    _script.run_due(*_sim);
    const double frac = get_tree()->physics_interpolation_fraction();
    _input->process_keys(dt);
    _rig->update(dt);
    // Taken after the rig update so that the sim gets the rectangle of the camera position drawn
    // in this frame.
    _sim->view_rect = view_rect_of(*_rig);
    us[0] = us_since(t);

    t = Clock::now();
    draw_agents(frac, dt);
    us[1] = us_since(t);
    t = Clock::now();
    _fx->update(dt, frac);
    us[2] = us_since(t);

    t = Clock::now();
    District& d = _world->district();
    // The cut follows this frame's camera, so it is set before cut() is read and before the
    // district updates.
    d.set_cutaway(_rig->target, V3(_rig->cam.position));
    if (!_drawn) _district_view->apply_cut(d.cut());
    d.update(dt);
    us[3] = us_since(t);

    t = Clock::now();
    if (_hud) _hud->update(dt);
    us[4] = us_since(t);
    diagnostics(dt, us);
}

GroundRect GameRoot::view_rect_of(const CameraRig& rig) {
    const glm::dvec2 vs = rig.view_size();
    // The box starts inside out, so the first corner sets all four bounds.
    double x0 = INF, x1 = -INF, z0 = INF, z1 = -INF;
    for (const glm::dvec2 c : {glm::dvec2(0, 0), glm::dvec2(vs.x, 0), vs, glm::dvec2(0, vs.y)}) {
        const V3 g = rig.ground(c);
        if (CameraRig::is_unset(g)) return GroundRect{-100000.0, -100000.0, 200000.0, 200000.0};
        x0 = std::min(x0, g.x);
        x1 = std::max(x1, g.x);
        z0 = std::min(z0, g.z);
        z1 = std::max(z1, g.z);
    }
    // Corners spanning x -10 to 14 and z -8 to 6 give a rectangle at (-13, -11), 30 wide and 20
    // deep.
    return GroundRect{x0 - VIEW_MARGIN, z0 - VIEW_MARGIN, x1 - x0 + 2 * VIEW_MARGIN, z1 - z0 + 2 * VIEW_MARGIN};
}

// Call it once per agent and frame: for protesters each call moves r_last, so a second call would
// ease twice. Police get the plain blend between two ticks.
V2 GameRoot::drawn_pos(Agent& a, double frac, double rt, double ease, double* yaw) {
    V2 p = a.prev + (a.pos - a.prev) * frac;
    double y = lerp_yaw(a.prev_yaw, a.yaw, frac);
    if (!a.police) {
        // A decision step's jump spread over the decision's period.
        if (a.g_dur > 0.0 && rt < a.g_t0 + a.g_dur && !a.mv && !a.down && a.ar_ph.empty()) {
            // With g_t0 = 10.0, g_dur = 0.5 and rt = 10.2, k is 0.4, so the agent is drawn 40 % of
            // the way from g0. rt lags the sim and can lie before g_t0; the max then holds the
            // agent at g0.
            const double k = std::max(0.0, (rt - a.g_t0) / a.g_dur);
            p = a.g0 + (p - a.g0) * k;
            y = lerp_yaw(a.gy0, y, k);
        }
        // Covers only part of the remaining gap each frame. A first sighting, or a gap of 1 m or
        // more, is drawn at the new place directly.
        if (!is_unset(a.r_last) && distance_sq(a.r_last, p) < JUMP_SQ) p = a.r_last + (p - a.r_last) * ease;
        a.r_last = p;
    }
    if (yaw) *yaw = y;
    return p;
}

std::pair<Name, double> GameRoot::shown_anim(const Agent& a, double now, double frac) {
    Name an = a.anim;
    double t = a.at + frac * TICK;
    if (!a.down && a.ar_ph.empty()) {
        if (now < a.flinch_until && (an == nm::idle || an == nm::chant || an == nm::brace || an == nm::aim)) {
            an = nm::flinch;
            // With 0.2 s of the flinch left, t is 0.3. If more than 0.5 s is left, t is negative
            // and the final max holds the first frame.
            t = 0.5 - (a.flinch_until - now);  // the 0.5 s clip ends with the overlay
        } else if (now < a.cough_until && an != nm::run && an != nm::walk && an != nm::throw_ && an != nm::strike) {
            // The sim clock serves as clip time, so the clip does not restart with each new cough.
            an = a.knees ? nm::cough_knees : nm::cough;
            t = now;
        }
    }
    return {an, std::max(0.0, t)};
}

void GameRoot::draw_agents(double frac, double dt) {
    if (!_renderer) return;
    // The picture lags one tick: it shows the last tick's motion from prev to pos.
    const double rt = _sim->now - (1.0 - frac) * TICK;
    // Makes the easing independent of frame rate: one step of 1/30 s closes about 49 % of the gap,
    // and two steps of 1/60 s at 28 % each close the same.
    const double ease = 1.0 - std::exp(-EASE_RATE * dt);
    const District& d = _world->district();
    for (Agent* a : _sim->agents) {
        // An agent without a renderer slot has a negative rid and must not reach the renderer
        // calls.
        if (a->gone || a->rid < 0) continue;
        double yaw = 0.0;
        const V2 p = drawn_pos(*a, frac, rt, ease, &yaw);
        // The height is sampled at the drawn place, not the sim's, so feet stay on the ground
        // between ticks.
        _renderer->set_xform(a->rid, V3(p.x, d.ground_y(p.x, p.y), p.y), yaw);
        const auto [anim, t] = shown_anim(*a, _sim->now, frac);
        _renderer->set_anim(a->rid, anim, t);
        if (_stand_in_crowd && a->police) {
            const auto& sel = _sim->selected;
            _stand_in_crowd->set_marked(a->rid, std::find(sel.begin(), sel.end(), a->squad) != sel.end());
        }
    }
}

void GameRoot::diagnostics(double dt, const std::array<double, 5>& us) {
    for (size_t i = 0; i < us.size(); i++) _sums[i] += us[i];
    // Sampled once per rendered frame, so the printed figure is an average over frames, not over
    // ticks.
    _sums[5] += _sim->timing_us;
    _sums[6] += 1.0;
    _log_t += dt;
    if (_log_t < LOG_EVERY) return;
    // Turns summed microseconds into mean milliseconds: 60000 over 120 frames gives 0.50.
    const double k = 1.0 / (std::max(1.0, _sums[6]) * 1000.0);
    engine::log_line("GAMELOG", engine::strf("cam=%.2f agents=%.2f fx=%.2f cut=%.2f hud=%.2f simtick=%.2f ms  live=%d",
                                             _sums[0] * k, _sums[1] * k, _sums[2] * k, _sums[3] * k, _sums[4] * k,
                                             _sums[5] * k, static_cast<int>(_sim->agents.size())));
    _sums.fill(0.0);
    _log_t = 0.0;
    // Checked only when a GAMELOG line is due. _zoom_logged starts at -1, so the first check
    // prints for any positive zoom.
    if (std::abs(_rig->zoom - _zoom_logged) > 0.25) {
        _zoom_logged = _rig->zoom;
        const glm::dvec2 vs = _rig->view_size();
        engine::log_line("GAMECAM", engine::strf("zoom=%.2f target=(%.1f, %.1f) fov=%.1f view=%dx%d physics_ms=%.2f",
                                                 _rig->zoom, _rig->target.x, _rig->target.z,
                                                 static_cast<double>(_rig->cam.fov), static_cast<int>(vs.x),
                                                 static_cast<int>(vs.y), get_tree()->last_physics_ms()));
    }
}

}  // namespace zk
