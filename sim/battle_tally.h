#pragma once
// Running totals of one battle for the result line of unattended runs and for soak checks:
// watched after every tick, it never changes the battle.
#include <unordered_set>

namespace zk {

class GameSim;
struct Agent;

class BattleTally {
public:
    // Call once after spawn_initial and then after every step.
    void observe(const GameSim& s);

    int spawned = 0;        // protesters on the field at any time, the starting crowd included
    int peak_live = 0;      // largest live crowd seen
    int fled = 0;           // protesters who ran at least once
    int left = 0;           // protesters who walked out of the district
    int arrests = 0;        // seizures
    int officers_down = 0;  // officers who went down at least once
    int projectiles = 0;    // missiles and canisters launched
    int clouds = 0;         // gas and smoke clouds formed
    bool riot = false;      // a riot cluster formed at some point

private:
    std::unordered_set<const Agent*> _seen, _ran, _fell;
};

}  // namespace zk
