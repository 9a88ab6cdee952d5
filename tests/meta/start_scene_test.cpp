/*
 * Checks that a StartScene, once current, has the campaign's factory make a loading screen and
 * puts it under the tree's root, or logs that there is none. The handover waits for the end of a
 * frame, so both tests run a frame of zero length before they look. The first supplies Save,
 * Campaign and a stub factory; the second leaves the tree without a campaign.
 */
#include "meta/start_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "services/campaign.h"
#include "services/save.h"

using namespace zk;

TEST(StartScene, HandsOverToTheBootLoadingScreenUnderTheRoot) {
    engine::SceneTree tree;
    tree.root()->emplace_child<Save>(std::string{});
    auto* campaign = tree.root()->emplace_child<Campaign>();
    std::vector<std::string> asked;
    campaign->set_splash_factory([&](const std::string& mode, const std::string& target) {
        asked.push_back(mode + " " + target);
        return std::make_unique<engine::Node>("Splash");
    });
    tree.set_current_scene(std::make_unique<StartScene>());
    EXPECT_TRUE(asked.empty());  // at the end of the frame, not while entering
    tree.iterate(0.0);
    EXPECT_EQ(asked, std::vector<std::string>{"boot scenes/home"});
    engine::Node* splash = tree.root()->find_child("Splash", false);
    ASSERT_NE(splash, nullptr);
    // Under the root and not under the scene, the splash can outlive the scene it replaces.
    EXPECT_EQ(tree.current_scene()->find_child("Splash", false), nullptr);
    tree.iterate(0.0);
    EXPECT_EQ(asked.size(), 1u);  // once
}

TEST(StartScene, WithoutALoadingScreenItSaysSo) {
    std::vector<std::string> logs;
    const engine::LogSink prev = engine::set_log_sink([&](std::string_view l) { logs.emplace_back(l); });
    engine::SceneTree tree;
    tree.set_current_scene(std::make_unique<StartScene>());
    tree.iterate(0.0);
    // The sink writes to the local logs, so it must be replaced before that vector goes out of
    // scope.
    engine::set_log_sink(prev);
    bool said = false;
    for (const std::string& l : logs) said = said || l.starts_with("GAMELOG start no_splash=1");
    EXPECT_TRUE(said);
}
