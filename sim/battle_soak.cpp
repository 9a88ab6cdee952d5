/*
 * Plays a battle without drawing, under randomly chosen scripted actions, and records signs of a
 * broken simulation. The seed feeds both the action text and the battle itself. After each tick
 * the due actions run and positions are tested for being finite; on even ticks the bodies inside
 * buildings are compared with those of the previous sample. The moods are tested once, at the end.
 */
#include "sim/battle_soak.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "sim/auto_script.h"
#include "sim/fixture_district.h"
#include "sim/game_sim.h"
#include "sim/ops_ctl.h"

namespace zk {

namespace {
constexpr int SOAK_STAGE = 14;
constexpr const char* ACTIONS[] = {"teargas", "smoke",     "bang",    "fire",      "curfew",
                                   "checkpoint", "reinforce", "warning", "negotiate", "aid_route",
                                   "drone",   "water_cannon", "net_off", "road_closed"};
constexpr int N_ACTIONS = sizeof(ACTIONS) / sizeof(ACTIONS[0]);
}  // namespace

std::string BattleSoak::random_actions(uint64_t seed, double seconds) {
    engine::Rng rng(seed * 7919 + 13);
    std::string text;
    const int n = rng.randi_range(4, 14);
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        // Times are drawn in no order, as set_text sorts them. Rounding to a tenth can lift one to
        // the full length, such as 59.97 to 60.0.
        text += engine::strf("%.1f:%s", rng.randf() * seconds, ACTIONS[rng.randi_range(0, N_ACTIONS - 1)]);
    }
    return text;
}

// Refills out on each call. Fallen agents still count; only gone ones are left out.
int BattleSoak::inside_buildings(const GameSim& s, std::vector<const Agent*>& out) {
    const NavGrid& nav = s.nav;
    out.clear();
    for (const Agent* a : s.agents) {
        if (a->gone) continue;
        for (size_t i = 0; i < nav.ob_id.size(); ++i) {
            if (!(nav.ob_fl[i] & NavGrid::FL_BUILDING)) continue;
            const double dx = a->pos.x - nav.ob_cx[i], dz = a->pos.y - nav.ob_cz[i];
            // Turns the offset into the box's own axes, so that the half extents apply. With ob_c
            // 0 and ob_s 1, an offset of dx 0, dz 2 becomes lx -2, lz 0 and is measured against
            // ob_hx.
            const double lx = dx * nav.ob_c[i] - dz * nav.ob_s[i], lz = dx * nav.ob_s[i] + dz * nav.ob_c[i];
            if (std::abs(lx) < nav.ob_hx[i] && std::abs(lz) < nav.ob_hz[i]) {
                out.push_back(a);
                // One hit is enough, so an agent within two overlapping boxes is listed once.
                break;
            }
        }
    }
    return static_cast<int>(out.size());
}

SoakResult BattleSoak::run(uint64_t seed, double seconds) {
    SoakResult out;
    out.seed = seed;
    out.actions = random_actions(seed, seconds);

    FixtureDistrict district;
    GameSim sim;
    ForceAllocation L = GC::fallback_loadout(SOAK_STAGE);
    if (!L.bang) L.bang = 3;
    L.squads = 3;
    SimStage stage;
    stage.id = SOAK_STAGE;
    sim.setup(&district, nullptr, stage, L, false, 0, seed);
    sim.ops->apply_stage(L);
    sim.spawn_initial();
    AutoScript script;
    script.set_text(out.actions);

    // The controllers move bodies after the separation pass of the same tick, and a cached line
    // test may let a step cut a wall's corner; the next pass pushes such a body out. A body found
    // inside at two passes in a row was not resolved.
    std::vector<const Agent*> inside, before;
    const long n = std::lround(seconds * GC::TICK_HZ);
    for (long t = 0; t < n; ++t) {
        sim.step(GC::DT);
        // Runs after the step, so due times are compared with the time that step has reached.
        script.run_due(sim);
        for (const Agent* a : sim.agents)
            if (!std::isfinite(a->pos.x) || !std::isfinite(a->pos.y)) out.nan = true;
        if (sim.tick % 2 != 0) continue;
        inside_buildings(sim, inside);
        // Counts samples, not agents: a body found inside at four samples in a row adds 3.
        for (const Agent* a : inside)
            if (std::find(before.begin(), before.end(), a) != before.end()) ++out.walled;
        // Keeps this sample for the next comparison; the swapped-out list is cleared by
        // inside_buildings. The pointers stay valid because agents live in the arena until the
        // battle ends.
        std::swap(inside, before);
    }
    out.ticks = n;
    out.moods_finite = std::isfinite(sim.anger) && std::isfinite(sim.fear) && std::isfinite(sim.outrage);
    return out;
}

}  // namespace zk
