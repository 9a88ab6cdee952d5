// A stage played through the real screens and hooks: the campaign's start goes through the deploy
// loading screen into the battle with its HUD, Escape opens and closes the pause menu, the end of
// the stage shows the game-over screen (and no pause menu any more), and "Again" deploys the
// same stage anew.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "meta/game_over.h"
#include "meta/pause.h"
#include "meta/splash.h"
#include "services/campaign.h"
#include "services/i18n.h"
#include "sim/game_sim.h"
#include "sim/scene/game_root.h"
#include "tests/scenes/battle_screens.h"

namespace zk {
namespace {

struct BattleFlow : test::BattleScreens {
    void click(engine::Control* c) {
        const glm::mat3 m = c->global_transform();
        const glm::vec2 at = glm::vec2(m * glm::vec3(c->size() * 0.5f, 1));
        for (bool pressed : {true, false}) {
            engine::UiEvent e;
            e.kind = engine::UiEventKind::MouseButton;
            e.button = engine::MOUSE_LEFT;
            e.pressed = pressed;
            e.pos = at;
            vp.push_input(e);
        }
    }
    void escape() {
        for (bool pressed : {true, false}) {
            engine::UiEvent e;
            e.kind = engine::UiEventKind::Key;
            e.key = engine::KEY_ESCAPE;
            e.pressed = pressed;
            vp.push_input(e);
        }
    }
};

TEST_F(BattleFlow, DeployPauseEndAndAgain) {
    start_screens();

    ASSERT_TRUE(svc.campaign->start_stage(1));
    GameRoot* battle = until_battle();
    ASSERT_NE(battle, nullptr) << "the deploy loading screen never handed over to the battle";
    EXPECT_NE(battle->hud(), nullptr);
    EXPECT_TRUE(battle->sim().started);

    escape();
    frames(2);
    EXPECT_TRUE(Pause::is_open());
    EXPECT_TRUE(tree->is_paused());
    svc.i18n->set_lang("en");  // from the pause menu's settings: the menu and the HUD relabel
    frames(2);
    EXPECT_TRUE(Pause::is_open());
    escape();
    frames(30);
    EXPECT_FALSE(Pause::is_open());
    EXPECT_FALSE(tree->is_paused());

    GameSim& sim = battle->sim();
    sim.sites[0].prog = 1.0;
    sim.sites[0].lost = true;
    sim.end_game(false, &sim.sites[0]);
    frames(30);
    auto over = find<GameOver>(tree->root());
    ASSERT_EQ(over.size(), 1u) << "no game-over screen after the stage ended";
    EXPECT_FALSE(over[0]->win);
    ASSERT_NE(over[0]->heading(), nullptr);
    EXPECT_EQ(over[0]->heading()->text(), "Defeat");
    svc.i18n->set_lang("fa");
    frames(2);
    over = find<GameOver>(tree->root());
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0]->heading()->text(), "شکست");
    // Stage 1 plays one site; losing it keeps none, holds nothing and earns nothing.
    EXPECT_TRUE(svc.campaign->has_best(1)) << "the result was not recorded";
    EXPECT_EQ(svc.campaign->best(1), (StageResult{0, 0, 0}));
    EXPECT_FALSE(svc.campaign->is_done(1));
    EXPECT_EQ(svc.campaign->points(), 0);
    escape();
    frames(2);
    EXPECT_FALSE(Pause::is_open()) << "the pause menu opened over an ended stage";

    ASSERT_NE(over[0]->again(), nullptr);
    click(over[0]->again());
    EXPECT_TRUE(Splash::active()) << "\"Again\" did not open the deploy loading screen";
    GameRoot* again = until_battle();
    ASSERT_NE(again, nullptr) << "\"Again\" did not deploy the stage anew";
    EXPECT_EQ(svc.campaign->current(), 1);
    EXPECT_FALSE(again->sim().over);
    EXPECT_TRUE(find<GameOver>(tree->root()).empty());

    // Held to the end with the crowd calm: the site kept, the hold and the calm, 200 + 50 + 100.
    GameSim& next = again->sim();
    ASSERT_LT(next.outrage, 35.0);
    next.end_game(true, nullptr);
    frames(30);
    ASSERT_EQ(find<GameOver>(tree->root()).size(), 1u);
    EXPECT_EQ(svc.campaign->best(1), (StageResult{1, 1, 1}));
    EXPECT_TRUE(svc.campaign->is_done(1));
    EXPECT_EQ(svc.campaign->points(), 350);
}

}  // namespace
}  // namespace zk
