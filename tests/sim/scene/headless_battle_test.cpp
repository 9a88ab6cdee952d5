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
    // Twenty seconds are too few for the crowd to take a site: the battle runs them all.
    ASSERT_FALSE(a["ended"].get<bool>());
    EXPECT_EQ(a["ticks"], 600);
    EXPECT_DOUBLE_EQ(a["now"].get<double>(), 20.0);
    EXPECT_TRUE(a.contains("result"));
    EXPECT_FALSE(a.contains("timing_us"));
    EXPECT_TRUE(timing.contains("timing_us"));
    opt.seed = 2;
    EXPECT_EQ(run_battle(opt)["seed"], 2);
}

// The result line of a whole battle agrees with itself: "ended" exactly when the stage was won
// by time or a site in play fell, "hold" exactly when won, "result.sites" the sites in play
// still standing, and a site not in play reported off, never lost.
void expect_consistent(const engine::Json& j) {
    int kept = 0, lost = 0;
    for (const engine::Json& site : j["sites"]) {
        const bool off = site["off"].get<bool>(), gone = site["lost"].get<bool>();
        EXPECT_FALSE(off && gone) << site["id"];
        kept += (!off && !gone) ? 1 : 0;
        lost += gone ? 1 : 0;
    }
    const bool won = j["won"].get<bool>();
    EXPECT_EQ(j["ended"].get<bool>(), won || lost > 0);
    EXPECT_EQ(j["result"]["hold"], won ? 1 : 0);
    EXPECT_EQ(j["result"]["sites"], kept);
    EXPECT_FALSE(j["nan"].get<bool>());
}

TEST(HeadlessRunner, WholeBattlesReportWhatHappened) {
    BattleRunOptions opt;
    opt.stage = 1;
    opt.seconds = 300;
    opt.seed = 1;

    // Left alone: the crowd grows beyond its start and the stage ends by the rules
    opt.auto_actions = "";
    const engine::Json alone = run_battle(opt);
    expect_consistent(alone);
    EXPECT_TRUE(alone["ended"].get<bool>());
    EXPECT_GT(alone["peak_live"].get<int>(), 24);
    EXPECT_GT(alone["spawned"].get<int>(), 24);
    EXPECT_EQ(alone["clouds"], 0);
    EXPECT_TRUE(alone["ops"]["used"].empty());
    EXPECT_TRUE(alone["ops"]["truck"].is_null());

    // A scripted defence: clouds form, people flee and some leave
    opt.auto_actions = "20:teargas,40:bang,60:teargas,90:fire";
    const engine::Json defence = run_battle(opt);
    expect_consistent(defence);
    EXPECT_GE(defence["clouds"].get<int>(), 2);
    EXPECT_GT(defence["fled"].get<int>(), alone["fled"].get<int>());
    EXPECT_GT(defence["left"].get<int>(), 0);
    EXPECT_GT(defence["thrown"].get<int>(), 0);

    // The truck on a stage whose allocation has none, given one
    opt.loadout = "waterCannon=1";
    opt.auto_actions = "5:water_cannon";
    const engine::Json truck = run_battle(opt);
    expect_consistent(truck);
    const engine::Json& t = truck["ops"]["truck"];
    ASSERT_TRUE(t.is_object());
    ASSERT_EQ(truck["ops"]["used"].size(), 1u);
    EXPECT_EQ(truck["ops"]["used"][0]["id"], "water_cannon");
    EXPECT_GT(t["arrived"].get<double>(), t["summoned"].get<double>());
    EXPECT_GE(t["deploys"].get<int>(), 1);
    EXPECT_GE(t["jets"].get<int>(), 1);
    EXPECT_NEAR(t["left"].get<double>(), t["summoned"].get<double>() + 120.0, 0.05);
    EXPECT_GT(t["removed"].get<double>(), t["left"].get<double>());
    EXPECT_FALSE(t["overlapped_building"].get<bool>());
}

}  // namespace
}  // namespace zk
