#include "sim/crowd_ctl.h"

#include "sim/game_sim.h"

namespace zk {

void CrowdCtl::update(double /*dt*/) {}
void CrowdCtl::keep_off() {}
void CrowdCtl::init_protester(Agent* /*p*/, bool /*arriving*/) {}

}  // namespace zk
