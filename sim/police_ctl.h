#pragma once
// The police commander: the squad commands the HUD, the input controller and scripted actions
// call on the selected squads (police_ctl_orders.cpp), and the per-tick officer behaviour, arrests
// and the movement helpers the crowd borrows (police_ctl.cpp, police_ctl_arrest.cpp).
// Commands write order fields, charges and cooldowns at once; nothing is queued.
#include <cstdint>
#include <vector>

#include "engine/core/ground.h"
#include "sim/gc.h"
#include "sim/name.h"

namespace zk {

class GameSim;
struct Agent;
struct Squad;

class PoliceCtl {
public:
    explicit PoliceCtl(GameSim& sim);
    PoliceCtl(const PoliceCtl&) = delete;
    PoliceCtl& operator=(const PoliceCtl&) = delete;

    // Commands (all act on the selection, in selection order)
    void move_order(V2 dest);
    void order_squad(Squad& sq, V2 dest, double face, bool walk);
    void set_formation(Name id);
    void set_stance(Name id);
    void fire();
    void auto_throw(Name kind);
    void throw_at(Name kind, V2 p);
    void shield_bang();
    // Throw target of one squad: the densest crowd spot within 24 m, or unset.
    V2 crowd_target(const Squad& sq);

    // Behaviour, once per tick
    void update(double dt);
    void update_arrests(double dt);
    void arrest(Agent* c, Agent* p);
    void release_grab(Agent* c);

    // Movement helpers shared with the crowd
    bool stuck(Agent* c, V2 goal);   // no 0.25 m of progress toward goal within 1.6 s
    bool los(Agent* c, V2 goal);     // cached straight-line test
    void go_toward(Agent* c, V2 goal, double speed, double dt, double stop_at = 0.0);
    bool step_to(Agent* c, V2 q, double speed, double dt);  // true on arrival
    bool walk_along(Agent* c, double dt);                   // true when the order is over
    Agent* nearest_protester(Agent* c, double range);

    static Name stance_anim(const Agent& c);
    void apply_weapon(Agent* c);

    // Watch map, rebuilt every third tick: protester indices found, and per agent index the
    // distance to and agent index of its nearest officer. Entries count only when their stamp
    // equals the current one.
    void _watch_map();
    bool watched(int i) const { return i >= 0 && i < (int)_wstamp.size() && _wstamp[i] == _stamp; }
    std::vector<int> _wl;
    std::vector<double> _wd;
    std::vector<int> _wo;

    std::vector<Agent*> arrests;  // prisoners, in order of arrest
    int arrests_made = 0;         // seizures in this battle (result line of unattended runs)

private:
    bool eligible(const Agent* c) const;
    void eligible_units(const Squad& sq, std::vector<Agent*>& out) const;
    bool throw_one(Squad& sq, Name kind, V2 target);
    void start_shot(Agent* o);
    void stance_behaviour(Agent* c, Agent* w, double dt);
    void arrest_search(Agent* c);
    void face_watch_or_rest(Agent* c, Agent* w, double dt, double rate_watch);
    void to_hold(Agent* p);

    GameSim& s;
    std::vector<uint32_t> _wstamp;
    uint32_t _stamp = 0;
    std::vector<Agent*> _scratch, _scratch2;
    std::vector<FormationSlot> _slots;
};

}  // namespace zk
