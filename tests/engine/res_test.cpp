// The game package: finding the content folder, roots, path resolution (escapes refused), the
// cache, background loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/res/background_loader.h"
#include "engine/res/resources.h"

namespace zk::engine {
namespace {

namespace fs = std::filesystem;

// Two content roots in a temporary folder, near searched before far. The process id in the
// folder's name keeps test processes running side by side out of each other's files.
struct ResFixture : ::testing::Test {
    fs::path near_root, far_root;
    void SetUp() override {
        const fs::path base = fs::temp_directory_path() / ("zk_res_" + std::to_string(::getpid()));
        near_root = base / "build";
        far_root = base;
        fs::create_directories(near_root / "assets/gen");
        fs::create_directories(far_root / "assets/fonts");
        std::ofstream(near_root / "assets/gen/a.txt") << "near";
        std::ofstream(far_root / "assets/gen_only_far.txt") << "far";
        std::ofstream(far_root / "assets/fonts/f.txt") << "font";
        // The single red pixel sits in the last column and row of an uneven 3 x 2 picture, so a
        // flipped or transposed load would miss it.
        Image img(3, 2);
        img.set_pixel(2, 1, {1, 0, 0, 1});
        ASSERT_TRUE(img.save_png((far_root / "assets/pic.png").string()));
        Resources::set_roots({near_root.string(), far_root.string()});
        // Roots and cache are shared by the process; an entry kept from an earlier test could
        // answer for the same path under the new roots.
        Resources::clear_cache();
    }
    void TearDown() override {
        Resources::set_roots({});
        Resources::clear_cache();
        // near_root lies inside far_root, so this removes both.
        fs::remove_all(far_root);
    }
};

TEST_F(ResFixture, RootsInOrderAndUnsafePathsRefused) {
    EXPECT_EQ(*Resources::text("assets/gen/a.txt"), "near");
    EXPECT_EQ(*Resources::text("assets/fonts/f.txt"), "font") << "falls through to the next root";
    EXPECT_TRUE(Resources::exists("assets/pic.png"));
    EXPECT_FALSE(Resources::exists("assets/none.png"));
    EXPECT_EQ(Resources::text("assets/none.txt"), nullptr);
    // Seen from the near root, the first path leads back to a file that really exists and still
    // must be refused. The third goes down one level and up two, ending above the root.
    for (const char* bad : {"../build/assets/gen/a.txt", "/etc/passwd", "assets/../../x", ""})
        EXPECT_FALSE(Resources::resolve(bad).has_value()) << bad;
    auto a = Resources::image("assets/pic.png"), b = Resources::image("assets/pic.png");
    ASSERT_NE(a, nullptr);
    // Pointers are compared, not pixels: the second request has to give the very same object.
    EXPECT_EQ(a, b) << "cached";
    EXPECT_EQ(a->get_pixel(2, 1), glm::vec4(1, 0, 0, 1));
}

// An installed game and a build tree both keep their content in share/zarmouk beside the folder
// of the executable; an ancestor holding "assets" (a source tree) no longer counts.
TEST_F(ResFixture, ContentFolderBesideTheExecutableOrFromTheOverride) {
    const fs::path prefix = far_root / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/zarmouk/scenes");
    const std::string exe = (prefix / "bin/zarmouk").string();
    // Whole strings are compared, and the temporary folder may be reached through a symbolic link,
    // so the expected paths are made canonical first.
    const std::string content = fs::weakly_canonical(prefix / "share/zarmouk").string();
    const std::string other = fs::weakly_canonical(near_root).string();
    struct Case {
        const char* what;
        std::string program;
        const char* override;
        std::optional<std::string> want;
    };
    // In the last case build/assets exists above the program, but build/share/zarmouk does not, so
    // nothing may be found.
    const Case cases[] = {
        {"beside the executable", exe, nullptr, content},
        {"an empty override is no override", exe, "", content},
        {"the override wins", exe, other.c_str(), other},
        {"an override that names no folder is not silently replaced", exe, "/nonexistent/zk", std::nullopt},
        {"no walk up to a folder holding assets", (far_root / "build/bin/zarmouk").string(), nullptr, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::locate_content(c.program, c.override), c.want) << c.what;
}

TEST_F(ResFixture, BackgroundLoadingReportsAndHandsOver) {
    BackgroundLoader loader;
    EXPECT_EQ(loader.status("assets/pic.png"), LoadStatus::None);
    loader.request("assets/pic.png", BackgroundLoader::image_decoder());
    loader.request("assets/missing.png", BackgroundLoader::image_decoder());
    // The decoder opens the path it is given directly, so the loader must have resolved it against
    // the roots. It captures nothing and so shares no state with the test while it runs in the
    // background.
    loader.request("assets/gen/a.txt", [](const std::string& file, const BackgroundLoader::Progress& p) -> std::any {
        p(0.5f);
        std::ifstream f(file);
        std::string s;
        f >> s;
        return s + "!";
    });
    loader.request("assets/fonts/f.txt", [](const std::string&, const BackgroundLoader::Progress&) -> std::any {
        throw std::runtime_error("bad file");
    });
    // Each wait lasts until that load has ended, which makes the later status and fetch checks
    // independent of timing.
    EXPECT_EQ(loader.wait("assets/pic.png"), LoadStatus::Loaded);
    EXPECT_EQ(loader.wait("assets/missing.png"), LoadStatus::Failed);
    EXPECT_EQ(loader.wait("assets/gen/a.txt"), LoadStatus::Loaded);
    EXPECT_EQ(loader.wait("assets/fonts/f.txt"), LoadStatus::Failed) << "a throwing decoder fails its load only";
    float progress = 0.0f;
    EXPECT_EQ(loader.status("assets/gen/a.txt", &progress), LoadStatus::Loaded);
    // The decoder itself reported only 0.5; finishing the load brings it to 1.
    EXPECT_FLOAT_EQ(progress, 1.0f);
    const std::any img = loader.fetch("assets/pic.png");
    ASSERT_TRUE(img.has_value());
    // any_cast throws unless the stored type matches exactly, so this also checks that the decoder
    // gave an Image.
    EXPECT_EQ(std::any_cast<Image>(img).width(), 3);
    EXPECT_EQ(std::any_cast<std::string>(loader.fetch("assets/gen/a.txt")), "near!");
    // A failed load hands over an empty value instead of throwing.
    EXPECT_FALSE(loader.fetch("assets/missing.png").has_value());
    EXPECT_EQ(loader.status("assets/pic.png"), LoadStatus::None) << "fetched results are handed over";
}

}  // namespace
}  // namespace zk::engine
