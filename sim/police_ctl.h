#pragma once
// Police command (squad orders, formations, abilities) and officer behaviour and arrests.
#include "engine/core/ground.h"

namespace zk {

class GameSim;
struct Agent;

class PoliceCtl {
public:
    explicit PoliceCtl(GameSim& sim) : s(sim) {}
    PoliceCtl(const PoliceCtl&) = delete;
    PoliceCtl& operator=(const PoliceCtl&) = delete;

    void update(double dt);            // officer behaviour, once per tick after the live lists
    void update_arrests(double dt);    // arrest state machine, once per tick after the crowd
    void release_grab(Agent* officer); // an officer holding an arrestee fell

    GameSim& s;
};

}  // namespace zk
