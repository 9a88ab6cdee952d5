#include "sim/ops_ctl.h"

#include "sim/game_sim.h"

namespace zk {

void OpsCtl::apply_stage(const ForceAllocation& /*L*/) {}
void OpsCtl::update(double /*dt*/) {}
bool OpsCtl::active(Name /*id*/) const { return false; }

}  // namespace zk
