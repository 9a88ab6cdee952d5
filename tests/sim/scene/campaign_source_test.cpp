#include "sim/scene/campaign_source.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "services/campaign.h"
#include "services/save.h"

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
    EXPECT_EQ(src.stage(30).id, 14);

    const ForceAllocation a = src.loadout(2);
    EXPECT_EQ(a.time, 5);
    EXPECT_EQ(a.sites, 2);
    EXPECT_EQ(a.squads, 3);
    EXPECT_EQ(a.drone, 1);
    EXPECT_EQ(a.waterCannon, 0);
    EXPECT_FALSE(a.bang);
    ASSERT_TRUE(a.siteNames);
    ASSERT_EQ(a.siteNames->size(), 3u);
    EXPECT_EQ((*a.siteNames)[0], std::optional<std::string>("ساختمان گمرک"));
    ASSERT_TRUE(a.spawns);
    EXPECT_EQ(a.spawns->size(), 4u);
    EXPECT_FALSE(src.loadout(1).siteNames);

    src.finish(1, BattleResult{1, 1, 0});
    EXPECT_EQ(camp->points(), 250);
    EXPECT_EQ(save->getv("campaign")["best"]["1"]["hold"], 1);
}
