/*
 * Checks camouflage images at three levels: drawing and resizing through CamoPainter, pattern
 * images through Loadout, and Loadout's texture cache. Images are compared by their set of
 * distinct colours or by single pixels, with alpha left out and checked separately. Tests that
 * need picture files point the global resource roots at another directory and put the old roots
 * back at the end, since later tests in the process share them.
 */
#include "services/camo_painter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "services/loadout.h"

using namespace zk;
namespace fs = std::filesystem;

namespace {

// The same colour as the text "#1f2a40" and the packed value 0x1f2a40, so results can be compared
// in any of the three forms.
const glm::vec4 NAVY_BLUE(0x1f / 255.0f, 0x2a / 255.0f, 0x40 / 255.0f, 1.0f);

// The distinct colours of an image, as 0xrrggbb.
std::set<uint32_t> colours(const engine::Image& img) {
    std::set<uint32_t> out;
    const auto& d = img.data();
    // Steps over four bytes per pixel and skips the fourth, so two pixels differing in alpha alone
    // count as one colour.
    for (size_t i = 0; i < d.size(); i += 4) out.insert(d[i] << 16 | d[i + 1] << 8 | d[i + 2]);
    return out;
}

uint32_t pixel(const engine::Image& img, int x, int y) {
    // Rows are stored one after another, four bytes a pixel: in a 48-wide image, x 0 and y 2 start
    // at byte (2 * 48 + 0) * 4 = 384.
    const uint8_t* p = img.data().data() + (static_cast<size_t>(y) * img.width() + x) * 4;
    return p[0] << 16 | p[1] << 8 | p[2];
}

}  // namespace

TEST(CamoPainter, PlainAndUnknownPatternsAreTheBaseColour) {
    // The misspelt id shows that an unknown pattern is no error and gives the plain image.
    for (const char* id : {"solid", "wodland", ""}) {
        const engine::Image img = CamoPainter::draw(id, NAVY_BLUE, 64);
        EXPECT_EQ(img.width(), 64);
        EXPECT_EQ(colours(img), std::set<uint32_t>{0x1f2a40}) << id;
        EXPECT_EQ(img.data()[3], 255);
    }
    EXPECT_EQ(CamoPainter::draw("digital", NAVY_BLUE, 0).width(), 1);  // no division by a zero size
}

TEST(CamoPainter, DrawnPatternsAreStableAndUseTheFourTones) {
    // T0 45 % to black, T1 18 % to white, T2 22 % to black, T3 32 % to white, per channel.
    const std::set<uint32_t> tones = {0x1f2a40, 0x111723, 0x475062, 0x182132, 0x676e7d};
    for (const char* id : {"digital", "woodland", "splinter", "tiger", "hex", "carbon"}) {
        const engine::Image a = CamoPainter::draw(id, NAVY_BLUE, 128);
        const engine::Image b = CamoPainter::draw(id, NAVY_BLUE, 128);
        EXPECT_EQ(a.data(), b.data()) << id;
        const std::set<uint32_t> used = colours(a);
        // Two colours at least, or an id that fell back to the plain base would pass the tone
        // check below.
        EXPECT_GE(used.size(), 2u) << id;
        for (uint32_t c : used) EXPECT_TRUE(tones.contains(c)) << id << " " << std::hex << c;
    }
    // Same seed, different shapes.
    EXPECT_NE(CamoPainter::draw("woodland", NAVY_BLUE, 128).data(),
              CamoPainter::draw("splinter", NAVY_BLUE, 128).data());
    // Tiger stripes are all in the darkest tone.
    EXPECT_EQ(colours(CamoPainter::draw("tiger", NAVY_BLUE, 256)), (std::set<uint32_t>{0x1f2a40, 0x111723}));
}

TEST(CamoPainter, CarbonAtSmallSizesKeepsTwoPixelCells) {
    const engine::Image img = CamoPainter::draw("carbon", NAVY_BLUE, 48);
    // Cells of 2 px; bands two cells wide: columns 0..3 dark, 4..7 the other tone on row 0.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(img, x, 0), x < 4 ? 0x111723u : 0x182132u) << x;
    // Down column 0, row 2 lies in the second cell and is still dark, while row 4 starts the third
    // cell and changes tone, so the bands are two cells deep here as well.
    EXPECT_EQ(pixel(img, 0, 2), 0x111723u);
    EXPECT_EQ(pixel(img, 0, 4), 0x182132u);
}

TEST(CamoPainter, ResizeKeepsAFlatColourAndBlendsEdges) {
    // One black and one white pixel stretched to four: the ends must stay exact and the two
    // between must rise strictly from left to right.
    engine::Image src(2, 1);
    src.set_pixel(0, 0, {0, 0, 0, 1});
    src.set_pixel(1, 0, {1, 1, 1, 1});
    const engine::Image out = CamoPainter::resized(src, 4, 1);
    EXPECT_EQ(pixel(out, 0, 0), 0x000000u);
    EXPECT_EQ(pixel(out, 3, 0), 0xffffffu);
    EXPECT_GT(pixel(out, 1, 0) & 0xff, 0u);
    EXPECT_LT(pixel(out, 1, 0) & 0xff, pixel(out, 2, 0) & 0xff);
}

TEST(CamoPainter, PicturePatternsIgnoreTheColourAndFallBackToPlain) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const fs::path root = fs::temp_directory_path() / ("zk-camo-" + std::to_string(::getpid()));
    fs::create_directories(root / "assets/gen/meta/camo");
    engine::Image pic(8, 8);
    // In bytes this is 51, 153, 51, or 0x339933. The half alpha is there to show that the result
    // becomes opaque without the colour being darkened or mixed with the base.
    pic.fill({0.2f, 0.6f, 0.2f, 0.5f});
    ASSERT_TRUE(
        pic.save_png((root / "assets/gen/meta/camo/camo_urban.webp").string()));  // decoded by content
    const std::vector<std::string> old = engine::Resources::roots();
    engine::Resources::set_roots({root.string()});
    Loadout lo;
    const engine::Image a = lo.pattern_image("urban", NAVY_BLUE, 32);
    // A different base colour, given as text this time, must yield the same bytes, as the picture
    // replaces it.
    const engine::Image b = lo.pattern_image("urban", "#ff0000", 32);
    EXPECT_EQ(a.width(), 32);
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(colours(a), std::set<uint32_t>{0x339933});
    EXPECT_EQ(a.data()[3], 255);                                                                 // opaque
    EXPECT_EQ(colours(lo.pattern_image("night", "#1f2a40", 16)), std::set<uint32_t>{0x1f2a40});  // missing
    engine::Resources::set_roots(old);
    fs::remove_all(root);
}

TEST(CamoPainter, TextureCacheStartsOverPastEightyOne) {
    Loadout lo;
    const auto t1 = lo.pattern_texture("carbon", "#1f2a40", 16);
    EXPECT_EQ(lo.pattern_texture("carbon", NAVY_BLUE, 16), t1);  // same key: #1f2a40 either way
    EXPECT_NE(lo.pattern_texture("carbon", "#1f2a40"), t1);      // 128 by default
    EXPECT_EQ(lo.pattern_texture("carbon", "#1f2a40")->width(), 128);
    // Two textures are cached already, carbon at 16 and at 128, so sizes 4 to 82 add 79 more and
    // reach 81. The new size on each pass matters: a repeated key would add nothing and the loop
    // would not end.
    for (int i = 0; lo.texture_cache_size() < 81; ++i) lo.pattern_texture("solid", "#1f2a40", 4 + i);
    EXPECT_EQ(lo.texture_cache_size(), 81u);
    // White at size 4 is a new key. Arriving at a full cache, it empties the cache and is then the
    // one entry left.
    lo.pattern_texture("solid", "#ffffff", 4);
    EXPECT_EQ(lo.texture_cache_size(), 1u);
    EXPECT_NE(lo.pattern_texture("carbon", "#1f2a40", 16), t1);  // made anew
}

TEST(CamoPainter, TheBuildDrawsStandInsOfThePicturePatterns) {
    const std::vector<std::string> old = engine::Resources::roots();
    // The pictures are looked up in the build directory, so this test depends on the build having
    // put them there.
    engine::Resources::set_roots({ZK_BINARY_DIR});
    Loadout lo;
    for (const char* id : {"urban", "night", "navy"}) {
        const engine::Image img = lo.pattern_image(id, "#ff0000", 64);
        EXPECT_EQ(img.width(), 64) << id;
        EXPECT_FALSE(colours(img).contains(0xff0000)) << id;  // the picture, not the base colour
        EXPECT_GE(colours(img).size(), 2u) << id;
    }
    engine::Resources::set_roots(old);
}
