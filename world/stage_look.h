#pragma once
// The look of a stage: time of day, weather, place name and, for the two special districts, the
// district variant, the Persian site names and the crowd's entry points. Campaign records carry
// one per stage; the district builder and the battle read it. JSON keys are the game's own
// ("file", "time", "weather", "rain", "snow", "place", "district", "siteNames", "spawns").
#include <string>
#include <vector>

#include "engine/core/ground.h"
#include "engine/core/json.h"

namespace zk {

struct StageLook {
    std::string file;                // stem of the stage's artwork files
    std::string time;                // "day", "sunset", "night" or "dawn"; empty counts as "day"
    std::string weather;             // "rain", or empty when dry
    std::string rain;                // "thunder", "drizzle", "after" or "heavy"; empty counts as "drizzle"
    bool snow = false;               // look 11 only; nothing in the battle reads it
    std::string place_fa, place_en;  // name of the place (front end)
    std::string district;            // "harbour", "emergency", or empty for the base district
    std::vector<std::string> site_names;  // Persian names of sites A, B, C; an empty entry names none
    std::vector<V2> spawns;               // crowd entry points (x, z); empty: the district's defaults

    // True when no key is set (a stage record without a usable look).
    bool empty() const;
    // The rain kind with its default: "drizzle" when none is given.
    std::string rain_kind() const { return rain.empty() ? std::string("drizzle") : rain; }

    // Keys that are not set are left out, so a dry look has no "weather".
    engine::Json to_json() const;
    // Reads what it understands; entries of the wrong type are skipped. Never fails.
    static StageLook from_json(const engine::Json& j);

    bool operator==(const StageLook&) const = default;
};

}  // namespace zk
