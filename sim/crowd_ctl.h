#pragma once
// The crowd's collective mind: arrivals, rally point, arming, clustering and each protester's
// decisions.
#include "engine/core/ground.h"

namespace zk {

class GameSim;
struct Agent;

class CrowdCtl {
public:
    explicit CrowdCtl(GameSim& sim) : s(sim) {}
    CrowdCtl(const CrowdCtl&) = delete;
    CrowdCtl& operator=(const CrowdCtl&) = delete;

    void update(double dt);                     // once per tick after the police update
    void keep_off();                            // every second tick, after the operations
    void init_protester(Agent* p, bool arriving);

    V2 cs_rally{0.0, 0.0};       // rally point (written by spawn_initial)
    double cs_news = 0.0;        // news level (raised by the "shotHit" event)
    double cs_news_note = 0.0;   // next news-note time

    GameSim& s;
};

}  // namespace zk
