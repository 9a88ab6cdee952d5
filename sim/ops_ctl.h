#pragma once
// The ten special operations the player calls from the operations panel: their table, timers
// and states, their effects, the props they place (registered as obstacle boxes), the
// road-closure placement tool, the surveillance drones and the identification feed.
//
// The class is split over three sources:
//   ops_ctl.cpp          table, states, use and the effects, props, ending of operations
//   ops_ctl_closure.cpp  road-closure placement and building the closure
//   ops_ctl_drones.cpp   drones, crowd groups and the identification feed
#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ground.h"
#include "engine/core/signal.h"
#include "sim/name.h"
#include "sim/v3.h"

namespace zk {

class GameSim;
struct Agent;
struct ForceAllocation;

// One row of the operation table. dur and cd are negative when the operation has none.
struct OpDef {
    Name id;
    Name icon;                     // equal to the id; names the HUD's icon
    std::string_view title;        // Persian
    std::string_view title_en;
    std::string_view desc;         // Persian
    std::string_view desc_en;
    double dur = -1.0;             // s active
    double cd = -1.0;              // s of cooldown after the active time
    bool once = false;             // usable once per battle
    bool has_dur() const { return dur >= 0.0; }
    bool has_cd() const { return cd >= 0.0; }
};

// A barrier or cone placed by an operation. The effects layer matches records by identity.
struct Prop {
    Name model;                    // "jersey_barrier", "crowd_barrier" or "traffic_cone"
    V2 p{0.0, 0.0};
    double yaw = 0.0;
    Name op;                       // the operation that placed it
    int box = 0;                   // obstacle id in the navigation grid
};

struct OpState {
    double active_until = 0.0;     // active while now is below it
    double ready_at = 0.0;         // cooling while now is below it
    bool used = false;
    bool off = false;              // not available in this stage
    std::vector<Prop*> props;      // placed by this operation and still standing
    V2 at = unset_v2();            // checkpoint: the spawn point it blocks
};

// What the HUD draws for an operation.
struct OpView {
    Name state;                    // "ready", "active", "cool" or "locked"
    double ring = 0.0;             // 0..1
    double secs = 0.0;
    bool used = false;
};

// A road-closure layout handed to use_op: the good spots in layout order and the barriers' yaw.
struct ClosureLayout {
    std::vector<V2> pts;
    double yaw = 0.0;
};

// One spot of the placement preview.
struct PlaceSpot {
    double x = 0.0, z = 0.0;
    int flag = 0;                  // 1 good, 0 blocked
};

struct Drone {
    V3 pos{0.0, 0.0, 0.0};         // (x, height, z)
    V2 off{0.0, 0.0};              // ground offset on a 4 m circle
    double h = 9.0;                // cruise height
    double ph = 0.0;               // phase 0..10
    V2 tgt{0.0, 0.0};              // ground point to hover over
    double tr = 2.0;               // radius of the group below, 1.6..5 m
    double rs = 1.0;               // scan-ring scale, eased toward tr / 2.3
    double yaw = 0.0;
};

class OpsCtl {
public:
    static constexpr int N_OPS = 10;
    static const std::array<OpDef, N_OPS> OPS;        // in the HUD's order
    static constexpr int PLACE_SPOTS = 5;
    static constexpr double BLOCK_R = 1.7;            // m, keep-off circle around a barrier
    static constexpr double DRONE_DUR = 40.0;         // s, surveillance length (the table's dur)
    static constexpr double REGROUP = 1.2;            // s between drone target choices
    static constexpr double LOOP_GAP = 0.4;           // s between drone loop volume updates
    static constexpr double ID_RANGE = 10.0;          // m, drone to identification candidate
    static constexpr std::string_view PHONE_MASK_PREFIX = "TEL ";

    explicit OpsCtl(GameSim& sim);
    ~OpsCtl();
    OpsCtl(const OpsCtl&) = delete;
    OpsCtl& operator=(const OpsCtl&) = delete;

    // The table row, or an empty record for an id not in the table.
    static const OpDef& op_def(Name id);
    void apply_stage(const ForceAllocation& L);       // once, by the game scene after setup
    bool active(Name id) const;                       // now < active_until
    OpView state_of(Name id) const;
    bool can_use(Name id) const;                      // ready and the stage not over
    // True when the operation started (or, for road_closed without a layout, placement opened).
    bool use_op(Name id, const ClosureLayout* arg = nullptr);
    V2 checkpoint_spawn() const;                      // unset before the first checkpoint
    double negotiate_odds() const;                    // chance that talks work, 0.05..0.8
    void update(double dt);                           // once per tick, after the arrests
    OpState* state(Name id);                          // none for an id not in the table
    const OpState* state(Name id) const;

    // Road-closure placement
    void start_placing();
    void layout_placing(V2 g);
    void rotate_placing();
    void commit_placing();
    void cancel_placing();

    GameSim& s;

    // Props of all operations; the effects layer mirrors them on props_changed
    std::vector<std::unique_ptr<Prop>> props;
    engine::Signal<> props_changed;

    // Placement tool, read every frame by the effects layer and the HUD
    bool placing = false;
    V2 place_at{0.0, 0.0};
    int place_turn = 0;
    std::vector<PlaceSpot> place_pts;
    double place_yaw = 0.0;
    bool place_ok = false;

    // Surveillance
    std::vector<Drone> drones;
    double id_t = 0.0;                                // s to the next identification
    int id_count = 0;                                 // cards in this surveillance
    std::vector<std::pair<double, Agent*>> id_queue;  // scheduled scares
    double id_hide_at = 0.0;                          // the HUD hides the feed after it; 0 = unset

    // Ability waiting for a ground target (the minimap sends taps to throw_at while set).
    // No operation sets it; start_placing and throw_at empty it.
    Name targeting;

    // Battle summary for the headless runner: uses per operation id, in table order
    std::array<int, N_OPS> uses{};

private:
    struct Group {
        V2 c{0.0, 0.0};
        int n = 0;
        double r = 0.0;
    };

    static int index_of(Name id);
    void add_prop(Name model, V2 p, double yaw, Name op);
    void end_expired();

    // Effects
    void checkpoint();
    void reinforcements();
    void negotiation();
    void aid_route();
    void build_closure(const ClosureLayout& lay);

    // Placement
    double free_run(V2 from, V2 dir) const;

    // Surveillance
    void start_drones();
    void drone_step(double dt);
    void feed_step(double dt);
    void choose_targets();
    void crowd_groups(std::vector<Group>& out) const;
    void identify();
    void scare(Agent* p);
    void end_drones();

    std::array<OpState, N_OPS> _st;
    double _regroup_t = 0.0;
    double _loop_t = 0.0;
    bool _quiet = true;
    std::vector<Group> _groups;                       // scratch for crowd groups
    std::vector<Agent*> _cand;                        // scratch for candidates
};

}  // namespace zk
