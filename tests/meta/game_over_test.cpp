// The game-over screen: the result recorded in the campaign, the texts per outcome and
// language, where the screen goes, and "Again".
#include "meta/game_over.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "screen_fixture.h"
#include "services/campaign.h"
#include "services/i18n.h"
#include "sim/battle_result.h"

using namespace zk;

namespace {

struct GameOverTest : test::ScreenTest {
    engine::Node* battle = nullptr;
    void SetUp() override {
        start();
        auto s = std::make_unique<engine::Node>("Battle");
        battle = s.get();
        tree->set_current_scene(std::move(s));
        svc.campaign->set_current(2);
    }
};

}  // namespace

TEST_F(GameOverTest, WinRecordsHoldAndReadsInBothLanguages) {
    GameOver* g = GameOver::show_result(true);
    ASSERT_NE(g, nullptr);
    frames();
    EXPECT_EQ(g->get_parent(), battle);
    EXPECT_EQ(g->layer(), GameOver::LAYER);
    // An empty result on a win counts as held, with no sites kept and no calm.
    EXPECT_TRUE(svc.campaign->is_done(2));
    EXPECT_EQ(svc.campaign->best(2), (StageResult{0, 1, 0}));
    EXPECT_EQ(svc.campaign->points(), 200);
    EXPECT_NE(label(g->root(), "منطقه حفظ شد"), nullptr);
    EXPECT_NE(label(g->root(), "هیچ‌کدام از نقاط حساس از دست نرفت."), nullptr);
    EXPECT_EQ(g->again()->text(), "دوباره");
    EXPECT_FALSE(tree->is_paused());

    svc.i18n->set_lang("en");
    frames();
    EXPECT_NE(label(g->root(), "District held"), nullptr);
    EXPECT_NE(label(g->root(), "None of the key sites was lost."), nullptr);
    EXPECT_EQ(svc.campaign->points(), 200);  // a rebuild records nothing again
}

TEST_F(GameOverTest, LossNamesTheSiteAndKeepsAnUntranslatedNamePersian) {
    GameOver* g = GameOver::show_result(false, "سپر", engine::Json{{"sites", 2}});
    frames();
    EXPECT_FALSE(svc.campaign->is_done(2));
    EXPECT_EQ(svc.campaign->best(2), (StageResult{2, 0, 0}));
    EXPECT_EQ(g->heading_text(), "شکست");
    EXPECT_EQ(g->line_text(), "معترضان به «سپر» رسیدند.");
    svc.i18n->set_lang("en");
    EXPECT_EQ(g->heading_text(), "Defeat");
    EXPECT_EQ(g->line_text(), "The protesters reached the shield.");
    g->site_name = "میدان ناشناخته";
    EXPECT_EQ(g->line_text(), "The protesters reached the میدان ناشناخته.");
}

TEST_F(GameOverTest, ResultFromTheBattleRecordAndRootFallback) {
    EXPECT_EQ(GameOver::result_json(BattleResult{3, 1, 1}), (engine::Json{{"sites", 3}, {"hold", 1}, {"calm", 1}}));
    // A result that says it was not held keeps that, whatever the flag.
    GameOver::show_result(true, "", engine::Json{{"sites", 1}, {"hold", 0}});
    EXPECT_FALSE(svc.campaign->is_done(2));
    // Without a current scene the screen goes under the tree's root.
    tree->set_current_scene(nullptr);
    GameOver* g = GameOver::show_result(true);
    EXPECT_EQ(g->get_parent(), tree->root());
}

TEST_F(GameOverTest, AgainUnpausesAndRestartsTheStage) {
    GameOver* g = GameOver::show_result(false, "سپر");
    frames();
    tree->set_paused(true);
    ASSERT_NE(g->again(), nullptr);
    g->again()->pressed.emit();
    EXPECT_FALSE(tree->is_paused());
    // The package has no game scene here, so the campaign falls back to going home.
    EXPECT_EQ(svc.campaign->current(), 2);
}
