#pragma once
// One record per character on the field, officer or protester. Data only, plus two queries.
// Agents live in the battle's arena until the battle ends, so a pointer held by a timer, a claim
// or an order stays valid after the agent's removal; users re-test down, gone or ar_ph first.
#include <vector>

#include "engine/core/ground.h"
#include "sim/name.h"
#include "sim/names.h"

namespace zk {

struct Squad;
struct LootItem;

struct Agent {
    // Identity, pose and drawing
    int idx = -1;                 // position in agents of GameSim; renumbered by compaction
    int rid = -1;                 // character renderer slot; -1 = not drawn
    bool police = false;
    Name kind = nm::protester_male;  // "police", "protester_male", "protester_female" ("truck" proxy)
    bool female = false;
    double scale = 1.0;           // body size factor handed to the renderer
    V2 pos{0.0, 0.0};
    V2 prev{0.0, 0.0};            // position at the start of the tick; drawing interpolates from it
    V2 safe{0.0, 0.0};            // last position resolved against obstacles
    double yaw = 0.0;
    double prev_yaw = 0.0;
    V2 vel{0.0, 0.0};             // m/s after the momentum limit
    bool vis = true;              // inside the camera's ground rectangle at the last list rebuild
    V2 r_last = unset_v2();       // last drawn position of a protester (written by the scene root)

    // Animation and overlays
    Name anim = nm::idle;
    double at = 0.0;              // animation clock, s
    double flinch_until = 0.0;
    double cough_until = 0.0;
    bool knees = false;
    Name rest_anim = nm::idle;

    // Status
    bool down = false;            // permanent
    double fall_t = 0.0;
    bool gone = false;            // removed; dropped from every list at the end of the tick
    bool contagion = false;

    // Arrest (protester side)
    Name ar_ph;                   // "", "go", "turn", "cuff", "lead", "hold"
    double ar_t0 = 0.0;
    Agent* ar_by = nullptr;
    double ar_sg = 1.0;
    V2 ar_home{0.0, 0.0};
    double ar_yaw0 = 0.0;
    V2 ar_to{0.0, 0.0};
    bool ar_ret = false;
    bool cuffed = false;

    // Path following (both sides)
    std::vector<V2> path;
    int path_i = 0;
    V2 path_goal = unset_v2();
    V2 st_g = unset_v2();
    double st_best = 0.0;
    double st_t = 0.0;
    bool los = false;
    double los_t = -1.0;
    V2 los_goal = unset_v2();

    // Officer
    Squad* squad = nullptr;
    Name stance = nm::idle;
    Name base_weapon = nm::baton;
    Name weapon = nm::baton;
    bool has_shield = true;
    V2 home = unset_v2();
    V2 leash = unset_v2();
    double rest_yaw = INF;        // unset: take the current facing at the next update
    double face_to = INF;
    std::vector<V2> order_path;
    int order_i = 0;
    double order_face = 0.0;
    double order_speed = 0.0;
    Name order_anim;
    bool has_order = false;
    int order_replans = 0;
    int row = 0;                  // 0 front, 1 rear, 2 third initial squad
    double busy_until = 0.0;      // INF while holding an arrestee
    bool firing = false;
    Agent* aim_tgt = nullptr;
    double aim_re = 0.0;
    Agent* grabbing = nullptr;
    double arrest_cool = 0.0;
    Agent* ignore_p = nullptr;
    double ignore_until = 0.0;
    V2 toss_target{0.0, 0.0};
    Name throw_kind;
    double toss_end = 0.0;
    bool toss_released = false;
    double hp = 100.0;
    double hp_hit = -99.0;
    bool dropped = false;
    double megaphone_until = 0.0;
    Agent* watch = nullptr;
    double watch_d = 0.0;

    // Protester
    V2 slot{0.0, 0.0};
    double rank = 0.5;
    bool chanter = true;
    double fled_at = -99.0;
    double regroup = 0.0;
    bool leaving = false;
    V2 exit = unset_v2();
    int leave_stuck = 0;
    double gassed = 0.0;
    bool gas_done = false;
    double soaked = 0.0;
    bool soak_done = false;
    double retaliate = 0.0;
    Name stick;                   // "", "branch", "batten", "pipe" or "baton"
    bool g_shield = false;
    bool g_baton = false;
    bool g_helmet = false;
    bool g_shotgun = false;
    bool riot = false;
    Agent* assault = nullptr;
    LootItem* loot = nullptr;
    V2 hold_t = unset_v2();
    double hold_until = 0.0;
    int replanned = 0;
    Name throwable = nm::rock;
    Name held;                    // "", "sign" or "flag"
    bool identified = false;
    V2 tgt{0.0, 0.0};
    int tgt_gen = -1;
    int lod_k = 3;
    bool calm = false;
    V2 g0{0.0, 0.0};
    double gy0 = 0.0;
    double g_t0 = 0.0;
    double g_dur = 0.0;

    // Flight (protesters)
    bool mv = false;
    V2 mv_dir{0.0, 0.0};
    V2 mv_avoid{0.0, 0.0};
    double mv_speed = 0.0;
    double mv_left = 0.0;
    bool mv_gas = false;
    bool mv_knees = false;
    double mv_side = 0.0;
    double mv_grind = 0.0;
    int mv_turns = 0;

    // Not down, not in an arrest, not gone.
    bool live() const { return !down && ar_ph.empty() && !gone; }
    // Not down and not gone (an arrested protester is standing but not live).
    bool standing() const { return !down && !gone; }
};

}  // namespace zk
