#pragma once
// The battle's campaign seam over the real campaign service: the current stage, its record as the
// battle reads it and its force allocation; and the battle's result, recorded with finish.
#include "sim/battle_result.h"
#include "sim/campaign_service.h"

namespace zk {

class Campaign;
struct ForceAlloc;
struct Stage;

class CampaignSource : public CampaignService {
  public:
    explicit CampaignSource(Campaign& campaign) : _campaign(campaign) {}

    int current() const override;
    SimStage stage(int id) const override;
    ForceAllocation loadout(int id) const override;
    // Records a finished battle of stage id, as the game-over screen does.
    void finish(int id, const BattleResult& r);

    static SimStage to_sim(const Stage& s);
    static ForceAllocation to_sim(const ForceAlloc& a);

  private:
    Campaign& _campaign;
};

}  // namespace zk
