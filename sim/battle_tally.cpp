/*
 * Folds one tick's state of the battle into running totals. Sets of agent pointers count each
 * runner or fallen officer once, however many ticks repeat the sighting, while exits and arrests
 * are copied from the controllers' counters.
 */
#include "sim/battle_tally.h"

#include <algorithm>

#include "sim/crowd_ctl.h"
#include "sim/game_sim.h"
#include "sim/police_ctl.h"

namespace zk {

void BattleTally::observe(const GameSim& s) {
    for (const Agent* p : s.crowd) {
        _seen.insert(p);
        if (p->mv) _ran.insert(p);
    }
    spawned = static_cast<int>(_seen.size());
    fled = static_cast<int>(_ran.size());
    peak_live = std::max(peak_live, static_cast<int>(s.live_crowd.size()));
    left = s.cro->left_field;
    arrests = s.pol->arrests_made;
    riot = riot || s.cro->riot_formed;
    for (const Agent* o : s.police)
        if (o->down) _fell.insert(o);
    officers_down = static_cast<int>(_fell.size());
    // Everything launched or formed in this tick carries this tick's time.
    for (const Proj& pr : s.projectiles) projectiles += (pr.t0 == s.now && pr.phase == 0) ? 1 : 0;
    // Unlike the sets, this adds on each call, so observing one tick twice would double the count.
    for (const Cloud& c : s.clouds) clouds += c.t0 == s.now ? 1 : 0;
}

}  // namespace zk
