#include "sim/police_ctl.h"

#include "sim/game_sim.h"

namespace zk {

void PoliceCtl::update(double /*dt*/) {}
void PoliceCtl::update_arrests(double /*dt*/) {}
void PoliceCtl::release_grab(Agent* /*officer*/) {}

}  // namespace zk
