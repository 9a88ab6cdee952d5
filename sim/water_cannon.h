#pragma once
// The armoured water-cannon truck: arrival, driving, turret, jet and departure.

namespace zk {

class GameSim;

class WaterCannon {
public:
    explicit WaterCannon(GameSim& sim) : s(sim) {}
    WaterCannon(const WaterCannon&) = delete;
    WaterCannon& operator=(const WaterCannon&) = delete;

    void update(double dt);   // every tick, before the street fires
    bool active() const;      // the truck is on the field
    bool leaving = false;

    GameSim& s;
};

}  // namespace zk
