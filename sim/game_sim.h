#pragma once
// The battle model: one instance per battle. Owns every record, the navigation grid, the
// neighbour index, the five controllers and the one random generator, and runs them in a fixed
// order each 1/30 s tick. It never draws: views read its fields and listen to its signals.
//
// The class is split over several sources by concern, one section of this header each:
//   game_sim.cpp             set-up, spawning, removal, timers, throttles, the tick order
//   game_sim_sites.cpp       sites, selection and end of stage
//   game_sim_bodies.cpp      body separation and momentum limit
//   game_sim_anim.cpp        animation clock and clip events
//   game_sim_moods.cpp       moods, police events and flight
//   game_sim_combat.cpp      close combat, injuries and dropped gear
//   game_sim_projectiles.cpp projectiles and clouds
//   game_sim_audio.cpp       battle audio
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ground.h"
#include "engine/core/json.h"
#include "engine/core/rng.h"
#include "engine/core/signal.h"
#include "sim/agent.h"
#include "sim/arena.h"
#include "sim/battle_result.h"
#include "sim/cloud.h"
#include "sim/force_allocation.h"
#include "sim/gc.h"
#include "sim/hook_info.h"
#include "sim/id_card.h"
#include "sim/loot_item.h"
#include "sim/name.h"
#include "sim/nav_grid.h"
#include "sim/proj.h"
#include "sim/sim_stage.h"
#include "sim/site.h"
#include "sim/spatial_hash.h"
#include "sim/squad.h"
#include "sim/v3.h"

namespace zk {

class DistrictView;
class CharRenderer;
class SfxService;
class LookService;
class PoliceCtl;
class CrowdCtl;
class OpsCtl;
class WaterCannon;
class StreetFireSim;

class GameSim {
public:
    GameSim();
    ~GameSim();
    GameSim(const GameSim&) = delete;
    GameSim& operator=(const GameSim&) = delete;

    // ================================================================ collaborators
    DistrictView* district = nullptr;       // required by setup
    CharRenderer* renderer = nullptr;       // optional
    SfxService* sfx = nullptr;              // optional; the scene root may set it later
    LookService* looks = nullptr;           // optional; its data goes to police_look
    std::function<double()> cam_zoom;       // camera zoom; zoom() is 9.0 while unset
    bool mobile = false;                    // mobile platform (path budget)
    NavGrid nav;
    SpatialHash hash;
    engine::Rng rng;
    std::unique_ptr<PoliceCtl> pol;
    std::unique_ptr<CrowdCtl> cro;
    std::unique_ptr<OpsCtl> ops;
    std::unique_ptr<WaterCannon> wc;
    std::unique_ptr<StreetFireSim> fires;

    // ================================================================ time
    double now = 0.0;
    double t0 = 0.0;
    int64_t tick = 0;
    bool started = false;

    // ================================================================ lists (creation order)
    std::vector<Agent*> agents;             // agents[i]->idx == i after every step
    std::vector<Agent*> police, crowd;      // fallen and arrested ones included
    std::vector<Agent*> live_police, live_crowd;  // rebuilt each tick (live() holds)
    std::vector<Squad*> squads;
    std::vector<Squad*> selected;
    std::vector<Site> sites;                // always three, A, B, C
    std::vector<V2> spawns;
    std::vector<V2> reinforce_pts;
    std::vector<Proj> projectiles;
    std::vector<Cloud> clouds;
    std::vector<LootItem*> loot;

    // ================================================================ geometry
    GroundRect bounds{-44, -56, 88, 124};
    GroundRect cam_rect{-52, -64, 104, 140};
    GroundRect rally_rect{-42, -54, 84, 118};
    GroundRect view_rect{-100000, -100000, 200000, 200000};  // written every frame by the scene

    // ================================================================ stage parameters
    ForceAllocation L;
    int stage_id = 1;
    bool rain = false;
    Name rain_kind;
    double win_time = 240.0;
    double HARD = 1.0;
    int CROWD_BASE = 24;
    int CROWD_MAX = 100;

    // ================================================================ moods and pacing (game_sim_moods.cpp)
    double anger = 10.0, fear = 0.0, outrage = 0.0;
    double last_event = 0.0, last_fear = 0.0, last_act = 0.0;
    bool bold = false;

    // ================================================================ end of stage
    bool over = false;
    bool won = false;

    // ================================================================ per-tick budgets
    int nav_budget = 6;                     // officer path searches left this tick
    int path_budget = 30;                   // protester path searches left this tick

    // ================================================================ wind
    double wind_dir = 0.7;
    double wind_speed = 1.5;
    V2 wind_v{0.0, 0.0};

    // ================================================================ HUD statistics, diagnostics
    int crowd_trend = 0;                    // +1, 0 or -1
    double timing_us = 0.0;                 // wall-clock microseconds of the last step

    // ================================================================ audio state (game_sim_audio.cpp)
    int cough_budget = 5;
    int music_lvl = 1;
    double chatter_t = 4.0;                 // radio chatter countdown

    // ================================================================ signals
    engine::Signal<std::string, std::string> note;              // fa, en
    engine::Signal<Name, Name> note_group;                      // key, sub
    engine::Signal<std::string, std::string, double> hint;      // fa, en, dur
    engine::Signal<bool, std::string> ended;                    // win, site_name_fa
    engine::Signal<> selection_changed;
    engine::Signal<V2, std::string> marker;                     // ground point, "#rrggbb"
    engine::Signal<Name, V3, V3, double> fx;                    // type, a, b, extra
    engine::Signal<const IdCard&> id_card;
    engine::Signal<> stats_tick;

    // ================================================================ core (game_sim.cpp)
    // seed: nullopt seeds from entropy (battles are not repeatable); a value replays a battle.
    void setup(DistrictView* district, CharRenderer* renderer, const SimStage& stage,
               const ForceAllocation& loadout, bool quality_low, int max_crowd,
               std::optional<uint64_t> seed = std::nullopt);
    void spawn_initial();
    void step(double dt);
    Agent* spawn_agent(bool is_police, V2 p, double yaw, Name kind = Name());
    void despawn(Agent* c);                 // marks gone; removed at the end of the tick
    void set_item(Agent* c, Name slot, Name option);
    void drop_held(Agent* c);
    void later(double delay, std::function<void()> action);
    bool due(Name key, double gap);
    Agent* nearest_live(const std::vector<Agent*>& list, V2 p, double max_d,
                        const Agent* ignore = nullptr) const;
    V2 centroid(const std::vector<Agent*>& list) const;
    void turn(Agent* c, double yaw, double k);
    void face_point(Agent* c, V2 p, double k);
    bool on_screen(V2 p) const { return view_rect.has_point(p); }
    double zoom() const { return cam_zoom ? cam_zoom() : 9.0; }
    double time_left() const;

    Squad* make_squad();                    // a new squad record owned by the battle (not listed)
    LootItem* make_loot();                  // a new loot record owned by the battle (not listed)
    std::vector<Agent*>& scratch() { return _scratch; }  // shared scratch list (combat, minimap)
    int pending_timers() const { return static_cast<int>(_timer_at.size()); }

    // ================================================================ sites, selection, end (game_sim_sites.cpp)
    void select(const std::vector<Squad*>& list, bool add = false);
    void deselect(Squad* sq = nullptr);     // one squad, or all when none
    void select_all();
    bool squad_alive(const Squad* sq) const;
    Squad* squad_by_id(int id) const;
    bool live_officers_selected() const;
    void end_game(bool win, const Site* site);  // site none for a win
    void sites_step(double dt);             // tick step 14: capture and decay of every site
    BattleResult result() const;

    // ================================================================ bodies (game_sim_bodies.cpp)
    void separation();                      // even ticks, last item of the director phase
    void momentum_limit(double dt);         // every tick, after the HUD tick

    // ================================================================ animation clock and clip events (game_sim_anim.cpp)
    void set_anim(Agent* c, Name a, double phase = -1.0);
    void start_anim(Agent* c, Name a, double phase);  // the first animation, at that phase
    double clip_len(Name kind, Name a);
    const engine::Json& ev_times(Name kind, Name a);
    void anim_step(double dt);              // tick step 6
    // True when an event e seconds into a looping clip of length len lies in (t0, t1] of the
    // clock; an event at 0 or before counts as the clip's end, so it fires at the wrap.
    static bool crossed(double e, double t0, double t1, double len);

    // ================================================================ moods, events and flight (game_sim_moods.cpp)
    int phase() const;
    void bump(double v);
    void frighten(double v);
    void outraged(double v);
    void hook(Name type, const HookInfo& d);
    void megaphone_call();
    void flee(Agent* c, V2 src, bool far = false, bool gas = false, bool knees = false,
              double left_override = -1.0, double speed_mul = 1.0);
    void scare(V2 src, double share = 1.0, double radius = 3.2);
    void flight_step(double dt);            // director: fleeing protesters

    // ================================================================ close combat, injuries, gear (game_sim_combat.cpp)
    void fall(Agent* c, V2 from);
    void flinch(Agent* c, double amt = 1.0);
    void cough(Agent* c, double length, bool knees);
    bool wear(Agent* c, double dmg);
    bool shielded(const Agent* c) const;
    void knock_down(Agent* c, bool mob);
    void shoot(Agent* o);
    void baton_hit(Agent* o);
    void mob_hit(Agent* p);
    void drop_gear(Agent* c);
    void pick_up(Agent* p, LootItem* it);
    void gear_step(double dt);              // director: fallen officers' gear, health recovery

    // ================================================================ projectiles and clouds (game_sim_projectiles.cpp)
    void release_throw(Agent* p);
    void missile_hit(Proj& pr);
    void toss(Agent* c);
    void gas_land(V2 at, Name kind);
    bool any_smoke() const;
    bool in_smoke(V2 p) const;
    void projectiles_step(double dt);       // director
    void clouds_step(double dt);            // director: expire and drift

    // ================================================================ battle audio (game_sim_audio.cpp)
    void snd(std::string_view name, double vol = 1.0, double pitch = 1.0,
             std::optional<V2> at = std::nullopt, bool cull = true);
    void snd_later(double delay, std::string_view name, double vol = 1.0, double pitch = 1.0);
    void loop_to(std::string_view name, double vol, double fade = 1.2);
    void stop_all_loops();
    void duck(double depth = 0.45, double hold = 0.35, double back = 0.9);
    double cough_gain() const;
    void cough_sound(Agent* c, double vol);
    void ambience_start();                  // end of spawn_initial
    void mood_beds();                       // inside the HUD tick
    void chatter_step(double dt);           // tick step 17
    void loop_fades(double dt);             // tick step 17
    bool has_loop(std::string_view name) const;  // the sim has started this loop

private:
    // ---------------------------------------------------------------- core tick steps
    void save_prev_poses();
    void wind_step(double dt);
    void run_timers();
    void rebuild_live_lists();
    void set_path_budget();
    void prune_selection();
    void hud_tick(double dt);
    void compact();
    void rebuild_hash();
    void add_polygon_box(const std::vector<V2>& poly);

    // ---------------------------------------------------------------- core state
    Arena<Agent> _agent_store;
    Arena<Squad> _squad_store;
    Arena<LootItem> _loot_store;
    std::vector<double> _timer_at;
    std::vector<std::function<void()>> _timer_fn;
    std::unordered_map<Name, double> _throttle;
    std::vector<Agent*> _scratch;
    std::vector<int> _crowd_hist;
    double _hud_t = 0.0;
    bool _any_gone = false;
    std::vector<uint8_t> _sep_flags;        // separation pass flags per agent index
    // The separation pass's copy of the index laid out for its pair loop: the movable bodies of
    // each cell side by side, highest index first (the order of the cell's chain), as parallel
    // arrays of agent index and position.
    std::vector<int> _sep_i;
    std::vector<float> _sep_x, _sep_z;
    // Per cell of the index: where its run starts and how many of its bodies are still ahead of
    // the pair loop (all zero between passes).
    struct SepRun {
        int start = 0, count = 0;
    };
    std::vector<SepRun> _sep_runs;
    std::vector<int> _sep_cells;              // cells holding a chain this pass
    std::vector<int> _sep_slot;               // per agent index: its place in the run arrays
    std::vector<int> _sep_cell;               // per agent index: its cell this pass

    // ---------------------------------------------------------------- animation state
    // Clip data of one side: the event dictionary and the numbers the tick reads from it.
    struct ClipEvents {
        engine::Json json = engine::Json::object();
        std::vector<double> steps;
        double release = 0.0, strike = 0.0, len = 1.0;
    };
    const ClipEvents& clip_events(Name kind, Name a);
    void footstep(Agent* c, bool running);
    std::unordered_map<Name, double> _clip_len_police, _clip_len_other;
    std::unordered_map<Name, ClipEvents> _clip_ev_police, _clip_ev_other;
    int _last_wet_step[2] = {-1, -1};       // last variant played on damp (0) and soaked (1) ground

    // ---------------------------------------------------------------- projectile steps
    void release_canister(Agent* c);        // 0.4 s into "toss"
    void roll_step(Proj& pr, double dt);    // a canister bouncing and rolling

    // ---------------------------------------------------------------- audio state
    struct LoopState {
        int id = -1;                        // the service's number, -1 when the service fades
        double v = 0.0, to = 0.0, rate = 0.0;  // volume now, target, change per second
    };
    std::map<std::string, LoopState, std::less<>> _loops;
    std::map<std::string, double, std::less<>> _beds;  // ambient start volumes, last mood-bed sends
};

}  // namespace zk
