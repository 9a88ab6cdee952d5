#pragma once
// What the battle scene needs of the campaign: the current stage, its record and its force
// allocation. Without it, stage records come from the runner and allocations from
// GC::fallback_loadout.
#include "sim/force_allocation.h"
#include "sim/sim_stage.h"

namespace zk {

class CampaignService {
public:
    virtual ~CampaignService() = default;
    virtual int current() const = 0;                       // id of the stage being played
    virtual SimStage stage(int id) const = 0;              // id clamped to 1..14
    virtual ForceAllocation loadout(int id) const = 0;     // has no "bang" (bang stays nullopt)
};

}  // namespace zk
