// The game scene draws its characters with the instanced character renderer when the baked
// kinds are at hand (the build tree's stand-in kinds), and with the stand-in bodies otherwise.
#include <gtest/gtest.h>

#include "chars/crowd_renderer.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "services/loadout.h"
#include "services/save.h"
#include "sim/agent.h"
#include "sim/scene/game_root.h"
#include "sim/scene/stand_in_crowd.h"

namespace zk {
namespace {

// Starts a game scene without the HUD and runs three ticks, so the renderer and the officers exist
// when the caller looks. The tree owns the scene: the returned pointer is good only while the tree
// lives and keeps it as its current scene.
GameRoot* open(engine::SceneTree& tree, bool stub_crowd) {
    auto node = std::make_unique<GameRoot>();
    GameRoot* root = node.get();
    root->with_hud = false;
    root->use_stub_world = true;
    root->use_stub_crowd = stub_crowd;
    tree.set_current_scene(std::move(node));
    for (int i = 0; i < 3; i++) tree.iterate(GameRoot::TICK);
    return root;
}

TEST(GameRootCrowd, BakedKindsAreDrawnInstancedAndTheStandInRemainsTheFallback) {
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    {
        engine::SceneTree tree;
        GameRoot* root = open(tree, false);
        auto* crowd = dynamic_cast<CrowdRenderer*>(root->renderer());
        ASSERT_NE(crowd, nullptr);
        ASSERT_FALSE(root->sim().live_police.empty());
        for (const Agent* a : root->sim().live_police) {
            // rid is the officer's index into the renderer's slots and is negative without one, so
            // it is checked before slot() is called.
            ASSERT_GE(a->rid, 0);
            EXPECT_TRUE(crowd->slot(a->rid).alive);
            EXPECT_EQ(crowd->slot(a->rid).kind, 0);
        }
        // The sim learns the baked clip lengths.
        EXPECT_DOUBLE_EQ(crowd->clip_length(Name("police"), Name("walk")), 1.05);
        EXPECT_GT(crowd->stats()["draw_calls"].get<int>(), 0);
    }
    {
        engine::SceneTree tree;
        EXPECT_NE(dynamic_cast<StandInCrowd*>(open(tree, true)->renderer()), nullptr);
    }
    engine::Resources::set_roots({});
    engine::SceneTree tree;
    EXPECT_NE(dynamic_cast<StandInCrowd*>(open(tree, false)->renderer()), nullptr);
}

TEST(GameRootCrowd, OfficersWearTheArmoryLookOfTheSave) {
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    engine::SceneTree tree;
    Save* save = tree.root()->emplace_child<Save>(std::string{});
    // The look is stored before the Loadout's init and before the scene opens, so both start with
    // it in place. The colour should then travel from officer.uniform in the save to tints.uniform
    // in the slot of each live officer.
    save->setv("loadout", {{"officer", {{"uniform", "#7a2a55"}, {"variety", false}}}});
    tree.root()->emplace_child<Loadout>()->init();
    GameRoot* root = open(tree, false);
    auto* crowd = dynamic_cast<CrowdRenderer*>(root->renderer());
    ASSERT_NE(crowd, nullptr);
    ASSERT_FALSE(root->sim().live_police.empty());
    for (const Agent* a : root->sim().live_police) {
        ASSERT_GE(a->rid, 0);
        const engine::Json* look = crowd->slot(a->rid).look;
        ASSERT_NE(look, nullptr);
        ASSERT_TRUE(look->contains("tints"));
        EXPECT_EQ(look->at("tints").value("uniform", std::string()), "#7a2a55");
    }
    engine::Resources::set_roots({});
}

}  // namespace
}  // namespace zk
