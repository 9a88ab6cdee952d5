#pragma once
// Details of a police event reported through hook of GameSim.
#include "engine/core/ground.h"

namespace zk {

struct HookInfo {
    V2 from{0.0, 0.0};  // "shot": the shooter
    bool hit = false;   // "shot"
    bool down = false;  // "baton"
    V2 at{0.0, 0.0};    // "gas", "smoke"
    bool gear = false;  // "policeDown"
};

}  // namespace zk
