#pragma once
// The ten special operations, their props, the road-closure tool, drones and the id feed.
#include "sim/name.h"

namespace zk {

class GameSim;
struct ForceAllocation;

class OpsCtl {
public:
    explicit OpsCtl(GameSim& sim) : s(sim) {}
    OpsCtl(const OpsCtl&) = delete;
    OpsCtl& operator=(const OpsCtl&) = delete;

    void apply_stage(const ForceAllocation& L);  // once, by the game scene after setup
    void update(double dt);                      // once per tick after the arrests
    bool active(Name id) const;                  // "warning", "net_off", "drone", ...

    GameSim& s;
};

}  // namespace zk
