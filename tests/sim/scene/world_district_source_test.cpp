/*
 * Checks the district source on its own and then under a running battle. The first test asks
 * for_stage for several stages and compares the ids, sites and wetness that come back. The second
 * hands the same kind of source to a GameSim as a raw pointer and steps both side by side, testing
 * agent positions against the layout's building obstacles.
 */
#include "sim/scene/world_district_source.h"

#include <gtest/gtest.h>

#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"
#include "world/world_data.h"

namespace zk {
namespace {

TEST(WorldDistrictSource, StagesPlayInTheirLooksDistricts) {
    auto two = WorldDistrictSource::for_stage(2);
    EXPECT_EQ(two->district_id(), "harbour");
    ASSERT_EQ(two->sites().size(), 3u);
    EXPECT_EQ(two->sites()[1].name_fa, "پایانهٔ مسافری");
    EXPECT_EQ(two->sites()[1].pos, V3(19, 0, 51.5));
    EXPECT_EQ(two->spawns().size(), 4u);
    EXPECT_EQ(two->fire_spots().size(), 3u);
    for (const std::vector<V2>& p : two->obstacle_polys()) EXPECT_EQ(p.size(), 4u);

    EXPECT_EQ(WorldDistrictSource::for_stage(1)->district_id(), "base");
    EXPECT_EQ(WorldDistrictSource::for_stage(13)->district_id(), "emergency");
    // A look handed over by the campaign wins over the stage's fallback look.
    EXPECT_EQ(WorldDistrictSource::for_stage(1, engine::Json{{"time", "day"}, {"district", "harbour"}})
                  ->district_id(),
              "harbour");

    // Wetness reaches through the seam: the stage-1 streets are wet after rain.
    auto one = WorldDistrictSource::for_stage(1);
    EXPECT_TRUE(one->has_wet());
    EXPECT_GE(one->wet_at(0, 0), 1);
    one->add_wet_source(V3(0, 0, 30), 1.0, 14);
    EXPECT_EQ(one->district().patches().size(), 1u);
    // 30 * 15 = 450 steps of 1/30 add up to 15 seconds, one more than the 14 passed in above, so
    // the patch must be gone by then.
    for (int i = 0; i < 30 * 15; ++i) one->update(1.0 / 30);
    EXPECT_TRUE(one->district().patches().empty());
}

// After every separation tick no standing agent is inside a building's footprint.
TEST(WorldDistrictSource, BattlesKeepBodiesOutOfBuildings) {
    for (int stage_id : {1, 2}) {
        auto district = WorldDistrictSource::for_stage(stage_id);
        std::vector<LayoutObstacle> buildings;
        for (const LayoutObstacle& o : district->district().layout->obstacles)
            if (o.building) buildings.push_back(o);
        // With no buildings the inside count would stay zero and prove nothing.
        ASSERT_FALSE(buildings.empty());

        // Declared after district, so it is destroyed first and its pointer to the district stays
        // valid throughout.
        GameSim sim;
        SimStage stage;
        stage.id = stage_id;
        ForceAllocation L = GC::fallback_loadout(stage_id);
        if (!L.bang) L.bang = 3;
        sim.setup(district.get(), nullptr, stage, L, false, 220, 1);
        sim.ops->apply_stage(L);
        sim.spawn_initial();
        int inside = 0;
        // Runs at most 3600 steps, fewer if the battle ends.
        for (int t = 0; t < 30 * 120 && !sim.over; ++t) {
            sim.step(GC::DT);
            district->update(GC::DT);
            if (sim.tick % 2 != 0) continue;
            for (const Agent* a : sim.agents) {
                if (a->down || a->gone) continue;
                for (const LayoutObstacle& o : buildings) {
                    // The && counts a hit only when contains is true; every hit is counted, but
                    // just the first five are printed for each stage.
                    if (o.contains(a->pos.x, a->pos.y, 0.0) && inside++ < 5)
                        ADD_FAILURE()
                            << "stage " << stage_id << " tick " << sim.tick << ": agent at " << a->pos.x
                            << "," << a->pos.y << " inside a building at " << o.cx << "," << o.cz;
                }
            }
        }
        EXPECT_EQ(inside, 0) << "stage " << stage_id;
        EXPECT_GT(sim.crowd.size(), 0u);
        // More than 900 ticks must have run, so a battle that ends early cannot pass on a few
        // samples.
        EXPECT_GT(sim.tick, 30 * 30);
    }
}

}  // namespace
}  // namespace zk
