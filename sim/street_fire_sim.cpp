/*
 * Keeps the street fires in parallel arrays that setup fills together, so one index means the same
 * spot in each of them. Dousing lowers a fire's power and restarts its dry time; update lets the
 * power climb again once that time has passed RELIGHT_AFTER. The flame node hears only of the two
 * crossings, down to zero and back above it.
 */
#include "sim/street_fire_sim.h"

#include <algorithm>

#include "sim/district_view.h"
#include "sim/game_sim.h"
#include "sim/street_fire_view.h"

namespace zk {

namespace {

V3 at_ground(V2 p) { return V3(p.x, 0.0, p.y); }

}  // namespace

void StreetFireSim::setup(DistrictView* district) {
    if (!district) return;
    vis = district->fires();
    for (const V3& f : district->fire_spots()) {
        const V2 p(f.x, f.z);
        spots.push_back(p);
        pw.push_back(1.0f);
        dry_t.push_back(0.0f);
        boxes.push_back(s.nav.add_box(p.x, p.y, BOX_HALF, BOX_HALF, 0.0, false));
    }
}

bool StreetFireSim::douse(V2 p, double r, double amount) {
    bool out = false;
    for (size_t i = 0; i < spots.size(); ++i) {
        if (pw[i] <= 0.0f) continue;
        const double d = distance(p, spots[i]);
        // A weakening fire must be hit ever more closely
        if (d >= r * pw[i] + 0.6) continue;
        // With r 2.4, a jet landing 1.7 m away takes half the amount: 1 - 1.7 / 3.4 = 0.5.
        pw[i] = static_cast<float>(std::max(0.0, pw[i] - amount * (1.0 - d / (r + 1.0))));
        dry_t[i] = 0.0f;
        if (pw[i] < OUT_BELOW) {
            pw[i] = 0.0f;
            out = true;
            ++doused;
            if (vis) vis->extinguish(at_ground(spots[i]), OUT_RADIUS);
        }
    }
    return out;
}

void StreetFireSim::update(double dt) {
    for (size_t i = 0; i < spots.size(); ++i) {
        if (pw[i] >= 1.0f) continue;
        dry_t[i] += static_cast<float>(dt);
        if (dry_t[i] <= RELIGHT_AFTER) continue;
        const float before = pw[i];
        pw[i] = static_cast<float>(std::min(1.0, pw[i] + GROW * dt));
        if (before <= 0.0f && pw[i] > 0.0f && vis) vis->start_fire(at_ground(spots[i]));
    }
}

}  // namespace zk
