#include "sim/fixture_district.h"

#include <cmath>

#include "sim/gc.h"

namespace zk {

FixtureDistrict::FixtureDistrict() {
    for (const Objective& o : GC::OBJECTIVES) _sites.push_back(DistrictSite{V3(o.x, 0.0, o.z), o.name, o.name_en});
    for (V2 p : GC::DEFAULT_SPAWNS) _spawns.emplace_back(p.x, 0.0, p.y);
    // Blocks of buildings left and right of the central avenue, clear of the police start
    // (around the origin), the initial crowd (around z = 10), the sites and the entry points.
    _obstacles = {
        {-26.0, -6.0, 8.0, 10.0},   // west block
        {14.0, 2.0, 10.0, 8.0},     // east block
        {-26.0, -36.0, 8.0, 12.0},  // west of the telecom centre
        {28.0, -14.0, 6.0, 6.0},    // north-east of the barracks
        {6.0, 36.0, 6.0, 6.0},      // north of the avenue
        {-18.0, 36.0, 6.0, 8.0},    // north-west
        {10.0, 18.0, 0.3, 0.3},     // a kiosk post
    };
    // One block set at an angle.
    const double a = 0.5;
    const V2 c(24.0, 44.0);
    _polys.assign(1, {});
    for (V2 l : {V2(-4, -3), V2(4, -3), V2(4, 3), V2(-4, 3)})
        _polys[0].push_back(c + V2(l.x * std::cos(a) - l.y * std::sin(a), l.x * std::sin(a) + l.y * std::cos(a)));
}

}  // namespace zk
