#pragma once
// A thrown missile or canister in flight.
#include "engine/core/ground.h"
#include "sim/name.h"
#include "sim/names.h"
#include "sim/v3.h"

namespace zk {

struct Agent;

struct Proj {
    Name kind = nm::rock;        // "rock", "brick", "bottle", "teargas", "smoke"
    V3 a{0.0, 0.0, 0.0};         // launch point
    V3 b{0.0, 0.0, 0.0};         // end of the arc
    double t0 = 0.0;
    double dur = 1.0;
    double h = 0.5;              // arc height above the straight line at mid-flight
    Agent* target = nullptr;     // officer aimed at (missiles)
    V3 pos{0.0, 0.0, 0.0};
    int phase = 0;               // 0 on the arc, 1 bouncing and rolling (canisters)
    V3 vel{0.0, 0.0, 0.0};       // only the height component is used
    double vh = 0.0;             // horizontal speed on the ground
    V2 heading{0.0, 0.0};
    int hops = 0;
    double t_end = 0.0;
    double spin = 0.0;
    bool done = false;
};

}  // namespace zk
