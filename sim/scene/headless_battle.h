#pragma once
// A battle without a window: a scene node that builds one battle on the stage's generated
// district in the game scene's set-up order and steps it on the tree's fixed tick until the stage
// ends or a number of sim seconds has passed; then it asks the tree to quit. Its report is the one JSON
// line the headless runner prints.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/scene/node.h"
#include "sim/game_sim.h"
#include "sim/scene/campaign_source.h"
#include "sim/scene/headless_script.h"
#include "sim/scene/world_district_source.h"

namespace zk {

struct BattleRunOptions {
    int stage = 1;                   // 1..14
    double seconds = 300.0;          // sim seconds at most
    std::optional<uint64_t> seed;    // none: seeded from entropy
    std::string loadout;             // --loadout= override of the force allocation; empty: none
    std::optional<std::string> auto_actions;  // --auto= list; none reads debug.cfg
};

class HeadlessBattle : public engine::Node {
public:
    explicit HeadlessBattle(BattleRunOptions opt);

    GameSim& sim() { return *_sim; }
    const GameSim& sim() const { return *_sim; }
    bool finished() const { return _finished; }
    uint64_t seed() const { return _seed; }

    // The compared result line: result record, end state, clock, moods, survivors, sites, NaN.
    engine::Json report() const;
    // Wall-clock figures of the ticks run (never part of the compared line).
    engine::Json timing() const;

protected:
    void _ready() override;
    void _process(double dt) override;
    void _physics_process(double dt) override;

private:
    void check_positions();

    BattleRunOptions _opt;
    std::unique_ptr<WorldDistrictSource> _district;  // the stage's generated district
    std::unique_ptr<GameSim> _sim;
    std::unique_ptr<CampaignSource> _campaign;  // when the tree holds the campaign service
    int64_t _max_ticks = 0;
    uint64_t _seed = 0;
    bool _finished = false;
    bool _nan = false;
    std::vector<double> _tick_us;
    HeadlessScript _script;  // scripted actions and the totals of the report
};

}  // namespace zk
