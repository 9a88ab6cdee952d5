// From the home screen into a battle: the scene "home" opens on the home, and its start hands
// the stage to the campaign, which adds the deploy loading screen; a second press is ignored.
#include <gtest/gtest.h>

#include "engine/res/resources.h"
#include "meta/home.h"
#include "meta/splash.h"
#include "scenes/scene_classes.h"
#include "services/campaign.h"
#include "tests/meta/screen_fixture.h"

namespace zk {
namespace {

struct HomeStart : test::ScreenTest {};

TEST_F(HomeStart, StartStoresTheStageAddsTheDeploySplashAndIgnoresASecondPress) {
    engine::Resources::set_roots({ZK_SOURCE_DIR});
    SceneClasses::register_scenes();
    start();
    Splash::install(*svc.campaign);
    ASSERT_TRUE(tree->change_scene("home"));
    frames(2);
    auto* home = dynamic_cast<Home*>(tree->current_scene());
    ASSERT_NE(home, nullptr);

    home->start(2);
    EXPECT_TRUE(home->starting());
    EXPECT_EQ(svc.campaign->current(), 2);
    EXPECT_TRUE(Splash::active());
    home->start(1);  // already under way
    EXPECT_EQ(svc.campaign->current(), 2);
    frames(12);
    EXPECT_LT(home->ui->modulate().a, 1.0f);  // the home fades out under the splash
}

}  // namespace
}  // namespace zk
