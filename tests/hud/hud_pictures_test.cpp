// The battle HUD over the build's content folder, with every operation in the loadout, the water
// cannon and the operations panel open: no picture that the build draws may be reported missing
// (operation icons, tear-gas and water-cannon icons, minimap frame, squad portraits).
#include <gtest/gtest.h>

#include <memory>

#include "hud_fixture.h"
#include "tests/meta/missing_pictures.h"

namespace zk::test {
namespace {

struct HudPictures : HudTest {
    std::unique_ptr<MissingPictures> pictures;
    void SetUp() override {
        pictures = std::make_unique<MissingPictures>();
        L.waterCannon = 1;
        HudTest::SetUp();
    }
    void TearDown() override {
        pictures.reset();
        HudTest::TearDown();
    }
};

TEST_F(HudPictures, NoHudPictureOfTheBuildIsMissing) {
    for (int i = 0; i < 3; ++i) frame();
    hud->toggle_ops(true);
    for (int i = 0; i < 30; ++i) frame();
    pictures->expect_none_drawn();
    EXPECT_TRUE(engine::Resources::exists("assets/ui/minimap_ring.png"));
}

}  // namespace
}  // namespace zk::test
