#pragma once
// What a battle is set up from: the stage record and a private copy of its force allocation,
// from the campaign service when the tree holds one, else the stage id alone and the fallback
// allocation. An allocation without shield bangs gets 3. The game scene and the headless battle
// both start from it, and the game scene dresses its officers from the look service's record.
#include <memory>

#include "sim/force_allocation.h"
#include "sim/scene/campaign_source.h"
#include "sim/look_service.h"
#include "sim/sim_stage.h"

namespace zk::engine {
class SceneTree;
}

namespace zk {

struct BattleSetup {
    SimStage stage;
    ForceAllocation loadout;
    std::unique_ptr<CampaignSource> campaign;  // when the tree holds the campaign service
    LookService* looks = nullptr;               // the armory look service, when the tree holds it

    // stage_id 0 or less: the campaign's current stage (stage 1 without the service).
    static BattleSetup gather(const engine::SceneTree* tree, int stage_id);
};

}  // namespace zk
