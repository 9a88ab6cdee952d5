#pragma once
// The battle's district seam over the generated city district: the contract of a world District
// (layout, sites, spawns, wetness) as the simulation reads it. The headless battle plays on it;
// the game scene hands the real district node's contract the same way.
#include <memory>
#include <string>

#include "sim/district_view.h"
#include "world/district.h"
#include "world/stage_look.h"

namespace zk {

class WorldDistrictSource : public DistrictView {
  public:
    explicit WorldDistrictSource(std::unique_ptr<District> district);

    // The district a stage plays in, generated from its look (the stage's own look when given,
    // else the fallback look of the stage id) without any geometry; its render settings follow the
    // device tier and quality record.
    static std::unique_ptr<WorldDistrictSource> for_stage(int stage_id, const engine::Json& look = engine::Json(),
                                                          int tier = 2, const engine::Json& q = engine::Json());
    // The stage look the district of for_stage is generated from (and drawn with).
    static StageLook look_for(int stage_id, const engine::Json& look = engine::Json());

    District& district() { return *_d; }
    const District& district() const { return *_d; }
    std::string district_id() const { return _d->district_id(); }
    // The district's per-frame upkeep (wet patches age, the wet grid dries).
    void update(double dt) { _d->update(dt); }

    GroundRect bounds() const override { return _d->bounds(); }
    std::optional<GroundRect> cam_limits() const override { return _d->cam_limits(); }
    std::optional<GroundRect> rally() const override { return _d->rally(); }
    std::vector<GroundRect> obstacles() const override { return _d->obstacles(); }
    std::vector<std::vector<V2>> obstacle_polys() const override;
    std::vector<V3> spawns() const override { return _d->spawns(); }
    std::vector<V3> reinforce() const override { return _d->reinforce(); }
    std::vector<DistrictSite> sites() const override;
    std::vector<V3> fire_spots() const override { return _d->fire_spots(); }

    bool has_wet() const override { return true; }
    int wet_at(double x, double z) const override { return _d->wet_at(x, z); }
    void add_wet_source(V3 pos, double radius, double ttl) override { _d->add_wet_source(pos, radius, ttl); }

    // The drawn district's street-fire node, which the battle's fires drive; none headless.
    void set_fires(StreetFireView* fires) { _fires = fires; }
    StreetFireView* fires() override { return _fires; }

  private:
    std::unique_ptr<District> _d;
    StreetFireView* _fires = nullptr;
};

}  // namespace zk
