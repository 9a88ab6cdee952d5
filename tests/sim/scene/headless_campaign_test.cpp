/*
 * Runs the headless runner end to end in this process and judges it by its exit code and the save
 * file it leaves behind. One test plays the same battle twice into a single save, so the second
 * run starts from what the first one wrote.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/json.h"
#include "engine/core/user_files.h"
#include "sim/scene/headless_runner.h"

using namespace zk;
namespace fs = std::filesystem;

TEST(HeadlessCampaign, TwoRunsRecordTheirResultsInTheSave) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's save.
    const fs::path dir = fs::temp_directory_path() / ("zk-headless-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "save.json").string();
    const engine::Args args(
        std::vector<std::string>{"--headless", "--stage=1", "--seconds=300", "--seed=5", "--save=" + path});
    ASSERT_EQ(HeadlessRunner::run(args), 0);
    // A missing or unreadable save becomes a null Json, which the is_object check below reports as
    // a failure.
    const engine::Json first = engine::load_json_file(path).value_or(engine::Json());
    ASSERT_TRUE(first.is_object());
    const engine::Json best = first["campaign"]["best"]["1"];
    ASSERT_TRUE(best.is_object());
    // This seed holds its one site to the end with the crowd's outrage low: 200 for the hold,
    // 50 for the site and 100 for the calm.
    EXPECT_EQ(best, (engine::Json{{"sites", 1}, {"hold", 1}, {"calm", 1}}));
    const int once = 350;
    EXPECT_EQ(first["campaign"]["points"], once);
    EXPECT_EQ(first["campaign"]["current"], 1);

    ASSERT_EQ(HeadlessRunner::run(args), 0);  // the same seed plays the same battle
    const engine::Json second = engine::load_json_file(path).value_or(engine::Json());
    // The best result stays as it was on an equal replay, while points add up: 350 + 350 = 700.
    EXPECT_EQ(second["campaign"]["best"]["1"], best);
    EXPECT_EQ(second["campaign"]["points"], 2 * once);
    fs::remove_all(dir);
}

TEST(HeadlessCampaign, SaveNoneTouchesNoFile) {
    const engine::Args args(std::vector<std::string>{"--headless", "--seconds=2", "--seed=3", "--save=none"});
    ASSERT_EQ(HeadlessRunner::run(args), 0);
    // This holds only if no save.json was in the user folder before the run.
    EXPECT_FALSE(engine::file_exists(engine::user_path("save.json")));
}
