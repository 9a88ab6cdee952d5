/*
 * Adapts the campaign service to the types the battle uses: reads are converted by the to_sim
 * overloads, and a result is passed back through finish.
 */
#include "sim/scene/campaign_source.h"

#include "services/campaign.h"

namespace zk {

int CampaignSource::current() const {
    return _campaign.current();
}

SimStage CampaignSource::stage(int id) const {
    return to_sim(_campaign.stage(id));
}

ForceAllocation CampaignSource::loadout(int id) const {
    return to_sim(_campaign.loadout(id));
}

void CampaignSource::finish(int id, const BattleResult& r) {
    // The values are passed by position, so their order must match what StageResult expects.
    _campaign.finish(id, StageResult{r.sites, r.hold, r.calm});
}

SimStage CampaignSource::to_sim(const Stage& s) {
    SimStage out;
    out.id = s.id;
    out.weather = s.look.weather;
    out.rain = s.look.rain;
    // The whole look travels on as JSON beside the two values picked out of it.
    out.look = s.look.to_json();
    return out;
}

ForceAllocation CampaignSource::to_sim(const ForceAlloc& a) {
    ForceAllocation out;
    out.time = a.time;
    out.sites = a.sites;
    // Without a list, siteNames stays as constructed. An empty name becomes nullopt rather than
    // being dropped, so later names keep their index: "A", "", "B" gives "A", nullopt, "B".
    if (a.site_names) {
        std::vector<std::optional<std::string>> names;
        for (const std::string& n : *a.site_names) {
            if (n.empty())
                names.emplace_back(std::nullopt);
            else
                names.emplace_back(n);
        }
        out.siteNames = std::move(names);
    }
    out.spawns = a.spawns;
    out.squads = a.squads;
    out.officers = a.officers;
    out.reinforce = a.reinforce;
    out.fire = a.fire;
    out.teargas = a.teargas;
    out.smoke = a.smoke;
    out.bang = a.bang;
    out.waterCannon = a.water_cannon;
    out.drone = a.drone;
    out.hard = a.hard;
    return out;
}

}  // namespace zk
