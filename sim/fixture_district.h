#pragma once
// The fallback district: the default play area, the three key sites at their standard places,
// the standard crowd entry points and a few buildings clear of the start and entry areas.
// Used by the game scene when no district exists, by the headless runner and by tests.
#include <vector>

#include "sim/district_view.h"

namespace zk {

class FixtureDistrict : public DistrictView {
public:
    FixtureDistrict();

    GroundRect bounds() const override { return _bounds; }
    std::vector<GroundRect> obstacles() const override { return _obstacles; }
    std::vector<std::vector<V2>> obstacle_polys() const override { return _polys; }
    std::vector<V3> spawns() const override { return _spawns; }
    std::vector<DistrictSite> sites() const override { return _sites; }

    // Tests shape the fixture before handing it to the sim.
    GroundRect _bounds{-44, -56, 88, 124};
    std::vector<GroundRect> _obstacles;
    std::vector<std::vector<V2>> _polys;
    std::vector<V3> _spawns;
    std::vector<DistrictSite> _sites;
};

}  // namespace zk
