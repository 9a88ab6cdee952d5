/*
 * Assembles a battle's starting data in one call, using values that need no service where the
 * campaign is absent.
 */
#include "sim/scene/battle_setup.h"

#include "services/campaign.h"
#include "services/loadout.h"
#include "services/service_lookup.h"
#include "sim/gc.h"

namespace zk {

BattleSetup BattleSetup::gather(const engine::SceneTree* tree, int stage_id) {
    BattleSetup b;
    // The source holds a reference to the service, so the service must outlive the returned setup.
    if (Campaign* campaign = find_service<Campaign>(tree, "Campaign"))
        b.campaign = std::make_unique<CampaignSource>(*campaign);
    const int id = stage_id > 0 ? stage_id : (b.campaign ? b.campaign->current() : 1);
    if (b.campaign) {
        b.stage = b.campaign->stage(id);
        b.loadout = b.campaign->loadout(id);
    } else {
        // Beyond the id, the stage keeps its default values.
        b.stage.id = id;
        b.loadout = GC::fallback_loadout(id);
    }
    if (!b.loadout.bang) b.loadout.bang = 3;
    b.looks = find_service<Loadout>(tree, "Loadout");
    return b;
}

}  // namespace zk
