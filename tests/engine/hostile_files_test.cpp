// Readers of files the player (or anyone) can change: they refuse what is not a file, stay
// bounded on huge or deeply nested input and keep what they write back readable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/config_file.h"
#include "engine/core/json.h"
#include "engine/core/user_files.h"

using namespace zk::engine;
namespace fs = std::filesystem;

namespace {

// Each test here gives a reader input that is too deep, too large, of the wrong file kind or badly
// named, and checks that it is refused or bounded while valid data beside it still reads
// correctly. The JSON and config tests work purely on text in memory. The fixture serves the tests
// that touch the disk: each gets an empty folder of its own, builds paths in it with at(), and has
// it deleted afterwards.
class HostileFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id plus test name keeps test processes running side by side out of each other's
        // folder. A crashed run may have left the same name behind, so the folder is emptied
        // before it is made.
        dir = fs::temp_directory_path() / ("zk-hostile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

// nested(3) gives "[[[]]]", so the nesting depth equals levels.
std::string nested(int levels) { return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']'); }

}  // namespace

TEST(JsonLimits, NestingDeeperThanTheLimitIsRefusedAndStringsDoNotCount) {
    EXPECT_TRUE(parse_json(nested(JSON_MAX_DEPTH)));
    EXPECT_FALSE(parse_json(nested(JSON_MAX_DEPTH + 1)));
    EXPECT_FALSE(parse_json(nested(70000)));  // would overflow the stack when copied or written
    // Brackets inside strings (escaped quotes included) are text, not nesting.
    const std::string in_text = "[\"\\\"" + nested(200) + "\"]";
    auto j = parse_json(in_text);
    ASSERT_TRUE(j);
    EXPECT_EQ(json_depth(*j), 1);
    // The levels are the outer object 1, the array under "a" 2, the object in it 3 and the empty
    // array under "b" 4. An empty container still counts as a level, a bare number counts as none.
    EXPECT_EQ(json_depth(*parse_json(R"({"a":[1,{"b":[]}],"c":2})")), 4);
    EXPECT_EQ(json_depth(Json(3)), 0);
}

TEST(JsonLimits, ManyKeysReadInLinearTimeAndKeepTheirOrder) {
    // 400,000 keys: minutes with a linear look-up per key, well under a second with the index.
    constexpr int N = 400000;
    std::string text = "{";
    // Keys run downwards while values run upwards: i = 0 writes "k400000":0 and the last step
    // writes "k1":399999. Key number n thus holds N - n, and document order differs from sorted
    // order, so a sorting container would be noticed.
    for (int i = 0; i < N; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(N - i) + "\":" + std::to_string(i);
    text += ",\"k1\":-1}";  // a repeated key keeps its first place, as before
    auto j = parse_json(text);
    ASSERT_TRUE(j);
    ASSERT_EQ(j->size(), static_cast<size_t>(N));
    EXPECT_EQ(j->begin().key(), "k400000");
    // The repeated "k1" replaces the value 399999 without adding an entry, which is why the size
    // above is still N.
    EXPECT_EQ((*j)["k1"], -1);
    EXPECT_EQ((*j)["k200000"], N - 200000);
    // Erasing keeps the order of the rest and the look-ups right.
    j->erase("k400000");
    EXPECT_EQ(j->begin().key(), "k399999");
    EXPECT_EQ((*j)["k399999"], 1);
    EXPECT_FALSE(j->contains("k400000"));
    // A copy looks up on its own.
    Json small = {{"b", 1}, {"a", 2}};
    // The 40 added keys make the object 42 entries large, so the copy is tested beyond a handful
    // of keys. Erasing "b" from the copy shifts its order, and "x39" must still be found there
    // while the source keeps its own "b".
    for (int i = 0; i < 40; ++i) small["x" + std::to_string(i)] = i;
    Json copy = small;
    copy.erase("b");
    EXPECT_EQ(copy.begin().key(), "a");
    EXPECT_EQ(copy["x39"], 39);
    EXPECT_EQ(small["b"], 1);
    EXPECT_EQ(dump_json(Json{{"z", 1}, {"a", 2}}), R"({"z":1,"a":2})");
}

TEST(ConfigLimits, ManyKeysReadInLinearTime) {
    constexpr int N = 400000;
    std::string text = "[big]\n";
    for (int i = 0; i < N; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    ConfigFile cfg;
    EXPECT_TRUE(cfg.parse(text).empty());
    EXPECT_EQ(cfg.get_int("big", "k123456", -1), 123456);
    EXPECT_EQ(cfg.keys("big").size(), static_cast<size_t>(N));
    // Erasing the first key moves every later one forward, so the last key is read afterwards to
    // show that look-ups still reach the right entry.
    cfg.erase("big", "k0");
    EXPECT_EQ(cfg.keys("big").front(), "k1");
    EXPECT_EQ(cfg.get_int("big", "k399999", -1), 399999);
}

TEST(ConfigLimits, ABlankSectionAfterAnotherKeepsItsKeysOnTheWayBack) {
    ConfigFile cfg;
    // The name in "[ ]" reads as the empty section. If its key were written back without a header
    // after [user], it would be read as a second user tier and 0 would compete with -1.
    cfg.parse("[user]\ntier=-1\n[ ]\ntier=0\n");
    ConfigFile back;
    EXPECT_TRUE(back.parse(cfg.to_text()).empty());
    EXPECT_EQ(back.get_int("user", "tier", 9), -1);
    EXPECT_EQ(back.get_int("", "tier", 9), 0);
    // Keys before any header stay headerless.
    cfg.parse("a=1\n[s]\nb=2\n");
    EXPECT_EQ(cfg.to_text().substr(0, 4), "a=1\n");
}

TEST(ConfigLimits, RealsOutsideTheWholeRangeReadClampedAndNanFallsBack) {
    ConfigFile cfg;
    cfg.parse("[n]\nbig=1e22\nsmall=-1e22\nnan=nan\ninf=inf\nninf=-inf\nhalf=-2.5\n");
    // 1e22 lies far above the largest int64_t, about 9.22e18, where a plain cast is undefined. The
    // result therefore has to be the nearest end of the range, and the infinities follow the same
    // rule.
    EXPECT_EQ(cfg.get_int("n", "big", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(cfg.get_int("n", "small", 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(cfg.get_int("n", "nan", 7), 7);
    EXPECT_EQ(cfg.get_int("n", "inf", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(cfg.get_int("n", "ninf", 0), std::numeric_limits<int64_t>::min());
    // The fraction is dropped towards zero; rounding down would give -3.
    EXPECT_EQ(cfg.get_int("n", "half", 0), -2);
}

TEST_F(HostileFiles, OnlyRegularFilesAreReadAndNeverPastTheCap) {
    const std::string fifo = at("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string out, err;
    // A pipe with no writer would block for ever; a device would never end.
    EXPECT_FALSE(read_file(fifo, out, SIZE_MAX, &err));
    EXPECT_EQ(err, "not a regular file");
    EXPECT_FALSE(read_file("/dev/zero", out));
    EXPECT_FALSE(read_file(dir.string(), out));
    // Opening a link reaches its target, so a link to a device has to be refused just like the
    // device.
    fs::create_symlink("/dev/zero", at("link"));
    EXPECT_FALSE(read_file(at("link"), out));
    ConfigFile cfg;
    EXPECT_FALSE(cfg.load(fifo));
    EXPECT_FALSE(load_json_file(fifo));

    ASSERT_TRUE(write_file_atomic(at("f"), std::string(100, 'x')));
    // The cap is inclusive: 100 bytes pass with a cap of 100. With 99 the read fails as a whole
    // instead of returning a shortened text.
    EXPECT_TRUE(read_file(at("f"), out, 100));
    EXPECT_EQ(out.size(), 100u);
    EXPECT_FALSE(read_file(at("f"), out, 99, &err));
    EXPECT_EQ(path_kind(at("f")), PathKind::Regular);
    EXPECT_EQ(path_kind(fifo), PathKind::Other);
    EXPECT_EQ(path_kind(at("none")), PathKind::Missing);
}

TEST_F(HostileFiles, StaleTemporariesOfDeadWritersGoOthersStay) {
    const std::string save = at("save.json");
    // The number after ".tmp" is the writer's process id. 2147483644 is far above the ids Linux
    // hands out, so no running process can own this file, while the test's own id is certainly
    // alive.
    const std::string dead = save + ".tmp" + std::to_string(std::numeric_limits<int32_t>::max() - 3);
    const std::string live = save + ".tmp" + std::to_string(::getpid());
    // The last two must survive for their names alone: ".tmpx" carries no process id and
    // "other.tmp1" belongs to a different save.
    for (const std::string& f : {dead, live, save + ".tmpx", at("other.tmp1")}) ASSERT_TRUE(write_file_atomic(f, "x"));
    // This id is just as dead, so only the file's kind protects it. The count of 1 below shows
    // that the pipe was passed over.
    ASSERT_EQ(::mkfifo((save + ".tmp2147483000").c_str(), 0600), 0);  // not a file of ours
    EXPECT_EQ(remove_stale_temporaries(save), 1);
    EXPECT_FALSE(file_exists(dead));
    EXPECT_TRUE(file_exists(live));
    EXPECT_TRUE(file_exists(save + ".tmpx"));
    EXPECT_TRUE(file_exists(at("other.tmp1")));
    EXPECT_EQ(remove_stale_temporaries(""), 0);
}

TEST_F(HostileFiles, NoDataFolderMeansNoPathsNotTheCurrentFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old
    // only tells whether the variable was set at all, so that an unset one is unset again and not
    // left empty.
    const std::string keep = old ? old : "";
    // A plain file occupies the folder's name, so the data folder cannot be created. The paths
    // must then be empty: a bare "save.json" would land in the current folder.
    ASSERT_TRUE(write_file_atomic(at("zarmouk"), "a file where the folder should be"));
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(user_data_dir(), "");
    EXPECT_EQ(user_path("save.json"), "");
    std::string err;
    EXPECT_FALSE(write_file_atomic("", "x", &err));
    if (old)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
