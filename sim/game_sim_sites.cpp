// Sites, selection and end of stage.
#include <algorithm>
#include <cstdio>

#include "sim/game_sim.h"
#include "sim/water_cannon.h"

namespace zk {

namespace {
constexpr int CAPTURE_MIN = 4;      // protesters needed to raise a site's progress
// Heads beyond this many still count in a site's n but add no speed.
constexpr int CAPTURE_FULL = 12;    // more than this capture no faster
constexpr double CAPTURE_S = 20.0;  // s for a full bar at CAPTURE_FULL
constexpr double DECAY_S = 40.0;    // s for an empty site to lose a full bar
// Share of the remaining gap that hot closes per call. It ignores dt, so the tick rate sets its
// speed: from 0 towards 1 it goes 0.15, then 0.2775.
constexpr double HOT_RATE = 0.15;   // per tick
constexpr double CALM_OUTRAGE = 35.0;
}  // namespace

// ------------------------------------------------------------------------- sites

void GameSim::sites_step(double dt) {
    for (Site& s : sites) {
        // A lost site is final: its n, prog and hot stay as they were when it fell.
        if (s.lost) continue;
        int n = 0;
        const int found = hash.query(s.p.x, s.p.y, GC::SITE_R);
        for (int i = 0; i < found; ++i) {
            const int ai = hash.out[static_cast<size_t>(i)];
            if (ai < 0 || ai >= static_cast<int>(agents.size())) continue;
            const Agent* a = agents[static_cast<size_t>(ai)];
            if (!a->police && a->live() && !a->mv) ++n;
        }
        s.n = n;
        if (n >= CAPTURE_MIN) {
            // dt comes first so that the divisions are done in doubles. Four protesters fill the
            // bar at 4/12/20 = 1/60 per second, so in 60 s; twelve or more need 20 s.
            s.prog = std::min(1.0, s.prog + dt * std::min(n, CAPTURE_FULL) / CAPTURE_FULL / CAPTURE_S);
        } else {
            // Three protesters slow the decay no more than none: a half-full bar is empty after 20
            // s either way.
            s.prog = std::max(0.0, s.prog - dt / DECAY_S);
        }
        const double goal = n >= CAPTURE_MIN ? 1.0 : 0.0;
        s.hot += (goal - s.hot) * HOT_RATE;
        if (s.prog >= 1.0) {
            s.lost = true;
            // If two sites fill in the same call, the first ends the stage and the second is only
            // marked lost.
            if (!over) end_game(false, &s);
        }
    }
}

// ------------------------------------------------------------------------- end of stage

void GameSim::end_game(bool win, const Site* site) {
    // The first call decides the outcome. The flags are set before the signal goes out, and a null
    // site is reported as an empty name.
    if (over) return;
    over = true;
    won = win;
    ended.emit(win, site ? site->name : std::string());
}

BattleResult GameSim::result() const {
    BattleResult r;
    r.sites = static_cast<int>(std::count_if(sites.begin(), sites.end(), [](const Site& s) { return !s.lost; }));
    r.hold = won ? 1 : 0;
    // Needs a win and an outrage strictly below the limit: 34.9 earns it, 35 does not.
    r.calm = (won && outrage < CALM_OUTRAGE) ? 1 : 0;
    return r;
}

// ------------------------------------------------------------------------- selection

bool GameSim::squad_alive(const Squad* sq) const {
    if (!sq) return false;
    // A vehicle squad lives by the state of wc, not by its units, and stops counting as alive once
    // wc is leaving.
    if (sq->vehicle) return wc && wc->active() && !wc->leaving;
    return std::any_of(sq->units.begin(), sq->units.end(), [](const Agent* a) { return a->live(); });
}

Squad* GameSim::squad_by_id(int id) const {
    for (Squad* sq : squads)
        if (sq->id == id) return sq;
    return nullptr;
}

bool GameSim::live_officers_selected() const {
    return std::any_of(selected.begin(), selected.end(), [this](const Squad* sq) { return squad_alive(sq); });
}

// Dead squads and duplicates are dropped. Do not pass selected itself as list: without add, the
// clear would empty it before the loop.
void GameSim::select(const std::vector<Squad*>& list, bool add) {
    if (!add) selected.clear();
    for (Squad* sq : list) {
        if (!squad_alive(sq)) continue;
        if (std::find(selected.begin(), selected.end(), sq) != selected.end()) continue;
        selected.push_back(sq);
    }
    if (!selected.empty() && due(Name("squadSel"), 0.25)) {
        char name[32];
        std::snprintf(name, sizeof name, "squad_select_0%d", rng.randi_range(1, 3));
        snd(name, 0.7, rng.randf_range(0.95, 1.05), std::nullopt, false);
        snd("radio_static_short", 0.18, 1.0, std::nullopt, false);
    }
    // Sent even when the selection ends up the same, unlike in prune_selection.
    selection_changed.emit();
}

void GameSim::deselect(Squad* sq) {
    if (!sq) {
        selected.clear();
    } else {
        std::erase(selected, sq);
    }
    selection_changed.emit();
}

void GameSim::select_all() {
    std::vector<Squad*> alive;
    for (Squad* sq : squads)
        if (squad_alive(sq)) alive.push_back(sq);
    select(alive, false);
}

void GameSim::prune_selection() {
    const size_t before = selected.size();
    // Squads are only removed here, so comparing sizes is enough to detect a change.
    std::erase_if(selected, [this](const Squad* sq) { return !squad_alive(sq); });
    if (selected.size() != before) selection_changed.emit();
}

}  // namespace zk
