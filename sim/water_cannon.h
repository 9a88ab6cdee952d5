#pragma once
// The armoured water-cannon truck, called in once per stage by its operation. It enters around
// the police at a distance that grows with the camera zoom, drives a wide path to a spot behind
// the police line, can be moved like a squad, sprays the crowd whenever it stands deployed, and
// at the end of its stay drives back to where it came from and disappears.
//
// The class is split over two sources:
//   water_cannon.cpp      summons, squad, driving (bicycle model), collisions, pushing, leaving
//   water_cannon_jet.cpp  turret aim, spraying cycle, the ballistic jet and its hit effects
#include <memory>
#include <vector>

#include "engine/core/ground.h"
#include "sim/agent.h"
#include "sim/name.h"
#include "sim/v3.h"

namespace zk {

class GameSim;
struct Squad;

class WaterCannon {
public:
    // Driving
    static constexpr double STAY = 120.0;        // s on scene
    static constexpr double WB = 4.6;            // m, wheelbase
    static constexpr double REAR = -2.17;        // m, rear axle along the heading from the centre
    static constexpr double MAX_STEER = 0.6;     // rad
    // Turret and jet
    static constexpr double G = 9.81;            // m/s2
    static constexpr double V0 = 23.0;           // m/s at the nozzle
    static constexpr double TURRET_Y = 3.0;      // m, pivot height
    static constexpr double TURRET_FWD = 0.6;    // m, pivot ahead of the centre
    static constexpr double AIM_MIN = 7.0;       // m, nearest target
    static constexpr double AIM_MAX = 30.0;      // m, farthest target

    explicit WaterCannon(GameSim& sim);
    ~WaterCannon();
    WaterCannon(const WaterCannon&) = delete;
    WaterCannon& operator=(const WaterCannon&) = delete;

    void start();                                // summons the truck
    bool active() const { return on; }
    Name status() const;                         // "off", "moving", "spraying" or "deployed"
    void move_to(const std::vector<V2>& pts);    // a move order (ignored when off or leaving)
    Agent* proxy_agent();                        // the truck's agent record, pose set to the truck's
    void update(double dt);                      // every tick, before the street fires

    V3 nozzle_dir() const;
    V3 muzzle() const;
    // Barrel elevation for a target D metres from the pivot: the low ballistic solution raised
    // to make up for drag, 0.6 rad when out of reach
    static double aim_pitch(double D);
    // Where the jet along the current barrel comes down (height 0); x infinite when it does not
    V3 landing() const;
    // The densest cluster of protesters 7..30 m ahead (or in any direction when not ahead);
    // unset when there is none
    V2 pick_target(bool ahead = true);
    // Moves everyone standing in the truck's way out of it (after every motion step)
    void push_people();
    // Entry reach around the police centre for a camera zoom, clamped into [14, 34] m
    static double entry_reach(double zoom);

    GameSim& s;

    // Driving state
    bool on = false;
    V2 pos{0.0, 0.0};
    double yaw = 0.0;
    V2 from{0.0, 0.0};                           // entry point; the truck leaves toward it
    std::vector<V2> path;                        // remaining waypoints, first = current
    Name phase;                                  // "drive" or "deploy"
    double speed = 0.0;                          // signed, along the heading
    double steer = 0.0;
    double stay = STAY;
    bool leaving = false;
    bool rev = false;                            // reversing manoeuvre in progress
    double reverse_t = 0.0;                      // s left of an unjamming reverse
    double stuck_t = 0.0;
    int jams = 0;
    Squad* squad = nullptr;

    // Turret state
    V2 aim = unset_v2();
    double head_yaw = 0.0;
    double pitch = 0.0;
    double retarget = 0.0;
    double fire_t = 0.0;
    bool firing = false;
    double hit_t = 0.0;
    V3 land{INF, INF, INF};                      // unset when not firing or no landing
    double _wet_t = 0.0;
    V2 swing_to = unset_v2();                    // a crowd in reach outside the cone to turn toward

    // Battle summary for the headless runner
    double t_summoned = -1.0;
    double t_arrived = -1.0;                     // first deploy
    double t_left = -1.0;                        // start of leaving
    double t_removed = -1.0;
    V2 post = unset_v2();                        // the spot behind the police line it was sent to
    double post_miss = -1.0;                     // m from the post at the first deploy
    int deploys = 0;
    int jets = 0;                                // bursts started
    bool ever_overlapped = false;                // the truck's outline ever entered a building box

private:
    // Summons
    V2 nearest_wide_free(V2 p, int region = -1) const;  // region >= 0: only points in it
    bool fits(V2 p, bool along_x) const;
    bool walled_off(V2 a, V2 b) const;           // both wide-free, in different regions
    int wide_free_count(V2 p, bool along_x) const;

    // Driving
    void drive_step(double dt);
    void drive_move(double dt);
    void bicycle(double dist, double delta);
    bool hits_world() const;
    bool hit_big(V2 p) const;
    void sync_box();
    void unjam();
    void deploy();
    void begin_leaving();
    void remove();

    // Turret and jet
    void deployed_step(double dt);
    void turret_home(double dt);
    V3 turret_base() const;
    void on_hit(V2 lp);
    void jet(bool start);
    void swing(double dt);

    bool settled(double dt);                     // stalled near the last waypoint

    Agent _proxy;
    int _leave_retries = 0;                      // replans of a jammed departure
    V2 _settle_p = unset_v2();                   // last waypoint watched for progress
    double _settle_best = INF;                   // closest distance to it so far
    double _settle_t = 0.0;                      // s since the truck last got closer
    std::vector<Agent*> _hit, _near;             // scratch of the hit effects
};

}  // namespace zk
