#pragma once
// Street fires at fixed spots of the district: the water jet knocks their power down, and they
// grow back on their own once the dousing stops, so a fire that goes out lights again a few
// seconds later. Every spot blocks the ground around it for the whole battle, burning or not.
// The flames themselves belong to the district's street-fire node, told only when a fire goes
// out and when it relights.
#include <vector>

#include "engine/core/ground.h"

namespace zk {

class GameSim;
class DistrictView;
class StreetFireView;

class StreetFireSim {
public:
    static constexpr double BOX_HALF = 0.6;      // m, obstacle half extent of a spot
    static constexpr double OUT_BELOW = 0.06;    // power below this puts a fire out
    static constexpr double OUT_RADIUS = 0.8;    // m, radius handed to extinguish
    static constexpr double RELIGHT_AFTER = 4.0; // s since the last dousing before recovery
    static constexpr double GROW = 0.05;         // power per second while recovering

    explicit StreetFireSim(GameSim& sim) : s(sim) {}
    StreetFireSim(const StreetFireSim&) = delete;
    StreetFireSim& operator=(const StreetFireSim&) = delete;

    void setup(DistrictView* district);          // right after creation; nothing without a district
    // Knocks down the fires near p; true when at least one went out in this call.
    bool douse(V2 p, double r, double amount);
    void update(double dt);                      // every tick, after the water cannon

    GameSim& s;
    std::vector<V2> spots;                       // fire positions, in district order
    std::vector<float> pw;                       // power 0..1 per spot; 0 = out
    std::vector<float> dry_t;                    // seconds since the spot was last doused
    std::vector<int> boxes;                      // obstacle id per spot
    StreetFireView* vis = nullptr;               // the district's street-fire node, or none
    int doused = 0;                              // fires put out so far (battle summary)
};

}  // namespace zk
