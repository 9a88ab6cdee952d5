#pragma once
// The crowd's collective mind: growth and arrivals, the crowd's share of the moods, reactions to
// aiming and contact, arming, loot claims, assaults, riot clusters, the marching rally point, the
// staggered per-protester decisions and the keep-off push.
//   crowd_ctl.cpp         the crowd step, arrivals, arming
//   crowd_ctl_rally.cpp   rally point, riot clustering, keep-off push
//   crowd_ctl_decide.cpp  decision schedule and glide, one protester's decision, leaving
#include <vector>

#include "engine/core/ground.h"
#include "sim/name.h"

namespace zk {

class GameSim;
struct Agent;

// A road-closure barrier the crowd is held out of.
struct CrowdBlock {
    double x = 0, z = 0, r = 0;
    CrowdBlock() = default;
    CrowdBlock(double x_, double z_, double r_) : x(x_), z(z_), r(r_) {}
};

class CrowdCtl {
public:
    explicit CrowdCtl(GameSim& sim);
    CrowdCtl(const CrowdCtl&) = delete;
    CrowdCtl& operator=(const CrowdCtl&) = delete;

    void init_protester(Agent* p, bool arriving);
    void arm(Agent* p);
    void disarm(Agent* p);  // nothing without a stick or with a looted baton
    Agent* nearest_officer(Agent* p, double range);
    double idle_s() const;
    void update(double dt);
    void keep_off();

    // The decision step of one protester and its leaving walk (public for tests).
    void _decide(Agent* p, double dt, double share, bool has_pc, V2 pc, V2 mid);
    void _leave(Agent* p, double dt, bool has_pc, V2 pc, V2 mid);
    void _rally(bool has_pc, V2 pc);
    void _groups();
    void _spawn_one();
    void _schedule(double dt, double share, bool has_pc, V2 pc);
    void _arming();
    // Spawns needed now: the crowd size the growth rule aims for.
    int want() const;
    // Share of the crowd in place that throws, from the moods and aimers.
    double throw_share(bool aimed) const;

    V2 cs_rally{0.0, 0.0};
    V2 cs_rally_q{0.0, 0.0};
    V2 cs_rally_seen = unset_v2();
    int cs_gen = 0;
    std::vector<V2> cs_route;
    int cs_route_i = 0;
    int cs_route_goal = -1;
    double cs_route_t = 0.0;
    double cs_back_until = 0.0;
    double cs_aim_cool = 0.0;
    double cs_spawn_t = 4.0;
    double cs_arm_t = 2.0;
    double cs_loot_t = 0.0;
    double cs_grp_t = 0.0;
    double crowd_t = 0.0;
    double cs_news = 0.0;
    double cs_news_note = 0.0;
    double cs_idle_note_t = 0.0;
    int cs_riot = 0;
    std::vector<CrowdBlock> blocks;
    int aimers = 0;

    // Battle statistics for the result line of unattended runs.
    int spawned = 0;        // protesters that arrived after the start
    int left_field = 0;     // protesters who walked out of the district
    bool riot_formed = false;

private:
    int _find(int i);
    void _contact(double dt);
    void _loot_claims();
    void _assaults(double dt);

    GameSim& s;
    V2 _mid{0.0, 0.0};
    int _attackers = 0;
    int _close = 0;
    std::vector<Agent*> _near;     // officers near the rally point
    std::vector<Agent*> _scratch;
    // Riot clustering: union-find and a 4.2 m cell grid fixed at first use.
    std::vector<int> _par, _size, _next, _head, _cells;
    int _gw = 0, _gh = 0;
    double _gx0 = 0, _gz0 = 0;
};

}  // namespace zk
