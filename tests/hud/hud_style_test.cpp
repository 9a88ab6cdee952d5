// HUD style: icon cache keys, icon documents, the command icon map and missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/res/resources.h"
#include "hud/hud_style.h"

namespace zk {
namespace {

TEST(HudStyle, IconsAreCachedByFamilyKeyColourAndSize) {
    const glm::vec4 white(1.0f), red = hex("#ff0000");
    TexPtr a = HudStyle::svg("T", "ok", white, 64);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 64);
    EXPECT_EQ(a, HudStyle::svg("T", "ok", white, 64));
    EXPECT_NE(a, HudStyle::svg("T", "ok", red, 64));
    EXPECT_NE(a, HudStyle::svg("T", "ok", white, 32));
    // Alpha is part of the key but not of the drawing.
    const glm::vec4 faint(1, 1, 1, 0.5f);
    EXPECT_NE(HudStyle::svg_cache_key("T", "ok", white, 64), HudStyle::svg_cache_key("T", "ok", faint, 64));
    EXPECT_EQ(HudStyle::svg_document("T", "ok", white), HudStyle::svg_document("T", "ok", faint));
}

TEST(HudStyle, IconDocumentsFollowTheirFamily) {
    const std::string i = HudStyle::svg_document("I", "pause", glm::vec4(1.0f));
    EXPECT_NE(i.find("stroke-width=\"1.7\""), std::string::npos);
    EXPECT_NE(i.find("M9 6.5v11M15 6.5v11"), std::string::npos);
    EXPECT_NE(HudStyle::svg_document("T", "danger", glm::vec4(1.0f)).find("stroke-width=\"2.2\""), std::string::npos);
    const std::string f = HudStyle::svg_document("F", "cops", hex("#9fe9df"));
    EXPECT_NE(f.find("fill=\"#9fe9df\""), std::string::npos);
    // An unknown family draws as "I"; an unknown key has an empty body.
    EXPECT_NE(HudStyle::svg_document("Q", "chev", glm::vec4(1.0f)).find("M9 5l7 7-7 7"), std::string::npos);
    EXPECT_NE(HudStyle::svg_document("I", "nothing", glm::vec4(1.0f)).find("round\"></svg>"), std::string::npos);
}

TEST(HudStyle, CommandIconsMapToPackageFilesAndMissingOnesAreNone) {
    EXPECT_EQ(HudStyle::icon_path("idle"), "assets/ui/icons/hold.png");
    EXPECT_EQ(HudStyle::icon_path("f_rank2"), "assets/ui/icons/f_square.png");
    EXPECT_EQ(HudStyle::icon_path("bang"), "assets/ui/icons/shield_bang.svg");
    EXPECT_EQ(HudStyle::icon_path("megaphone"), "assets/ui/icons/megaphone.png");
    EXPECT_EQ(HudStyle::tex("assets/ui/icons/no_such_icon.png"), nullptr);
    EXPECT_EQ(HudStyle::tex("assets/ui/icons/no_such_icon.png"), nullptr);  // remembered as none
}

TEST(HudStyle, FontsFallBackWithoutTheFontFiles) {
    // No package roots in these tests: the weighted and number fonts are the base font.
    EXPECT_EQ(HudStyle::weighted(700), HudStyle::font());
    EXPECT_EQ(HudStyle::num_font(), HudStyle::font());
    EXPECT_TRUE(HudStyle::theme());
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(HudStyle, VectorIconFilesOfThePackageAreRasterised) {
    const std::string dir = std::string(ZK_BINARY_DIR) + "/hud_style_test_pkg";
    std::filesystem::create_directories(dir + "/assets/ui/icons");
    std::ofstream(dir + "/assets/ui/icons/test_icon.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">)"
           R"(<circle cx="12" cy="12" r="9" fill="#ffffff"/></svg>)";
    const auto roots = engine::Resources::roots();
    engine::Resources::set_roots({dir});
    TexPtr t = HudStyle::tex("assets/ui/icons/test_icon.svg");
    engine::Resources::set_roots(roots);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 128);
}

}  // namespace
}  // namespace zk

namespace zk {
namespace {

TEST(HudStyle, EverySquadCardPortraitIsInTheBuildsContent) {
    // The stand-ins the build draws: p1 to p6 for the squads and the truck, all square pictures.
    // Read from the files (the HUD's texture cache may already remember them as missing here).
    std::vector<std::string> paths;
    for (int k = 1; k <= 6; ++k) paths.push_back("assets/ui/portraits/p" + std::to_string(k) + ".png");
    paths.push_back("assets/ui/portraits/water_cannon.png");
    for (const std::string& p : paths) {
        const engine::Image img = engine::Image::load(std::string(ZK_BINARY_DIR) + "/" + p);
        EXPECT_EQ(img.width(), 128) << p;
        EXPECT_EQ(img.height(), 128) << p;
    }
}

}  // namespace
}  // namespace zk
