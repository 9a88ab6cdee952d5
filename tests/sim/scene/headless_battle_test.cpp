#include "sim/scene/headless_battle.h"

#include <gtest/gtest.h>

#include "engine/app/headless_app.h"
#include "engine/core/args.h"
#include "engine/scene/scene_tree.h"
#include "sim/scene/headless_runner.h"

namespace zk {
namespace {

engine::Json run_battle(BattleRunOptions opt, engine::Json* timing = nullptr) {
    engine::SceneTree tree;
    auto node = std::make_unique<HeadlessBattle>(opt);
    HeadlessBattle* b = node.get();
    tree.set_current_scene(std::move(node));
    engine::HeadlessOptions ho;
    ho.handle_signals = false;
    EXPECT_EQ(engine::HeadlessApp::run(tree, ho), 0);
    EXPECT_TRUE(b->finished());
    if (timing) *timing = b->timing();
    return b->report();
}

TEST(HeadlessRunner, ParsesArgumentsAndRejectsBadOnes) {
    std::string err;
    auto ok = HeadlessRunner::parse(engine::Args({"--headless"}), &err);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->stage, 1);
    EXPECT_DOUBLE_EQ(ok->seconds, 300.0);
    EXPECT_FALSE(ok->seed);
    ok = HeadlessRunner::parse(engine::Args({"--stage=14", "--seconds=2.5", "--seed=18446744073709551615"}), &err);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->stage, 14);
    EXPECT_DOUBLE_EQ(ok->seconds, 2.5);
    EXPECT_EQ(*ok->seed, 18446744073709551615ull);
    for (const char* bad : {"--stage=0", "--stage=15", "--stage=x", "--stage", "--seconds=0", "--seconds=-1",
                            "--seconds=nan", "--seconds=inf", "--seconds=1e9", "--seed=-1", "--seed=1.5",
                            "--seed=18446744073709551616", "--seed="}) {
        err.clear();
        EXPECT_FALSE(HeadlessRunner::parse(engine::Args({"--headless", bad}), &err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    EXPECT_EQ(HeadlessRunner::run(engine::Args({"--headless", "--stage=99"})), 2);
}

TEST(HeadlessRunner, SameSeedSameReport) {
    BattleRunOptions opt;
    opt.stage = 1;
    opt.seconds = 20;
    opt.seed = 1;
    engine::Json timing;
    const engine::Json a = run_battle(opt, &timing);
    const engine::Json b = run_battle(opt);
    EXPECT_EQ(engine::dump_json(a), engine::dump_json(b));
    EXPECT_EQ(a["seed"], 1);
    EXPECT_FALSE(a["nan"].get<bool>());
    EXPECT_EQ(a["sites"].size(), 3u);
    EXPECT_EQ(a["officers_alive"], 12);
    if (!a["ended"].get<bool>()) {
        EXPECT_EQ(a["ticks"], 600);
        EXPECT_DOUBLE_EQ(a["now"].get<double>(), 20.0);
    }
    EXPECT_TRUE(a.contains("result"));
    EXPECT_FALSE(a.contains("timing_us"));
    EXPECT_TRUE(timing.contains("timing_us"));
    opt.seed = 2;
    EXPECT_EQ(run_battle(opt)["seed"], 2);
}

}  // namespace
}  // namespace zk
