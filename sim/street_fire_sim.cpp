#include "sim/street_fire_sim.h"

#include "sim/game_sim.h"

namespace zk {

void StreetFireSim::setup(DistrictView* /*district*/) {}
void StreetFireSim::update(double /*dt*/) {}

}  // namespace zk
