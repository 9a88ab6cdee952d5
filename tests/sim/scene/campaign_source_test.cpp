/*
 * Each test puts a Save and a Campaign into a scene tree, wraps the campaign in a CampaignSource
 * and compares what comes out with what the campaign holds. The first goes both ways: stage and
 * allocation out to the battle, then a finished result back into the points and the save. The
 * second sets the same allocations beside the table in GC, so the two sets of numbers cannot drift
 * apart unnoticed.
 */
#include "sim/scene/campaign_source.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "services/campaign.h"
#include "services/save.h"
#include "sim/gc.h"

using namespace zk;

TEST(CampaignSource, HandsTheBattleTheCampaignsStageAndAllocationAndRecordsTheResult) {
    engine::SceneTree tree;
    auto* save = tree.root()->emplace_child<Save>(std::string{});
    auto* camp = tree.root()->emplace_child<Campaign>();
    camp->init();
    camp->set_current(2);
    CampaignSource src(*camp);
    EXPECT_EQ(src.current(), 2);

    const SimStage s1 = src.stage(1);
    EXPECT_EQ(s1.id, 1);
    EXPECT_EQ(s1.weather, "rain");
    EXPECT_EQ(s1.rain, "after");
    EXPECT_EQ(s1.look["time"], "night");
    // An id past the end is held at the last stage, so 30 gives 14.
    EXPECT_EQ(src.stage(30).id, 14);

    // Every stage's record reaches the battle unchanged (the records themselves are pinned in the
    // campaign's tests); site names and entry points only where the stage has them.
    for (int id = 1; id <= 14; ++id) {
        SCOPED_TRACE(id);
        const ForceAlloc c = camp->loadout(id);
        const ForceAllocation a = src.loadout(id);
        EXPECT_EQ(a.time, c.time);
        EXPECT_EQ(a.sites, c.sites);
        EXPECT_EQ(a.squads, c.squads);
        EXPECT_EQ(a.officers, c.officers);
        EXPECT_EQ(a.fire, c.fire);
        EXPECT_EQ(a.teargas, c.teargas);
        EXPECT_EQ(a.smoke, c.smoke);
        EXPECT_EQ(a.waterCannon, c.water_cannon);
        EXPECT_EQ(a.drone, c.drone);
        EXPECT_DOUBLE_EQ(a.hard, c.hard);
        EXPECT_FALSE(a.bang);
        // Both lists are optional, so their presence is compared first. The sizes must then match
        // before the loop may index both with the same i, which is why these checks stop the test.
        ASSERT_EQ(bool(a.siteNames), bool(c.site_names));
        if (c.site_names) {
            ASSERT_EQ(a.siteNames->size(), c.site_names->size());
            for (size_t i = 0; i < c.site_names->size(); ++i)
                EXPECT_EQ((*a.siteNames)[i], std::optional<std::string>((*c.site_names)[i]));
        }
        ASSERT_EQ(bool(a.spawns), bool(c.spawns));
        if (c.spawns) {
            EXPECT_EQ(*a.spawns, *c.spawns);
        }
    }
    // Stage 2 names its sites (the harbour's)
    ASSERT_TRUE(src.loadout(2).siteNames);
    EXPECT_EQ((*src.loadout(2).siteNames)[0], std::optional<std::string>("ساختمان گمرک"));

    // The result passes through the source to the campaign, which books the points and writes the
    // best hold into the save under the stage id as a string key.
    src.finish(1, BattleResult{1, 1, 0});
    EXPECT_EQ(camp->points(), 250);
    EXPECT_EQ(save->getv("campaign")["best"]["1"]["hold"], 1);
}

// Without a campaign the battle falls back to the same records, with the flash-bangs and the
// drone always on.
TEST(CampaignSource, TheFallbackAllocationsAgreeWithTheCampaigns) {
    engine::SceneTree tree;
    tree.root()->emplace_child<Save>(std::string{});
    auto* camp = tree.root()->emplace_child<Campaign>();
    camp->init();
    const CampaignSource src(*camp);
    for (int id = 1; id <= 14; ++id) {
        SCOPED_TRACE(id);
        const ForceAllocation c = src.loadout(id), f = GC::fallback_loadout(id);
        EXPECT_EQ(f.time, c.time);
        EXPECT_EQ(f.sites, c.sites);
        EXPECT_EQ(f.squads, c.squads);
        EXPECT_EQ(f.officers, c.officers);
        EXPECT_EQ(f.fire, c.fire);
        EXPECT_EQ(f.teargas, c.teargas);
        EXPECT_EQ(f.smoke, c.smoke);
        EXPECT_EQ(f.waterCannon, c.waterCannon);
        EXPECT_DOUBLE_EQ(f.hard, c.hard);
        // These two are held against constants, not against c: the campaign's allocation has bang
        // off, as the first test expects, while the fallback gives 3 for each id.
        EXPECT_EQ(f.bang, 3);
        EXPECT_EQ(f.drone, 1);
    }
}

