#pragma once
// Root node of the battle scene. On entering the tree it assembles one battle in a fixed order:
// stage data, district, camera rig, character renderer, simulation, input controller and HUD;
// then it steps the sim on the 30 Hz fixed tick and, every rendered frame, moves the camera,
// tells the sim which ground area is on screen, draws every character interpolated between the
// last two ticks and updates the HUD. It owns the pause toggle, the fade of the crowd's sound
// after the end, the clean-up when the scene is left, the "debug.cfg" scripted actions and the
// GAMELOG / GAMECAM diagnostic lines.
//
// Every collaborator outside the battle (campaign, device and audio services, HUD, pause screen)
// is optional: without one the root uses its fallback, so a bare battle runs too.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/json.h"
#include "engine/scene/node.h"
#include "sim/auto_script.h"
#include "sim/force_allocation.h"
#include "sim/game_sim.h"
#include "sim/sim_stage.h"

namespace zk {

class BattleHud;
class CameraRig;
class CrowdView;
class DistrictNode;
class DistrictView;
class InputCtl;
class StandInDistrict;
class FxView;
class StandInCrowd;
class WorldDistrictSource;

class GameRoot : public engine::Node {
public:
    static constexpr double TICK = 1.0 / 30.0;

    GameRoot();
    ~GameRoot() override;

    // Settings, read at set-up.
    int stage_id = -1;            // 0 or less: the campaign's current stage (1 without one)
    bool use_stub_world = false;  // fallback district even when a builder exists
    bool use_stub_crowd = false;  // fallback renderer even when the character renderer exists
    bool with_hud = true;
    bool autostart = true;
    bool with_fallback_sfx = true;  // add an audio service when the tree has none
    std::optional<uint64_t> seed;   // the battle's random seed (replays); none: from entropy

    void start();          // spawns the battle once; the HUD refreshes
    void toggle_pause();   // the pause screen when there is one, else the tree's pause flag

    GameSim& sim() { return *_sim; }
    CameraRig* rig() const { return _rig; }
    InputCtl* input() const { return _input; }
    BattleHud* hud() const { return _hud; }
    DistrictView* district() const;
    CrowdView* renderer() const { return _renderer; }
    FxView* fx() const { return _fx; }
    const SimStage& stage() const { return _stage; }
    const ForceAllocation& loadout() const { return _loadout; }
    const engine::Json& quality() const { return _quality; }
    const AutoScript& script() const { return _script; }

    // One frame's view rectangle from the ground points under the four view corners: the box
    // around them grown by 3 m, or the whole world when any corner misses the ground.
    static GroundRect view_rect_of(const CameraRig& rig);
    // The drawn place of one agent this frame (interpolation, glide, easing); updates r_last.
    static V2 drawn_pos(Agent& a, double frac, double rt, double ease, double* yaw);
    // The clip and time shown for an agent this frame (flinch and cough overlays).
    static std::pair<Name, double> shown_anim(const Agent& a, double now, double frac);
    // The ground point the camera starts over: 4 m beyond the mean police start, toward +z.
    static V2 first_focus(const std::vector<V3>& police_start);

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double dt) override;
    void _physics_process(double dt) override;

private:
    void read_script();
    void choose_stage();
    void build_district();
    void build_renderer();
    void on_ended(bool win, const std::string& site);
    void draw_agents(double frac, double dt);
    void diagnostics(double dt, const std::array<double, 5>& phase_us);
    void link_sfx();
    void add_fallback_sfx();

    std::unique_ptr<GameSim> _sim;
    CameraRig* _rig = nullptr;
    InputCtl* _input = nullptr;
    BattleHud* _hud = nullptr;
    std::unique_ptr<WorldDistrictSource> _world;  // the stage's generated district (contract)
    DistrictNode* _drawn = nullptr;               // its drawing, when the city kit could be read
    StandInDistrict* _district_view = nullptr;    // else its stand-in drawing (or just the site discs)
    CrowdView* _renderer = nullptr;
    StandInCrowd* _stand_in_crowd = nullptr;      // the renderer when it is the stand-in
    FxView* _fx = nullptr;                        // the effects layer "Fx"

    SimStage _stage;
    ForceAllocation _loadout;
    engine::Json _quality = engine::Json::object();
    AutoScript _script;

    // Diagnostics: camera, agents, effects, cutaway, HUD, sim tick (microseconds), frames.
    std::array<double, 7> _sums{};
    double _log_t = 0.0;
    double _zoom_logged = -1.0;
};

}  // namespace zk
