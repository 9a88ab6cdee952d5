#pragma once
// What the battle needs of the city district. The game's district node is adapted to this in
// sim/scene; FixtureDistrict stands in when there is none. Optional fields say "absent" by
// returning nullopt or an empty list; optional operations default to "not offered".
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ground.h"
#include "sim/v3.h"

namespace zk {

class StreetFireView;

struct DistrictSite {
    V3 pos{0.0, 0.0, 0.0};
    std::string name_fa;
    std::string name_en;
};

class DistrictView {
public:
    virtual ~DistrictView() = default;

    // Read once at set-up.
    virtual GroundRect bounds() const = 0;                              // required
    virtual std::optional<GroundRect> cam_limits() const { return std::nullopt; }
    virtual std::optional<GroundRect> rally() const { return std::nullopt; }
    virtual std::vector<GroundRect> obstacles() const = 0;             // axis-aligned, required
    virtual std::vector<std::vector<V2>> obstacle_polys() const { return {}; }
    virtual std::vector<V3> spawns() const { return {}; }                // y ignored
    virtual std::vector<V3> reinforce() const { return {}; }             // y ignored
    virtual std::vector<DistrictSite> sites() const = 0;               // required, order A, B, C
    virtual std::vector<V3> fire_spots() const { return {}; }
    // The street-fire visual node, or none.
    virtual StreetFireView* fires() { return nullptr; }

    // During play. has_wet() false means wet_at and add_wet_source are not offered.
    virtual bool has_wet() const { return false; }
    virtual int wet_at(double /*x*/, double /*z*/) const { return 0; }  // 0 dry, 1 damp, 2 soaked
    virtual void add_wet_source(V3 /*pos*/, double /*radius*/, double /*ttl*/) {}
};

}  // namespace zk
