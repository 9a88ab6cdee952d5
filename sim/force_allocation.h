#pragma once
// Force-allocation record: what the player brings to a stage. Keys keep the record's own names.
// Optional keys are absent when the campaign gives none ("bang" is never given by it).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ground.h"

namespace zk {

struct ForceAllocation {
    int time = 4;                                             // minutes to hold
    int sites = 3;                                            // sites in play
    std::optional<std::vector<std::optional<std::string>>> siteNames;  // Persian names, entries may be null
    std::optional<std::vector<V2>> spawns;                    // crowd entry points
    int squads = 3;
    int officers = 18;
    int reinforce = 1;
    int fire = 3;
    int teargas = 2;
    int smoke = 2;
    std::optional<int> bang;  // shield bangs; absent means the default of 3
    int waterCannon = 0;
    int drone = 1;
    double hard = 1.0;        // difficulty factor
};

}  // namespace zk
