#pragma once
// The campaign's records: the Stage record handed to a battle, the Force-allocation record, the
// Result record of a battle and the Progress record kept under the save key "campaign".
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ground.h"
#include "engine/core/json.h"
#include "meta/data/text_pair.h"
#include "world/stage_look.h"
#include "world/world_data.h"

namespace zk {

struct Stage {
    int id = 1;
    TextPair city;
    int x = 0, y = 0;          // marker on the campaign map
    int diff = 1;              // difficulty 1..5
    int crowd = 0;             // approximate crowd size shown on the stage card
    int time = 4;              // stage timer in minutes
    std::optional<int> sites;  // key sites to defend, when the stage fixes them
    TextPair brief;
    StageLook look;
    std::string thumb;  // the stage card's picture
    // The stage's own entries, used only when the look has none (no stage of the tables sets them).
    std::string district;
    std::vector<std::string> site_names;
    std::vector<V2> spawns;

    // The fields the district and the battle read.
    StageRef ref() const { return StageRef{id, look, district}; }
    engine::Json to_json() const;
};

struct ForceAlloc {
    int time = 4;                                        // minutes
    int sites = 2;                                       // key sites in play
    std::optional<std::vector<std::string>> site_names;  // Persian names of A, B, C, or none
    std::optional<std::vector<V2>> spawns;               // crowd entry points, or none
    int squads = 3;
    int officers = 18;  // shown on the stage card only
    int reinforce = 1;
    int fire = 3, teargas = 2, smoke = 2;  // charges per squad
    std::optional<int> bang;               // never set here; the game scene adds 3
    int water_cannon = 0, drone = 0;       // operations on (1) or off (0)
    double hard = 1.0;                     // crowd scale

    engine::Json to_json() const;
};

// A battle's result, and the best per stage: "sites" kept, "hold" 1 when won, "calm" 1 when won
// with low fallout.
struct StageResult {
    int sites = 0, hold = 0, calm = 0;

    engine::Json to_json() const;
    // Whole numbers from any JSON numbers (reals truncated), clamped to 0..3 and 0..1; missing or
    // mistyped fields are 0.
    static StageResult from_json(const engine::Json& j);
    bool operator==(const StageResult&) const = default;
};

struct Progress {
    std::vector<int> done;            // stages won at least once, in the order of their first win
    std::map<int, StageResult> best;  // per stage id
    int points = 0;
    int current = 1;
    engine::Json extra = engine::Json::object();  // other keys of the stored record, carried along

    engine::Json to_json() const;
    // A fresh record laid over with what the stored one holds of the right type and range.
    static Progress from_json(const engine::Json& j);
};

}  // namespace zk
