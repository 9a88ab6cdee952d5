/*
 * Adapts an owned District to the interface the simulation reads, converting obstacle outlines and
 * sites into the simulation's own types. For a stage, it first wraps id and look in a small
 * record, from which both the look and the district are derived.
 */
#include "sim/scene/world_district_source.h"

#include "world/world_data.h"

namespace zk {

WorldDistrictSource::WorldDistrictSource(std::unique_ptr<District> district) : _d(std::move(district)) {
    // The other methods dereference _d unchecked, so a null argument is replaced by a default
    // headless district.
    if (!_d) _d = District::make_headless(StageLook{}, "base");
}

namespace {
engine::Json stage_record(int stage_id, const engine::Json& look) {
    engine::Json stage{{"id", stage_id}};
    // An empty or non-object look is left out, so such a record holds only the id.
    if (look.is_object() && !look.empty()) stage["look"] = look;
    return stage;
}
}  // namespace

StageLook WorldDistrictSource::look_for(int stage_id, const engine::Json& look) {
    return StageLook::from_json(WorldData::look_of(stage_record(stage_id, look)));
}

std::unique_ptr<WorldDistrictSource> WorldDistrictSource::for_stage(int stage_id, const engine::Json& look, int tier,
                                                                    const engine::Json& q) {
    return std::make_unique<WorldDistrictSource>(District::make_headless(
        look_for(stage_id, look), WorldData::district_of(stage_record(stage_id, look)), tier, q));
}

std::vector<std::vector<V2>> WorldDistrictSource::obstacle_polys() const {
    std::vector<std::vector<V2>> out;
    for (const ObstaclePoly& p : _d->obstacle_polys()) out.emplace_back(p.begin(), p.end());
    return out;
}

std::vector<DistrictSite> WorldDistrictSource::sites() const {
    std::vector<DistrictSite> out;
    // Copies just the position and the two names.
    for (const DistrictSiteEntry& s : _d->sites()) out.push_back(DistrictSite{s.pos, s.name_fa, s.name_en});
    return out;
}

}  // namespace zk
