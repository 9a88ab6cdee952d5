#pragma once
// Result record of a stage, stored by the campaign.

namespace zk {

struct BattleResult {
    int sites = 0;  // sites not lost; sites not in play count as lost
    int hold = 0;   // 1 when the stage was won
    int calm = 0;   // 1 when won with outrage below 35
};

}  // namespace zk
