#pragma once
// Scripted actions and running totals of a headless battle. The actions come from --auto= (same
// format and rules as the "auto" key) or, without it, from "debug.cfg" in the user's data folder,
// as the game scene reads them; they run in the frame loop. The totals join the result line.
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "sim/auto_script.h"
#include "sim/battle_tally.h"

namespace zk {

class GameSim;

class HeadlessScript {
public:
    // Reads the actions (auto_text when given, else debug.cfg) and prints "GAMEDEBUG auto ..."
    // when there was a list to read; then takes the first count of the battle.
    void setup(const GameSim& s, const std::optional<std::string>& auto_text);
    void frame(GameSim& s) { _script.run_due(s); }  // frame-loop step 3
    void tick(const GameSim& s) { _tally.observe(s); }  // after every step

    // Adds spawned, peak_live, fled, left, arrests, officers_down, thrown, clouds and riot.
    void add_to(engine::Json& report) const;

private:
    AutoScript _script;
    BattleTally _tally;
};

}  // namespace zk
