#pragma once
// A tear-gas or smoke area.
#include "engine/core/ground.h"
#include "sim/name.h"
#include "sim/names.h"

namespace zk {

struct Cloud {
    V2 p0{0.0, 0.0};             // where the canister settled
    V2 p{0.0, 0.0};              // centre now
    double t0 = 0.0;
    double until = 0.0;
    Name kind = nm::teargas;     // "teargas" or "smoke"
    double r = 7.5;
    double drift = 0.55;         // share of the wind velocity
};

}  // namespace zk
