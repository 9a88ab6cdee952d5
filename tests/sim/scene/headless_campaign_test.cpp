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

namespace {
int points_for(const engine::Json& r) {
    const int s = r["sites"].get<int>(), h = r["hold"].get<int>(), c = r["calm"].get<int>();
    return h != 0 ? 200 + 50 * s + 100 * c : 20 * s;
}
}  // namespace

TEST(HeadlessCampaign, TwoRunsRecordTheirResultsInTheSave) {
    const fs::path dir = fs::temp_directory_path() / ("zk-headless-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "save.json").string();
    const engine::Args args(
        std::vector<std::string>{"--headless", "--stage=1", "--seconds=300", "--seed=3", "--save=" + path});
    ASSERT_EQ(HeadlessRunner::run(args), 0);
    const engine::Json first = engine::load_json_file(path).value_or(engine::Json());
    ASSERT_TRUE(first.is_object());
    const engine::Json best = first["campaign"]["best"]["1"];
    ASSERT_TRUE(best.is_object());
    const int once = points_for(best);
    EXPECT_EQ(first["campaign"]["points"], once);
    EXPECT_EQ(first["campaign"]["current"], 1);

    ASSERT_EQ(HeadlessRunner::run(args), 0);  // the same seed plays the same battle
    const engine::Json second = engine::load_json_file(path).value_or(engine::Json());
    EXPECT_EQ(second["campaign"]["best"]["1"], best);
    EXPECT_EQ(second["campaign"]["points"], 2 * once);
    fs::remove_all(dir);
}

TEST(HeadlessCampaign, SaveNoneTouchesNoFile) {
    const engine::Args args(std::vector<std::string>{"--headless", "--seconds=2", "--seed=3", "--save=none"});
    ASSERT_EQ(HeadlessRunner::run(args), 0);
    EXPECT_FALSE(engine::file_exists(engine::user_path("save.json")));
}
