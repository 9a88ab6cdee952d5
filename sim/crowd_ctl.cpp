#include "sim/crowd_ctl.h"

#include "sim/game_sim.h"

namespace zk {

void CrowdCtl::update(double /*dt*/) {}
void CrowdCtl::keep_off() {}
void CrowdCtl::init_protester(Agent* /*p*/, bool /*arriving*/) {}

void CrowdCtl::disarm(Agent* p) {
    if (p->stick.empty() || p->g_baton) return;
    p->stick = Name();
    s.set_item(p, nm::stick, nm::none);
}

}  // namespace zk
