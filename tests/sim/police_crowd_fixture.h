#pragma once
// A small seeded battle for police and crowd tests: an open district (boxes on request), the real
// set-up and initial spawn, and helpers to empty the field and place characters by hand.
#include <cmath>
#include <vector>

#include "sim/crowd_ctl.h"
#include "sim/district_view.h"
#include "sim/game_sim.h"
#include "sim/police_ctl.h"

namespace zk::pctest {

struct OpenDistrict : DistrictView {
    std::vector<GroundRect> boxes;
    GroundRect bounds() const override { return GroundRect{-44, -56, 88, 124}; }
    std::vector<GroundRect> obstacles() const override { return boxes; }
    std::vector<DistrictSite> sites() const override {
        return {{V3(-5.6, 0, -12), "الف", "A"}, {V3(-5.6, 0, -36), "ب", "B"}, {V3(18, 0, -28.5), "ج", "C"}};
    }
};

struct Battle {
    OpenDistrict district;
    GameSim sim;

    explicit Battle(uint64_t seed = 1, ForceAllocation L = ForceAllocation{}, std::vector<GroundRect> boxes = {}) {
        district.boxes = std::move(boxes);
        sim.setup(&district, nullptr, SimStage{}, L, false, 0, seed);
        sim.spawn_initial();
        relist();
    }

    void run(double seconds) {
        const long n = std::lround(seconds * GC::TICK_HZ);
        for (long i = 0; i < n; ++i) sim.step(GC::DT);
    }

    // Removes every protester (and stops arrivals), leaving the squads in place.
    void clear_crowd() {
        sim.CROWD_MAX = 0;
        for (Agent* p : sim.crowd) sim.despawn(p);
        sim.step(GC::DT);
    }

    // A protester placed by hand, live at once (the live lists are rebuilt here too).
    Agent* protester(V2 p, double yaw = 0.0) {
        Agent* a = sim.spawn_agent(false, p, yaw);
        sim.cro->init_protester(a, true);
        relist();
        return a;
    }

    // Rebuilds the live lists and the neighbour index the way a tick does.
    void relist() {
        sim.live_police.clear();
        sim.live_crowd.clear();
        for (Agent* a : sim.police)
            if (a->live()) sim.live_police.push_back(a);
        for (Agent* a : sim.crowd)
            if (a->live()) sim.live_crowd.push_back(a);
        sim.hash.clear();
        for (Agent* a : sim.agents)
            if (a->standing()) sim.hash.insert(a->idx, a->pos.x, a->pos.y);
    }

    Squad* squad(int id) { return sim.squad_by_id(id); }

    // Keeps only the first n units of a squad live (the rest fall, out of the way).
    void thin(Squad* sq, size_t n) {
        for (size_t i = n; i < sq->units.size(); ++i) sq->units[i]->down = true;
        relist();
    }
};

}  // namespace zk::pctest
