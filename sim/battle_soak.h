#pragma once
// Seeded soak battles: the largest crowd (stage 14's difficulty on high quality, three squads of
// six) on the fallback district with random scripted actions, checked every tick: every position
// finite and nobody left inside a building's own (unpadded) box by a separation pass.
// Used by the soak test and the soak program in bench/.
#include <cstdint>
#include <string>
#include <vector>

namespace zk {

class GameSim;
struct Agent;

struct SoakResult {
    uint64_t seed = 0;
    std::string actions;   // the scripted list, to replay a failure
    long ticks = 0;
    bool nan = false;      // some position was not finite
    int walled = 0;        // bodies found inside a building box at two separation ticks in a row
    bool moods_finite = true;
    bool ok() const { return !nan && walled == 0 && moods_finite; }
};

class BattleSoak {
public:
    // A comma-separated "seconds:action" list of 4 to 14 actions drawn from every police ability
    // and operation, at times within the battle.
    static std::string random_actions(uint64_t seed, double seconds);
    // Agents (not removed) strictly inside a building box, into out; returns their count.
    static int inside_buildings(const GameSim& s, std::vector<const Agent*>& out);
    static SoakResult run(uint64_t seed, double seconds);
};

}  // namespace zk
