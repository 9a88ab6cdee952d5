/*
 * Runs Device against a scripted host: a test chooses what the phone or desktop reports, starts
 * the service inside a scene tree, and then checks what it sent to the host, wrote to disk or
 * logged. Each fixture test has its own directory, whose device.cfg and override.cfg carry
 * decisions from one start to the next, so a second start() plays a relaunch. Time passes only
 * through the deltas given to tree->iterate or scale_step, so waits of many seconds finish at
 * once. Tier detection and PerfProbe are tested through static calls, without the fixture.
 */
#include "services/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/user_files.h"
#include "engine/scene/scene_tree.h"
#include "services/perf_probe.h"

using namespace zk;
namespace fs = std::filesystem;

namespace {

// Plain fields hold what the device may ask, and the setters record what it asks for. The defaults
// describe a phone that sorts as HIGH, so a test changes only what it cares about. One instance
// lives through repeated start() calls, so restarts, scales and syncs add up unless the test
// resets them.
struct FakeHost : DeviceHost {
    bool mobile = true;
    std::string adapter = "Adreno (TM) 650";
    // In bytes: 8 x 1024^3, which the DEVICE log line prints as ram=8.0GB.
    double ram = 8.0 * 1073741824.0;
    std::string method = "mobile";
    double dpi = 480.0;
    glm::ivec2 window{2400, 1080};
    std::string dir;
    int fps = 0;
    bool low_proc = false;
    std::vector<double> scales;
    glm::ivec2 content{0, 0};
    int restarts = 0;
    bool known = true;
    bool open = true;
    int syncs = 0;

    bool is_mobile() const override { return mobile; }
    std::string adapter_name() const override { return adapter; }
    double ram_bytes() const override { return ram; }
    std::string rendering_method() const override { return method; }
    double screen_dpi() const override { return dpi; }
    glm::ivec2 window_size() const override { return window; }
    glm::ivec2 viewport_size() const override { return window; }
    std::string user_file(const std::string& name) const override { return dir + "/" + name; }
    void set_max_fps(int f) override { fps = f; }
    void set_low_processor_mode(bool on) override { low_proc = on; }
    void set_render_scale(double s) override { scales.push_back(s); }
    void set_content_scale_size(glm::ivec2 s) override { content = s; }
    void enable_render_timing() override {}
    FrameTimes frame_times() const override { return {}; }
    void set_restart_on_exit() override { ++restarts; }
    bool adapter_known() const override { return known; }
    bool window_open() const override { return open; }
    void sync() override { ++syncs; }
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates parallel runs and the test name separates tests within one
        // process, so no test reads another's configuration.
        dir = (fs::temp_directory_path() / ("zk-device-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        // Process ids are reused. A directory left by a run that never reached TearDown could hold
        // an override.cfg that changes which renderer path the test takes.
        fs::remove_all(dir);
        fs::create_directories(dir);
        host = std::make_shared<FakeHost>();
        host->dir = dir;
        prev = engine::set_log_sink([this](std::string_view l) { logs.emplace_back(l); });
    }
    void TearDown() override {
        // Has to happen before the members are destroyed: they go in reverse order, logs before
        // tree, so a line logged while the tree comes down would otherwise be appended to a dead
        // vector.
        engine::set_log_sink(prev);
        fs::remove_all(dir);
    }
    // Assigning tree destroys the previous one, so a Device pointer from an earlier start()
    // dangles afterwards. Host and directory stay as they were.
    Device* start() {
        tree = std::make_unique<engine::SceneTree>();
        Device* d = tree->root()->emplace_child<Device>(host);
        d->init();
        return d;
    }
    // The text is empty when there is no file, so tests that must know the file is absent ask
    // fs::exists instead.
    std::string override_text() const {
        std::string s;
        engine::read_file(dir + "/override.cfg", s);
        return s;
    }
    // Parses the file anew on each call, so it shows what was saved and not what Device holds in
    // memory. Where it matters, callers pass a default that differs from the expected value, such
    // as 99 for a tier, so that a missing key fails the check.
    engine::ConfigFile cfg() const {
        engine::ConfigFile c;
        c.load(dir + "/device.cfg");
        return c;
    }
    // ASSERT_TRUE needs a void function. A failed write marks the test as failed but returns only
    // from this helper.
    void put_cfg(const std::string& text) const { ASSERT_TRUE(engine::write_file_atomic(dir + "/device.cfg", text)); }

    std::string dir;
    std::shared_ptr<FakeHost> host;
    std::unique_ptr<engine::SceneTree> tree;
    std::vector<std::string> logs;
    engine::LogSink prev;
};

// Compared with the file byte for byte, so section, key, quotes and final newline all count.
const std::string MOBILE_OVERRIDE = "[rendering]\nrenderer/rendering_method.mobile=\"mobile\"\n";
const std::string COMPAT_OVERRIDE = "[rendering]\nrenderer/rendering_method.mobile=\"gl_compatibility\"\n";

}  // namespace

TEST(DeviceTier, DetectsByAdapterAndMemory) {
    struct Case {
        const char* name;
        // In gigabytes, unlike FakeHost::ram.
        double ram;
        bool mobile;
        int tier;
    };
    // Neighbouring models pin the borders: Adreno 650 is HIGH but 640 is MID, 619 is MID but 618
    // is LOW. Memory then caps the result: the 740 is HIGH with 8, MID with 4 and LOW with 3. An
    // unmatched name gives MID, and the cap applies to it as well.
    const Case cases[] = {
        {"Mali-G57", 2.0, false, Tier::HIGH},  // desktops are always HIGH
        {"Adreno (TM) 650", 8, true, Tier::HIGH},
        {"Adreno (TM) 740", 8, true, Tier::HIGH},
        {"Adreno (TM) 640", 8, true, Tier::MID},
        {"Adreno (TM) 619", 8, true, Tier::MID},
        {"Adreno (TM) 618", 8, true, Tier::LOW},
        {"Mali-G76 MC4", 8, true, Tier::MID},
        {"Mali-G57", 8, true, Tier::LOW},
        {"Mali-G710", 8, true, Tier::HIGH},
        {"Immortalis-G715 Mali", 8, true, Tier::HIGH},
        {"Samsung Xclipse 920", 8, true, Tier::HIGH},
        {"PowerVR GE8320", 8, true, Tier::LOW},
        {"Some Future GPU", 8, true, Tier::MID},
        {"Adreno (TM) 740", 4, true, Tier::MID},
        {"Adreno (TM) 740", 3, true, Tier::LOW},
        {"Some Future GPU", 3, true, Tier::LOW},
        {"Adreno (TM) 740", 0, true, Tier::HIGH},  // memory not reported caps nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::detect_tier(c.name, c.ram, c.mobile), c.tier) << c.name << " " << c.ram;
}

TEST_F(DeviceTest, StartsOnTheDetectedTierAndLogsIt) {
    host->method = "gl_compatibility";
    put_cfg("[vk]\nfailed=true\n");  // no restart in this test
    Device* d = start();
    EXPECT_EQ(d->tier(), Tier::HIGH);
    EXPECT_EQ(d->q().max_crowd, 320);
    EXPECT_EQ(host->fps, 60);
    ASSERT_FALSE(host->scales.empty());
    EXPECT_DOUBLE_EQ(host->scales.back(), 1.0);
    bool logged = false;
    for (const std::string& l : logs)
        if (l == "DEVICE gpu=Adreno (TM) 650 ram=8.0GB renderer=gl_compatibility tier=HIGH") logged = true;
    EXPECT_TRUE(logged);
    EXPECT_EQ(host->restarts, 0);
}

TEST_F(DeviceTest, OverrideFixesAndFreesTheTier) {
    host->method = "gl_compatibility";
    // Written out so that the check below can tell a kept entry from a lost one, which would read
    // as the default true.
    put_cfg("[vk]\nfailed=false\n");
    ASSERT_TRUE(engine::write_file_atomic(dir + "/override.cfg", MOBILE_OVERRIDE));
    Device* d = start();
    int changed = 0;
    d->quality_changed.connect([&] { ++changed; });
    // 0 is LOW, and -1 further down hands the choice back to detection.
    d->set_tier_override(0);
    EXPECT_EQ(d->tier(), Tier::LOW);
    EXPECT_EQ(d->q().max_crowd, 140);
    EXPECT_FALSE(d->q().interiors);
    EXPECT_EQ(host->fps, 30);
    EXPECT_EQ(changed, 1);
    // The tier also picks the renderer for the next start: LOW writes the compatibility renderer,
    // and the return to HIGH writes the mobile one again.
    EXPECT_EQ(override_text(), COMPAT_OVERRIDE);
    EXPECT_EQ(cfg().get_int("user", "tier", 99), 0);
    EXPECT_FALSE(cfg().get_bool("vk", "failed", true));  // the vk entries survive

    d->set_tier_override(-1);
    EXPECT_EQ(d->tier(), Tier::HIGH);
    EXPECT_EQ(override_text(), MOBILE_OVERRIDE);
    EXPECT_EQ(cfg().get_int("user", "tier", 99), -1);
}

TEST_F(DeviceTest, FixedTierInTheConfigurationWins) {
    put_cfg("[user]\ntier=1\n");
    host->method = "mobile";
    Device* d = start();
    EXPECT_EQ(d->tier(), Tier::MID);
    // Not HIGH on the trial renderer: the next start goes to the compatibility renderer.
    EXPECT_EQ(override_text(), COMPAT_OVERRIDE);
}

TEST_F(DeviceTest, OverrideBeforeInitWorksOnTheLoadedConfiguration) {
    put_cfg("[vk]\nfailed=true\ntrial=false\n");
    // start() cannot be used, because it calls init and here the override has to come first.
    auto t = std::make_unique<engine::SceneTree>();
    Device* d = t->root()->emplace_child<Device>(host);
    d->set_tier_override(-1);  // the save store's migration, before init
    EXPECT_EQ(d->tier(), Tier::HIGH);
    EXPECT_EQ(override_text(), COMPAT_OVERRIDE);  // failed: never the mobile renderer again
    // Setting the tier saves device.cfg. Saved without being loaded first, it would lose the
    // failed entry and this would read the default false.
    EXPECT_TRUE(cfg().get_bool("vk", "failed", false));
}

TEST_F(DeviceTest, FirstStartOnCompatibilityMovesToTheMobileRendererWithOneRestart) {
    host->method = "gl_compatibility";
    start();
    EXPECT_EQ(override_text(), MOBILE_OVERRIDE);
    EXPECT_EQ(host->restarts, 1);
    tree->iterate(0.016);
    // A restart has two halves: the host is told to launch again on exit, and the tree is asked to
    // quit.
    EXPECT_TRUE(tree->quit_requested());

    // Second start: the override exists and the engine runs the mobile renderer.
    host->method = "mobile";
    logs.clear();
    start();
    EXPECT_EQ(host->restarts, 1);
    // The flag is on disk while the trial runs, so a run that dies early leaves it for the next
    // start to find.
    EXPECT_TRUE(cfg().get_bool("vk", "trial", false));
    // 130 steps of 0.1 s make 13 s, long enough for the trial to end and its flag to be cleared.
    for (int i = 0; i < 13 * 10; ++i) tree->iterate(0.1);
    EXPECT_FALSE(cfg().get_bool("vk", "trial", true));
    EXPECT_FALSE(tree->quit_requested());
}

TEST_F(DeviceTest, AStartThatNeverLastedTheTrialFallsBackForGood) {
    host->method = "mobile";
    // A trial flag still set at start means that the previous run ended before its trial did.
    put_cfg("[vk]\ntrial=true\n");
    start();
    EXPECT_EQ(host->restarts, 1);
    EXPECT_TRUE(cfg().get_bool("vk", "failed", false));
    EXPECT_FALSE(cfg().get_bool("vk", "trial", true));
    EXPECT_EQ(override_text(), COMPAT_OVERRIDE);

    // Back on the compatibility renderer: no mobile override, neither at start nor by override.
    host->method = "gl_compatibility";
    // Without an override file this resembles a first start, which would move to the mobile
    // renderer; the stored failed flag has to prevent that. The restart count stays at 1 from the
    // run above.
    fs::remove(dir + "/override.cfg");
    Device* d = start();
    EXPECT_EQ(host->restarts, 1);
    EXPECT_FALSE(fs::exists(dir + "/override.cfg"));
    d->set_tier_override(2);
    EXPECT_EQ(override_text(), COMPAT_OVERRIDE);
}

TEST_F(DeviceTest, RenderScaleDropsOnSlowFramesOnlyAndStaysInLimits) {
    host->method = "mobile";
    Device* d = start();  // HIGH phone: 60 fps, scale 0.7..1.0
    ASSERT_DOUBLE_EQ(d->scale(), 1.0);
    // 200 x 19 ms is 3.8 s, about five times the 0.75 s of slow frames that cost one step, so a
    // drop would show if these frames counted as slow.
    for (int i = 0; i < 200; ++i) d->scale_step(0.019);  // under 1.2 x 16.7 ms
    EXPECT_DOUBLE_EQ(d->scale(), 1.0);
    int frames = 0;
    // The bound ends the loop if the scale never moves. The drop is expected near frame 36: 36 x
    // 0.021 = 0.756 s.
    while (d->scale() == 1.0 && frames < 100) {
        d->scale_step(0.021);
        ++frames;
    }
    EXPECT_NEAR(d->scale(), 0.95, 1e-9);
    EXPECT_NEAR(frames * 0.021, 0.75, 0.03);
    // 100 s of slow frames. Six steps of 0.05 already lead from 1.0 to 0.7, so the rest push
    // against the lower limit.
    for (int i = 0; i < 2000; ++i) d->scale_step(0.05);
    EXPECT_NEAR(d->scale(), 0.7, 1e-9);
    for (double s : host->scales) {
        EXPECT_GE(s, 0.7 - 1e-9);
        EXPECT_LE(s, 1.0 + 1e-9);
    }
}

TEST_F(DeviceTest, RaisedScaleFollowedBySlowFramesDoublesTheProbeWait) {
    host->method = "mobile";
    Device* d = start();
    // 16 x 0.05 s is 0.8 s: past the 0.75 s for one step, short of the 1.5 s for two.
    for (int i = 0; i < 16; ++i) d->scale_step(0.05);  // down one step
    ASSERT_NEAR(d->scale(), 0.95, 1e-9);
    // 5 s of good frames raise it back.
    for (int i = 0; i < 302; ++i) d->scale_step(1.0 / 60);
    ASSERT_NEAR(d->scale(), 1.0, 1e-9);
    for (int i = 0; i < 16; ++i) d->scale_step(0.05);  // slow again within 2 s
    ASSERT_NEAR(d->scale(), 0.95, 1e-9);
    // Now 5 s of good frames are not enough; 10 s are.
    for (int i = 0; i < 320; ++i) d->scale_step(1.0 / 60);
    // 320 / 60 is 5.3 s, enough for the first wait but not for the doubled one. The next 300
    // frames bring it to 10.3 s.
    EXPECT_NEAR(d->scale(), 0.95, 1e-9);
    for (int i = 0; i < 300; ++i) d->scale_step(1.0 / 60);
    EXPECT_NEAR(d->scale(), 1.0, 1e-9);
}

TEST_F(DeviceTest, DesktopKeepsScaleOneAndComputesUiScaleFromTheViewport) {
    host->mobile = false;
    host->window = {1240, 700};
    Device* d = start();
    EXPECT_EQ(d->tier(), Tier::HIGH);
    for (int i = 0; i < 500; ++i) d->scale_step(0.2);
    EXPECT_DOUBLE_EQ(d->scale(), 1.0);
    // The host still reports 480 dpi, so 1.0 shows that density plays no part on a desktop.
    EXPECT_DOUBLE_EQ(d->css(), 1.0);
    EXPECT_DOUBLE_EQ(d->uiz(), 1.0);
    EXPECT_DOUBLE_EQ(d->uim(), d->uiz());
    EXPECT_FALSE(fs::exists(dir + "/override.cfg"));  // no renderer check off phones
    int changed = 0;
    d->ui_scale_changed.connect([&] { ++changed; });
    // Nothing announces the new size; the device has to notice it during the next tree step.
    host->window = {620, 350};
    tree->iterate(0.016);
    EXPECT_EQ(changed, 1);
    // Both sides were halved, yet the scale is 0.55 and not 0.5, so it does not simply follow the
    // window down.
    EXPECT_DOUBLE_EQ(d->uiz(), 0.55);
}

TEST_F(DeviceTest, PhoneUiScaleUsesTheScreenDensity) {
    host->method = "gl_compatibility";
    put_cfg("[vk]\nfailed=true\n");
    host->dpi = 0.0;  // not reported
    host->window = {2400, 1080};
    Device* d = start();
    // A default density applies: 2.625 is 420 / 160, on the same measure by which 320 dpi gives
    // 2.0 in ContentScaleWaitsForTheWindow.
    EXPECT_DOUBLE_EQ(d->css(), 2.625);
    // 2400 / 2.625 = 914.3 and 1080 / 2.625 = 411.4, both cut to whole units.
    EXPECT_EQ(d->ui_size(), glm::ivec2(914, 411));
    EXPECT_EQ(host->content, glm::ivec2(914, 411));
    // Equals 411 / 700, the height measured against the 1240 x 700 window that scales to 1.0 on a
    // desktop.
    EXPECT_NEAR(d->uiz(), 0.587, 1e-3);
    EXPECT_NEAR(d->uim(), 0.761, 1e-3);
    bool logged = false;
    for (const std::string& l : logs)
        if (l == "UISCALE css=2.625 size=(914, 411) uiz=0.587 uim=0.761") logged = true;
    EXPECT_TRUE(logged);
}

// A desktop's quality choice and a phone emulated on a desktop leave the renderer alone: no
// override file, no trial, no restart, however often the game starts or the tier changes.
TEST_F(DeviceTest, DesktopsAndEmulatedPhonesKeepTheirRenderer) {
    struct Case {
        const char* what;
        bool mobile;
    };
    for (const Case c : {Case{"desktop", false}, Case{"emulated phone", true}}) {
        // Both cases share one directory and host, so files and restart count are cleared between
        // them. Within a case they stay, so the second run starts from what the first one saved.
        fs::remove(dir + "/override.cfg");
        fs::remove(dir + "/device.cfg");
        host->mobile = c.mobile;
        host->method = "forward_plus";  // what a desktop build reports, emulating a phone or not
        host->restarts = 0;
        for (int run = 0; run < 2; ++run) {
            Device* d = start();
            tree->iterate(0.5);  // quit well inside any trial
            EXPECT_EQ(d->renderer(), "forward_plus") << c.what;
            for (int t : {0, 1, -1}) d->set_tier_override(t);
        }
        EXPECT_FALSE(fs::exists(dir + "/override.cfg")) << c.what;
        EXPECT_FALSE(cfg().get_bool("vk", "trial", false)) << c.what;
        EXPECT_FALSE(cfg().get_bool("vk", "failed", false)) << c.what;
        EXPECT_EQ(host->restarts, 0) << c.what;
        EXPECT_FALSE(tree->quit_requested()) << c.what;
    }
}

// The services start before the window: a phone's content scale waits for the real window and
// density instead of laying the first screen out at a guessed size.
TEST_F(DeviceTest, ContentScaleWaitsForTheWindow) {
    host->method = "gl_compatibility";
    put_cfg("[vk]\nfailed=true\n");
    host->open = false;
    host->dpi = 0.0;
    host->window = {1280, 720};  // the guess before a window exists
    Device* d = start();
    // (0, 0) is the fake's initial value, so no content size has been sent yet.
    EXPECT_EQ(host->content, glm::ivec2(0, 0));
    tree->iterate(0.016);
    EXPECT_EQ(host->content, glm::ivec2(0, 0));
    // The window opens at the same size, on a screen of 320 dpi.
    host->open = true;
    host->dpi = 320.0;
    // The window size did not change, so the opening itself has to trigger the layout: 320 dpi
    // gives 2.0, and 1280 x 720 becomes 640 x 360.
    tree->iterate(0.016);
    EXPECT_DOUBLE_EQ(d->css(), 2.0);
    EXPECT_EQ(host->content, glm::ivec2(640, 360));
}

TEST_F(DeviceTest, BackgroundPauseRestoresTheTreeAsItWas) {
    host->method = "gl_compatibility";
    put_cfg("[vk]\nfailed=true\n");
    engine::AudioServer audio(nullptr);
    // The server is local to this test while the tree lives until the fixture is destroyed, so
    // this global pointer is cleared again at the end.
    engine::AudioServer::set_current(&audio);
    Device* d = start();
    tree->set_paused(true);  // the pause menu has the tree paused
    tree->notify_focus(false);
    EXPECT_TRUE(d->in_background());
    EXPECT_TRUE(audio.bus_mute("Master"));
    EXPECT_EQ(host->fps, Device::BACKGROUND_FPS);
    // If the second loss recorded the state again, it would remember Master as muted, and the
    // return would leave it so.
    tree->notify_focus(false);  // twice: still one pause
    tree->notify_focus(true);
    EXPECT_TRUE(tree->is_paused());
    EXPECT_FALSE(audio.bus_mute("Master"));
    EXPECT_EQ(host->fps, 60);

    // The opposite case: the tree was running before, so the return has to lift the pause.
    tree->set_paused(false);
    tree->notify_focus(false);
    EXPECT_TRUE(tree->is_paused());
    tree->notify_focus(true);
    EXPECT_FALSE(tree->is_paused());
    engine::AudioServer::set_current(nullptr);
}

TEST_F(DeviceTest, PerformanceLogEveryTwoSecondsWithTheProbeSummary) {
    host->mobile = false;
    Device* d = start();
    d->set_menu_mode(true);
    EXPECT_TRUE(host->low_proc);
    logs.clear();
    PerfProbe::add("sfx", 1500);
    PerfProbe::add("sfx", 500);
    // 121 frames of 1/60 s pass the 2 s mark by one frame, which gives a single report.
    for (int i = 0; i < 121; ++i) tree->iterate(1.0 / 60);
    std::vector<std::string> fps, probe;
    for (const std::string& l : logs) {
        if (l.starts_with("FPSLOG ")) fps.push_back(l);
        if (l.starts_with("PROBE ")) probe.push_back(l);
    }
    ASSERT_EQ(fps.size(), 1u);
    EXPECT_TRUE(fps[0].starts_with("FPSLOG fps=60.0 ")) << fps[0];
    EXPECT_NE(fps[0].find(" tier=2 "), std::string::npos) << fps[0];
    ASSERT_EQ(probe.size(), 1u);
    // 1500 + 500 microseconds are 2 ms; spread over some 120 frames that is 0.017, printed as
    // 0.02, with the two calls in brackets.
    EXPECT_NE(probe[0].find("PROBE ms/frame sfx=0.02(2) "), std::string::npos) << probe[0];
}

TEST(PerfProbeTest, DumpAveragesPerFrameInOrderOfFirstUseAndClears) {
    // The totals are static, so whatever earlier tests left behind is flushed first.
    PerfProbe::dump(1);
    PerfProbe::add("zz_b", 3000);
    PerfProbe::add("zz_a", 1000);
    PerfProbe::add("zz_b", 1000);
    const std::string s = PerfProbe::dump(2);
    // zz_b has 3000 + 1000 microseconds over 2 frames, so 2.00 ms from 2 calls; zz_a has 1000 over
    // 2 frames, so 0.50 from one.
    const size_t b = s.find("zz_b=2.00(2) "), a = s.find("zz_a=0.50(1) ");
    ASSERT_NE(b, std::string::npos) << s;
    ASSERT_NE(a, std::string::npos) << s;
    EXPECT_LT(b, a);
    EXPECT_EQ(PerfProbe::dump(0).find("zz_"), std::string::npos);
    PerfProbe::add("zz_c", 2500);
    EXPECT_NE(PerfProbe::dump(0).find("zz_c=2.50(1) "), std::string::npos);  // at least one frame
}

TEST_F(DeviceTest, AnAdapterNamedAfterStartUpSortsTheDeviceAgain) {
    host->known = false;
    host->adapter = "";
    host->ram = 8.0 * 1073741824.0;
    host->method = "gl_compatibility";
    Device* d = start();
    EXPECT_EQ(host->restarts, 0);
    EXPECT_EQ(override_text(), "");
    EXPECT_EQ(d->tier(), Tier::MID);  // no name yet
    // The DEVICE line is held back until the name is known, so the log never shows the provisional
    // tier.
    for (const std::string& l : logs) EXPECT_FALSE(l.starts_with("DEVICE gpu=")) << l;
    int changes = 0;
    d->quality_changed.connect([&] { ++changes; });
    host->known = true;
    host->adapter = "Adreno (TM) 650";
    tree->iterate(0.016);
    EXPECT_EQ(d->gpu(), "Adreno (TM) 650");
    EXPECT_EQ(d->tier(), Tier::HIGH);
    EXPECT_EQ(d->q().max_crowd, 320);
    EXPECT_EQ(changes, 1);
    EXPECT_GT(host->syncs, 0);
    int lines = 0;
    for (const std::string& l : logs) lines += l.starts_with("DEVICE gpu=Adreno (TM) 650 ") ? 1 : 0;
    EXPECT_EQ(lines, 1);
    tree->iterate(0.016);
    EXPECT_EQ(changes, 1);

    // The renderer trial waited for the name: a HIGH phone on the compatibility renderer moves
    // to the mobile one with a restart.
    EXPECT_EQ(override_text(), MOBILE_OVERRIDE);
    EXPECT_EQ(host->restarts, 1);

    // A tier the player fixed stays.
    put_cfg("[user]\ntier=0\n");
    host->known = false;
    // The old tree is destroyed here, so d must not be used any more. The adapter field still
    // holds the HIGH name; only the known flag marks it as not yet available.
    Device* e = start();
    host->known = true;
    tree->iterate(0.016);
    EXPECT_EQ(e->tier(), Tier::LOW);
}
