// A scripted headless battle on the stage's generated district: a tear-gas throw forms a cloud
// and moves the moods, and the report stays the same for the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/headless_app.h"
#include "engine/core/user_files.h"
#include "engine/scene/scene_tree.h"
#include "sim/scene/headless_battle.h"

namespace zk {
namespace {

struct GasRun {
    std::string report;
    int clouds = 0;           // "cloud" effects seen
    double fear_before = -1;  // fear at the HUD tick before the cloud formed
    double fear_after = -1;   // fear at the first HUD tick after it
};

// actions null: no --auto=, so the battle reads debug.cfg from the user's data folder
GasRun run(const char* actions) {
    BattleRunOptions opt;
    opt.stage = 1;
    opt.seconds = 12;
    opt.seed = 3;
    if (actions) opt.auto_actions = actions;
    engine::SceneTree tree;
    auto node = std::make_unique<HeadlessBattle>(opt);
    HeadlessBattle* b = node.get();
    GasRun r;
    // The battle is built when the node becomes ready: watch it from then on.
    b->ready.connect([&r, b] {
        GameSim& s = b->sim();
        s.fx.connect([&r](Name type, V3, V3, double extra) {
            if (type == nm::cloud && extra == 0.0) ++r.clouds;
        });
        s.stats_tick.connect([&r, &s] {
            if (r.clouds == 0) r.fear_before = s.fear;
            if (r.clouds > 0 && r.fear_after < 0) r.fear_after = s.fear;
        });
    });
    tree.set_current_scene(std::move(node));
    engine::HeadlessOptions ho;
    ho.handle_signals = false;
    EXPECT_EQ(engine::HeadlessApp::run(tree, ho), 0);
    r.report = engine::dump_json(b->report());
    return r;
}

TEST(HeadlessGas, ATearGasThrowFormsACloudAndFrightensTheCrowd) {
    const GasRun gas = run("2:teargas");
    EXPECT_EQ(gas.clouds, 1);
    EXPECT_GE(gas.fear_before, 0.0);
    EXPECT_GT(gas.fear_after, gas.fear_before + 8.0);  // the "gas" event adds 12
    EXPECT_EQ(run("2:teargas").report, gas.report);
    const GasRun calm = run("");
    EXPECT_EQ(calm.clouds, 0);
    EXPECT_NE(calm.report, gas.report);

    // Without --auto= the same list comes from debug.cfg, as the game scene reads it
    const std::string cfg = engine::user_path("debug.cfg");
    ASSERT_TRUE(engine::write_file_atomic(cfg, "[game]\nauto=\"2:teargas\"\n"));
    const GasRun from_file = run(nullptr);
    std::remove(cfg.c_str());
    EXPECT_EQ(from_file.clouds, 1);
    EXPECT_EQ(from_file.report, gas.report);
    EXPECT_EQ(run(nullptr).report, calm.report);
}

}  // namespace
}  // namespace zk
