/*
 * Drives the save store against real files, each test in a temporary directory of its own. Changes
 * go in through setv, set_pref or assign and stay in memory until a tree frame, a flush or a close
 * or focus notice writes them; the tests then read the file back separately from the store.
 * Swapped-in writers count or fail the writes, and a captured log shows how often a problem is
 * reported. The remaining cases cover start-up: bad, missing, oversized or unusual files, the
 * backup beside the save, and the single notice kept for the player.
 */
#include "services/save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/user_files.h"
#include "engine/scene/scene_tree.h"
#include "services/device_link.h"

using namespace zk;
using engine::Json;
namespace fs = std::filesystem;

namespace {

// Stands in for the device node. Tests put it in the tree and never hand it to the store, so the
// store has to reach it through the tree.
struct FakeDevice : engine::Node, DeviceLink {
    FakeDevice() : engine::Node("Device") {}
    int tier_v = 1;
    bool mobile_v = false;
    // Keeps the overrides in call order, so a test can check their values and also that no extra
    // call was made.
    std::vector<int> overrides;
    int tier() const override { return tier_v; }
    bool is_mobile() const override { return mobile_v; }
    void set_tier_override(int t) override { overrides.push_back(t); }
};

class SaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep apart tests that run at the same time in
        // several processes.
        dir = fs::temp_directory_path() / ("zk-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by a killed run may carry the same name; its
        // files would upset the counts below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "save.json").string();
        // The sink captures this fixture, so the earlier one is kept and must be put back before
        // the fixture goes away.
        prev_sink = engine::set_log_sink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        engine::set_log_sink(prev_sink);
        fs::remove_all(dir);
    }
    static void put(const std::string& p, const std::string& text) {
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(engine::write_file_atomic(p, text));
    }
    // A file that cannot be loaded gives a default Json instead of an error, so tests check
    // is_object() where being readable is the point.
    static Json read(const std::string& p) { return engine::load_json_file(p).value_or(Json()); }
    // Finds the bad files set aside, by their name prefix. They come in directory order, which is
    // unspecified, so callers rely on the count or on a single entry.
    std::vector<std::string> aside_files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("save.json.bad-")) out.push_back(e.path().string());
        return out;
    }

    fs::path dir;
    std::string path;
    // Lines logged since SetUp or since a test last cleared them. Several tests expect an exact
    // number, so an extra log line in the store breaks them.
    std::vector<std::string> logs;
    engine::LogSink prev_sink;
};

// A writer that counts its calls and otherwise writes for real.
Save::Writer counting(int* n) {
    // The counter is held by pointer and must still exist when the writer is last called.
    return [n](const std::string& p, const std::string& d, std::string* err) {
        // Counted before the write, so a failed attempt counts as well.
        ++*n;
        return engine::write_file_atomic(p, d, err);
    };
}

}  // namespace

TEST_F(SaveTest, ABurstOfChangesInOneFrameCostsOneWriteHoldingAllOfThem) {
    engine::SceneTree tree;
    auto* save = tree.root()->emplace_child<Save>(path);
    int writes = 0;
    save->set_writer(counting(&writes));
    for (int i = 0; i < 10; ++i) save->setv("k" + std::to_string(i), i);
    // setv only marks the store as changed; the write waits for the frame below.
    EXPECT_EQ(writes, 0);
    tree.iterate(1.0 / 60);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(save->dirty());
    // Read from disk, not from the store, so the check cannot be met by values that are only in
    // memory.
    const Json on_disk = read(path);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(on_disk["k" + std::to_string(i)], i);
    tree.iterate(1.0 / 60);
    EXPECT_EQ(writes, 1);  // nothing changed, nothing written
    // The file is compact JSON, one object.
    std::string text;
    ASSERT_TRUE(engine::read_file(path, text));
    // An indented dump would put line breaks between the keys.
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(SaveTest, TheLastSaveArgumentWinsAndNoneDoesNoIo) {
    const std::string a = (dir / "a.json").string(), b = (dir / "b.json").string();
    put(a, R"({"lang":"fa"})");
    put(b, R"({"lang":"en"})");
    const engine::Args args(std::vector<std::string>{"--save=" + a, "--save=" + b});
    // This store is in no tree: the constructor alone loads the file, with no init or frame
    // needed.
    Save from_b(args.save_path());
    EXPECT_EQ(from_b.path(), b);
    EXPECT_EQ(from_b.getv("lang"), "en");

    // The word none also wins by being last, and a.json from the earlier argument is not loaded.
    const engine::Args none(std::vector<std::string>{"--save=" + a, "--save=none"});
    engine::SceneTree tree;
    auto* dev = tree.root()->emplace_child<FakeDevice>();
    auto* mem = tree.root()->emplace_child<Save>(none.save_path());
    int writes = 0;
    mem->set_writer(counting(&writes));
    EXPECT_TRUE(mem->in_memory());
    EXPECT_TRUE(mem->data().empty());
    mem->init();  // the migration must leave the device configuration alone
    mem->setv("lang", "en");
    tree.iterate(1.0 / 60);
    // With no file to write, flush reports success: there is nothing that could fail.
    EXPECT_TRUE(mem->flush());
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(dev->overrides.empty());
    EXPECT_EQ(mem->getv("lang"), "en");
    EXPECT_FALSE(engine::file_exists(engine::user_path(Save::FILE_NAME)));
}

TEST_F(SaveTest, ABadFileIsKeptAsideAndTheStoreStartsFromTheBackupOrEmpty) {
    // Text cut off in the middle and whole JSON values that are not objects: parsing is not
    // enough, the top level must be an object.
    const std::vector<std::string> bad = {R"({"campaign": {"done": [1)", "[1, 2]", "5", "\"text\"", ""};
    for (const bool with_backup : {false, true}) {
        for (const std::string& text : bad) {
            SCOPED_TRACE("backup=" + std::to_string(with_backup) + " text=" + text);
            // The aside copy, the backup and the log of the round before must go, since the checks
            // below expect exactly one aside file and one line.
            for (const std::string& f : aside_files()) fs::remove(f);
            fs::remove(path + Save::BACKUP_SUFFIX);
            put(path, text);
            if (with_backup) put(path + Save::BACKUP_SUFFIX, R"({"lang":"en"})");
            logs.clear();
            {
                // The inner scope destroys the store before the file is read back, so the last
                // checks see what it left on disk.
                Save save(path);
                if (with_backup)
                    EXPECT_EQ(save.getv("lang"), "en");
                else
                    EXPECT_TRUE(save.data().empty());
                EXPECT_EQ(logs.size(), 1u);
                const auto kept = aside_files();
                ASSERT_EQ(kept.size(), 1u);
                std::string back;
                ASSERT_TRUE(engine::read_file(kept[0], back));
                // The copy holds the same bytes as the bad file, so nothing of the player's data
                // is lost by setting it aside.
                EXPECT_EQ(back, text);
                save.setv("intro_seen", true);
                // The bad file has left its place, so this write creates a new one there.
                EXPECT_TRUE(save.flush());
            }
            const Json now = read(path);
            ASSERT_TRUE(now.is_object());
            EXPECT_EQ(now["intro_seen"], true);
            EXPECT_EQ(aside_files().size(), 1u);  // the bad file is never overwritten
        }
    }
}

TEST_F(SaveTest, AFailedWriteKeepsThePreviousFileStaysInMemoryAndIsRetriedWithBackoff) {
    // An earlier good file, whose content must outlast all the failed writes below.
    put(path, R"({"lang":"fa"})");
    engine::SceneTree tree;
    auto* save = tree.root()->emplace_child<Save>(path);
    int calls = 0;
    // A writer cut off halfway: half the text lands in a temporary file, then it fails.
    save->set_writer([&](const std::string& p, const std::string& d, std::string* err) {
        ++calls;
        std::string half = d.substr(0, d.size() / 2);
        // The half text goes to a neighbouring name, as a writer that renames at the end would
        // leave it; the real path is not touched.
        engine::write_file_atomic(p + ".partial", half);
        if (err) *err = "disk full";
        return false;
    });
    save->setv("lang", "en");
    // A battle's worth of frames: the retries back off (1, 2, 4 ... up to 60 s), not one a frame.
    for (int f = 0; f < 60 * 120; ++f) tree.iterate(1.0 / 60);
    // 7200 frames are 120 s. With waits of 1, 2, 4, 8, 16 and 32 s the tries fall near 0, 1, 3, 7,
    // 15, 31 and 63 s, so about seven; the bounds leave room for rounding to frames.
    EXPECT_GE(calls, 5);
    EXPECT_LE(calls, 9);
    EXPECT_TRUE(save->dirty());
    EXPECT_EQ(save->getv("lang"), "en");  // kept in memory
    EXPECT_EQ(read(path)["lang"], "fa");
    EXPECT_EQ(logs.size(), 1u);  // logged once however often it fails
    EXPECT_EQ(save->take_notice(), Save::Notice::Unwritable);  // and told once
    // A direct flush tries at once and reports the failure to its caller, but does not raise the
    // notice a second time.
    EXPECT_FALSE(save->flush());
    EXPECT_EQ(save->take_notice(), Save::Notice::None);

    save->set_writer(engine::write_file_atomic);
    // 61 s is longer than the longest wait of 60 s, so at least one retry falls inside the loop
    // wherever the back-off stands.
    for (int f = 0; f < 60 * 61; ++f) tree.iterate(1.0 / 60);
    EXPECT_FALSE(save->dirty());
    EXPECT_EQ(read(path)["lang"], "en");
    EXPECT_EQ(read(path + Save::BACKUP_SUFFIX)["lang"], "fa");  // the previous file is the backup
}

TEST_F(SaveTest, KillingTheProcessDuringAWriteLoopNeverLeavesAnUnreadableSave) {
    {
        // Gives the first round a complete file to lose. Without it an early kill could leave no
        // file at all, and the check below would fail for the wrong reason.
        Save seed(path);
        seed.setv("n", 0);
        ASSERT_TRUE(seed.flush());
    }
    // The child gets 20, 27, 34, 41 and 48 ms before it is killed, so the kills land at different
    // points of its write loop.
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens its own store on the same path and never leaves the loop below, so
            // it cannot return into the test runner; the kill is its only end.
            Save save(path);
            // A larger body makes each write take longer, which raises the chance that the kill
            // lands inside one.
            const std::string filler(20000, 'x');
            for (int i = 1;; ++i) {
                save.setv("n", i);
                save.setv("filler", filler);
                save.flush();
            }
        }
        ::usleep(20000 + 7000 * round);
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure it is gone before the file is read, and leaves no
        // zombie between rounds.
        int status = 0;
        ::waitpid(child, &status, 0);
        const Json j = read(path);
        // Either the old or the new content is fine; a missing, empty or half-written file is not
        // an object and stops the test.
        ASSERT_TRUE(j.is_object()) << "round " << round;
        EXPECT_TRUE(j.contains("n"));
    }
}

TEST_F(SaveTest, CloseRequestAndGoingToTheBackgroundWriteAPendingChangeAtOnce) {
    engine::SceneTree tree;
    auto* save = tree.root()->emplace_child<Save>(path);
    save->setv("lang", "en");
    // No frame runs between the change and the check, so the notice itself has to do the write.
    tree.notify_close_request();
    EXPECT_EQ(read(path)["lang"], "en");
    EXPECT_FALSE(save->dirty());
    save->setv("lang", "fa");
    // Losing focus counts as going to the background, where the process may be ended without
    // another frame.
    tree.notify_focus(false);
    EXPECT_EQ(read(path)["lang"], "fa");
}

TEST_F(SaveTest, AssignmentByNameTakesKnownOrStoredKeysOnly) {
    Save save(std::string{});
    EXPECT_TRUE(save.assign("intro_seen", true));
    // Unlike setv, assign refuses a name that is neither known nor stored, so a mistyped key does
    // not end up in the save.
    EXPECT_FALSE(save.assign("whatever", 1));
    EXPECT_FALSE(save.has("whatever"));
    // Once setv has stored the key, assign accepts it.
    save.setv("q_auto_v2", true);
    EXPECT_TRUE(save.assign("q_auto_v2", false));
    EXPECT_EQ(save.getv("q_auto_v2"), false);
}

TEST_F(SaveTest, PreferencesMergeStoredValuesOverDefaults) {
    engine::SceneTree tree;
    auto* dev = tree.root()->emplace_child<FakeDevice>();
    dev->tier_v = 0;
    auto* save = tree.root()->emplace_child<Save>(std::string{});

    // A fixed quality counts only when the automatic flag was stored with it.
    save->setv("prefs", Json{{"quality", "low"}, {"panSpeed", "fast"}, {"tips", 3}});
    // The result mixes stored and default values, and each stored one must first have the right
    // type: panSpeed is text and tips a number here, so both give way to defaults.
    Json p = save->prefs();
    EXPECT_EQ(p["qualityAuto"], true);
    EXPECT_EQ(p["quality"], "low");  // the tier's own name (tier 0)
    EXPECT_EQ(p["panSpeed"], 1.0);   // a mistyped value falls back to its default
    EXPECT_EQ(p["tips"], true);
    EXPECT_EQ(p["edgePan"], false);
    EXPECT_EQ(save->quality_choice(), "auto");

    std::vector<std::string> changed;
    save->prefs_changed.connect([&](const std::string& k) { changed.push_back(k); });
    save->set_pref("quality", "medium");
    // Choosing a quality also turns the automatic flag off, and turning the flag on removes the
    // stored quality, so the two never contradict each other.
    EXPECT_EQ(save->getv("prefs")["qualityAuto"], false);
    EXPECT_EQ(save->quality_choice(), "medium");
    save->set_pref("qualityAuto", true);
    EXPECT_FALSE(save->getv("prefs").contains("quality"));
    EXPECT_EQ(save->quality_choice(), "auto");
    // One signal per set_pref, naming the key that was set; the other key changed along with it is
    // not announced.
    EXPECT_EQ(changed, (std::vector<std::string>{"quality", "qualityAuto"}));

    save->set_quality("auto");
    save->set_quality("high");
    save->set_quality("ultra");
    // Automatic is passed to the device as -1 and high as tier 2. The unknown name ultra is
    // treated as automatic instead of being refused.
    EXPECT_EQ(dev->overrides, (std::vector<int>{-1, 2, -1}));
    EXPECT_EQ(save->quality_choice(), "auto");

    dev->mobile_v = true;
    // Stored preferences would hide the defaults, and tips defaults to off on a mobile device.
    save->erase("prefs");
    EXPECT_EQ(save->prefs()["tips"], false);
    dev->tier_v = 7;  // clamped to the highest tier
    EXPECT_EQ(save->prefs()["quality"], "high");
}

TEST_F(SaveTest, TheQualityMigrationRunsOncePerSave) {
    put(path, R"({"prefs":{"quality":"low","qualityAuto":false,"tips":false}})");
    engine::SceneTree tree;
    auto* dev = tree.root()->emplace_child<FakeDevice>();
    auto* save = tree.root()->emplace_child<Save>(path);
    // The stored fixed quality is dropped for automatic, the device is told, and q_auto_v2 records
    // that this has been done; tips is left as it was.
    save->init();
    const Json p = save->getv("prefs");
    EXPECT_EQ(p["qualityAuto"], true);
    EXPECT_FALSE(p.contains("quality"));
    EXPECT_EQ(p["tips"], false);
    EXPECT_EQ(save->getv("q_auto_v2"), true);
    EXPECT_EQ(dev->overrides, (std::vector<int>{-1}));
    tree.iterate(1.0 / 60);
    EXPECT_EQ(read(path)["q_auto_v2"], true);
    save->set_pref("quality", "low");
    // The flag stops a second migration, so the quality the player picked after the first one
    // survives the next start.
    save->init();
    EXPECT_EQ(dev->overrides.size(), 1u);
    EXPECT_EQ(save->quality_choice(), "low");
}

TEST_F(SaveTest, AMissingOrBadFileStartsFromTheBackupAndSaysSoOnce) {
    const std::string bak = path + Save::BACKUP_SUFFIX;
    put(bak, R"({"campaign":{"done":[1,2],"points":500},"lang":"en"})");
    {
        Save save(path);  // killed after the bad file went aside, before the first write
        EXPECT_EQ(save.getv("lang"), "en");
        EXPECT_EQ(save.take_notice(), Save::Notice::Restored);
        // Taking the notice clears it, so the player is told once.
        EXPECT_EQ(save.take_notice(), Save::Notice::None);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("save=missing"), std::string::npos);
        save.setv("intro_seen", true);
        // The first write finds no save file to turn into a backup, so the old backup stays. The
        // second moves on a file that already holds the restored campaign.
        ASSERT_TRUE(save.flush());
        save.setv("intro_seen", false);
        ASSERT_TRUE(save.flush());  // the second write keeps the progress in the backup
    }
    EXPECT_EQ(read(bak)["campaign"]["done"].size(), 2u);
    EXPECT_EQ(read(path)["campaign"]["points"], 500);
    // A first start: nothing to say.
    fs::remove(path);
    fs::remove(bak);
    Save fresh(path);
    EXPECT_EQ(fresh.take_notice(), Save::Notice::None);
    // Bad without a backup: set aside, a fresh start, said once.
    put(path, "{");
    Save bad(path);
    EXPECT_EQ(bad.take_notice(), Save::Notice::StartedFresh);
}

TEST_F(SaveTest, ASaveHoldingLessNeverReplacesTheBackupUnlessThePlayerReset) {
    const std::string bak = path + Save::BACKUP_SUFFIX;
    put(bak, R"({"campaign":{"done":[1,2],"best":{"1":{},"2":{}}},"intro_seen":true,"lang":"fa"})");
    put(path, R"({"lang":"fa"})");  // good, but less than the backup
    {
        Save save(path);
        // The values go fa, en, fa, so the later passes really change the store and each write has
        // a poorer file that could replace the backup.
        for (int i = 0; i < 3; ++i) {
            save.setv("lang", i % 2 ? "en" : "fa");
            ASSERT_TRUE(save.flush());
        }
        EXPECT_EQ(read(bak)["campaign"]["done"].size(), 2u);
        // More than the backup replaces it as usual.
        save.setv("campaign", Json{{"done", {1, 2, 3}}, {"best", {{"1", 0}, {"2", 0}, {"3", 0}}}});
        save.setv("intro_seen", true);
        ASSERT_TRUE(save.flush());
        // The backup is always one write behind: the flush above saved the larger campaign, and
        // this one turns that file into the backup.
        save.setv("lang", "en");
        ASSERT_TRUE(save.flush());
        EXPECT_EQ(read(bak)["campaign"]["done"].size(), 3u);
        // A reset may shrink it.
        save.allow_shrink();
        save.setv("campaign", Json::object());
        ASSERT_TRUE(save.flush());
        save.setv("lang", "fa");
        // Again two writes: the first puts the emptied campaign in the save, the second lets it
        // replace the fuller backup.
        ASSERT_TRUE(save.flush());
        EXPECT_FALSE(read(bak)["campaign"].contains("done"));
    }
}

TEST_F(SaveTest, HostileSaveFilesAreRefusedWithoutBlockingOrCrashing) {
    // A parser that recurses for each bracket could run out of stack on this.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"nested 5000 deep", "{\"a\":" + deep + "}"},
        {"over the size cap", "{\"a\":\"" + std::string(Save::MAX_BYTES, 'x') + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& f : aside_files()) fs::remove(f);
        put(path, c.text);
        Save save(path);
        // Both files are refused whole and set aside, so not even a part of them is loaded.
        EXPECT_TRUE(save.data().empty());
        EXPECT_EQ(aside_files().size(), 1u);
    }
    // A pipe or a device in place of the file: never read, never moved.
    fs::remove(path);
    // Opening a pipe for reading waits until someone writes to it, so a store that tried would
    // hang here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        Save save(path);
        EXPECT_TRUE(save.data().empty());
        EXPECT_EQ(engine::path_kind(path), engine::PathKind::Other);
    }
    // A path that exists but is no regular file, be it a pipe, a device or a folder, gets a
    // message back. A file still to be created passes, as does having no argument.
    EXPECT_NE(Save::check_path_arg(path), "");
    EXPECT_NE(Save::check_path_arg(std::string("/dev/null")), "");
    EXPECT_NE(Save::check_path_arg(dir.string()), "");
    EXPECT_EQ(Save::check_path_arg((dir / "new.json").string()), "");
    EXPECT_EQ(Save::check_path_arg(std::nullopt), "");
    EXPECT_EQ(Save::check_path_arg(std::string{}), "");
    // A value too deep to write back is refused, the rest of the store stays.
    Save mem(std::string{});
    Json v = 1;
    // Each pass wraps the value in one more array, ending 200 levels deep.
    for (int i = 0; i < 200; ++i) v = Json::array({std::move(v)});
    mem.setv("deep", v);
    EXPECT_FALSE(mem.has("deep"));
}

TEST_F(SaveTest, StaleTemporariesOfKilledWritesAreCleanedAtStart) {
    const std::string stale = path + ".tmp2147483000";
    put(stale, "{\"half");
    // Constructing the store is enough to remove the leftover; no write is needed.
    Save save(path);
    EXPECT_FALSE(engine::file_exists(stale));
}

TEST_F(SaveTest, NoDataFolderRunsWithoutSavingAndSaysSo) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, since setenv may invalidate the text getenv pointed
    // to.
    const std::string keep = old ? old : "";
    // A regular file stands where the data folder would go, so the folder cannot be created.
    put((dir / "zarmouk").string(), "x");
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    {
        Save save(std::nullopt);
        EXPECT_TRUE(save.in_memory());
        EXPECT_EQ(save.take_notice(), Save::Notice::NoFolder);
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit this
    // directory. An unset variable is unset again, not left blank.
    if (old)
        ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
