#pragma once
// The headless runner's view of the special operations: the --loadout=key=value,... override of
// the force allocation, and the report of operations used, the truck's events and fires doused.
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "sim/force_allocation.h"

namespace zk {

class GameSim;

// Applies "waterCannon=1,drone=0,hard=1.4" to L. Keys are the allocation's own numeric keys
// (time, sites, squads, officers, reinforce, fire, teargas, smoke, bang, waterCannon, drone,
// hard). False, with a one-line reason in err and L unchanged, for an unknown key or a value
// that is not a number in its range.
bool apply_loadout_override(ForceAllocation& L, std::string_view text, std::string* err);

// {"used": [{"id", "uses", "state"}...], "truck": {...} or null, "fires_doused": n}
engine::Json ops_report(const GameSim& s);

}  // namespace zk
