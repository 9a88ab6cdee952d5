#pragma once
// What the battle reads of the stage record: its id and, from its look, the weather. The whole
// look is kept for the district and the scene, which read more of it.
#include <string>

#include "engine/core/json.h"

namespace zk {

struct SimStage {
    int id = 1;
    std::string weather;  // "rain", or empty when dry
    std::string rain;     // "thunder", "drizzle" or "after"; empty means "drizzle"
    engine::Json look = engine::Json::object();  // the stage look as the campaign gives it
};

}  // namespace zk
