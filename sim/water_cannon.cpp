#include "sim/water_cannon.h"

#include "sim/game_sim.h"

namespace zk {

void WaterCannon::update(double /*dt*/) {}
bool WaterCannon::active() const { return false; }

}  // namespace zk
