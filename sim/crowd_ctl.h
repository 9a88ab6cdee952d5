#pragma once
// The crowd's collective mind: arrivals, rally point, arming, clustering and each protester's
// decisions.
#include <vector>

#include "engine/core/ground.h"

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
    explicit CrowdCtl(GameSim& sim) : s(sim) {}
    CrowdCtl(const CrowdCtl&) = delete;
    CrowdCtl& operator=(const CrowdCtl&) = delete;

    void update(double dt);                     // once per tick after the police update
    void keep_off();                            // every second tick, after the operations
    void init_protester(Agent* p, bool arriving);
    void disarm(Agent* p);                      // nothing without a stick or with a looted baton

    V2 cs_rally{0.0, 0.0};       // rally point (written by spawn_initial)
    double cs_news = 0.0;        // news level (raised by the "shotHit" event)
    double cs_news_note = 0.0;   // next news-note time
    std::vector<CrowdBlock> blocks;  // road-closure keep-off circles

    GameSim& s;
};

}  // namespace zk
