#pragma once
// A piece of gear dropped by a fallen officer, lying in the street.
#include "engine/core/ground.h"
#include "sim/name.h"
#include "sim/names.h"

namespace zk {

struct Agent;

struct LootItem {
    Name kind = nm::shield;      // "shield", "baton", "helmet" or "shotgun"
    V2 p{0.0, 0.0};              // where it lies
    V2 from{0.0, 0.0};           // where it was dropped; drawn flying to p until land_t
    double land_t = 0.0;         // cannot be claimed before
    Agent* claimed = nullptr;    // protester fetching it
    int no_reach = 0;            // failed fetches; at 2 or more nobody claims it again
    bool taken = false;          // picked up (it has left loot of GameSim)
};

}  // namespace zk
