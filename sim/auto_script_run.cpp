// Carrying out the scripted actions on a battle (kept apart from the reader, which needs no sim).
#include <algorithm>

#include "engine/core/log.h"
#include "sim/auto_script.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"
#include "sim/police_ctl.h"

namespace zk {

int AutoScript::run_due(GameSim& sim) {
    int ran = 0;
    // One call catches up on all entries that are due, so a long frame delays actions but does not
    // lose them.
    while (_next < _list.size() && _list[_next].at <= sim.now) {
        const Name action(_list[_next].action);
        ++_next;
        Squad* first = sim.squad_by_id(1);
        if (first && std::find(sim.selected.begin(), sim.selected.end(), first) == sim.selected.end())
            sim.select({first}, false);
        if (action == nm::smoke || action == nm::teargas) {
            sim.pol->auto_throw(action);
        } else if (action == nm::bang) {
            sim.pol->shield_bang();
        } else if (action == nm::fire) {
            sim.pol->fire();
        } else {
            // Names not matched above are passed on as operation ids, without a check here.
            sim.ops->use_op(action);
        }
        // Printed and counted whatever the action achieved, since no result is looked at.
        engine::log_line("GAMEDEBUG", engine::strf("%s at %.2f", action.c_str(), sim.now));
        ++ran;
    }
    return ran;
}

}  // namespace zk
