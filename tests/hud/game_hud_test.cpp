// The HUD controller over a seeded battle: cards follow the squads and the selection, card picks,
// commands collapse the cards, layout for wide and narrow windows, and the end of the stage.
#include <gtest/gtest.h>

#include <algorithm>

#include "hud_fixture.h"
#include "sim/police_ctl.h"
#include "sim/scene/screen_hooks.h"

namespace zk::test {
namespace {

bool is_selected(const GameSim& s, Squad* sq) {
    return std::find(s.selected.begin(), s.selected.end(), sq) != s.selected.end();
}

TEST_F(HudTest, CardsFollowTheSquadListAndButtonsTheSelection) {
    ASSERT_EQ(hud->_cards.size(), sim.squads.size());
    ASSERT_GE(sim.squads.size(), 2u);
    CmdButton* brace = nullptr;
    for (CmdButton* b : hud->_btns)
        if (b->key == "brace") brace = b;
    ASSERT_TRUE(brace);
    EXPECT_TRUE(brace->disabled());

    sim.select({sim.squads[0]});  // selection_changed refreshes at once
    EXPECT_FALSE(brace->disabled());

    // A squad that leaves the list loses its card at the next refresh.
    Squad* gone = sim.squads.back();
    sim.squads.pop_back();
    sim.selected.clear();
    hud->refresh();
    EXPECT_EQ(hud->_cards.count(gone), 0u);
    EXPECT_EQ(hud->_cards.size(), sim.squads.size());
}

TEST_F(HudTest, CardPicksOpenCloseAndSelect) {
    Squad* a = sim.squads[0];
    Squad* b = sim.squads[1];
    hud->on_card_picked(a, false);
    EXPECT_TRUE(hud->_cards[a]->open);
    EXPECT_TRUE(is_selected(sim, a));
    hud->on_card_picked(b, true);  // shift adds b; b's card opens, a's closes
    EXPECT_FALSE(hud->_cards[a]->open);
    EXPECT_TRUE(hud->_cards[b]->open);
    EXPECT_TRUE(is_selected(sim, a) && is_selected(sim, b));
    hud->on_card_picked(b, false);  // a second click collapses it and selects b alone
    EXPECT_FALSE(hud->_cards[b]->open);
    EXPECT_FALSE(is_selected(sim, a));
    hud->on_card_picked(a, true);
    hud->on_card_picked(a, true);  // shift on a selected squad deselects only that squad
    EXPECT_FALSE(is_selected(sim, a));
    EXPECT_TRUE(is_selected(sim, b));
}

TEST_F(HudTest, AnyCommandCollapsesTheCards) {
    hud->on_card_picked(sim.squads[0], false);
    ASSERT_TRUE(hud->_cards[sim.squads[0]]->open);
    hud->dispatch("st", "brace");
    EXPECT_EQ(sim.squads[0]->stance, Name("brace"));
    for (auto& [sq, card] : hud->_cards) EXPECT_FALSE(card->open);
    hud->dispatch("all", "all");
    EXPECT_EQ(sim.selected.size(), sim.squads.size());
}

TEST_F(HudTest, LayoutCentresTheBarAndShrinksButtonsOnNarrowWindows) {
    // Full size: 50 px buttons centred between the left margin and the minimap.
    EXPECT_FLOAT_EQ(hud->z, 1.0f);
    EXPECT_FLOAT_EQ(hud->bar->bs, 50.0f);
    const float right = hud->mm_layer->position().x - 10;
    EXPECT_NEAR(hud->bar->position().x, std::round(10 + (right - 10 - 875) / 2), 1.0f);
    EXPECT_NEAR(hud->mm_layer->position().x, 1240 - 256, 1e-3);
    EXPECT_NEAR(hud->top_layer->position().x, std::round(620 - hud->top->W / 2), 1e-3);

    // Narrow: whole-pixel buttons, never below 30, never left of the margin.
    vp->set_size({600, 700});  // size_changed re-runs the layout
    const float zz = hud->z;
    EXPECT_FLOAT_EQ(zz, 0.55f);
    EXPECT_LT(hud->bar->bs, 50.0f);
    EXPECT_EQ(hud->bar->bs, std::floor(hud->bar->bs));
    EXPECT_GE(hud->bar->position().x, 10.0f);
    EXPECT_NEAR(hud->mm_layer->position().x, 600 - 256 * zz, 1e-3);
    EXPECT_NEAR(hud->top_layer->position().x, std::round(300 - hud->top->W * zz / 2), 1e-3);
    EXPECT_FLOAT_EQ(hud->bar->bs, 45.0f);  // floor(50 * (439.2 - 13.2) / (481.25 - 13.2))
    EXPECT_EQ(hud->button_size(100, 1.0f), 30.0f);
}

// The minimap redraws every frame until the machine shows a touchscreen (here: a touch event
// comes in), then about eight times a second; the "--mobile" layout alone does not count.
TEST_F(HudTest, MinimapRedrawRateFollowsTheTouchscreen) {
    EXPECT_FALSE(hud->_touch);
    hud->update(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(hud->_mm_t, 0.0);
    engine::UiEvent e;
    e.kind = engine::UiEventKind::Touch;
    e.pressed = false;
    e.pos = {-10, -10};
    vp->push_input(e);
    hud->update(1.0 / 60.0);
    EXPECT_TRUE(hud->_touch);
    EXPECT_DOUBLE_EQ(hud->_mm_t, 0.12);
    hud->update(0.05);
    EXPECT_NEAR(hud->_mm_t, 0.07, 1e-9);
}

TEST_F(HudTest, LossWithoutAGameOverScreenNamesTheSiteInTheOverlay) {
    ScreenHooks::get().show_game_over = nullptr;
    sim.sites[0].name_en.clear();
    hud->on_ended(false, sim.sites[0].name);
    ASSERT_TRUE(hud->gameover);
    EXPECT_EQ(audio.count("ui_warning"), 1);
    // The Persian line quotes the site's Persian name.
    bool found = false;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* l = dynamic_cast<engine::Label*>(n); l && l->text().find(sim.sites[0].name) != std::string::npos)
            found = true;
        for (size_t i = 0; i < n->child_count(); ++i) walk(n->child(i));
    };
    walk(hud->gameover);
    EXPECT_TRUE(found);
}

TEST_F(HudTest, AGameOverScreenTakesTheEndWhenThereIsOne) {
    GameSim* shown = nullptr;
    ScreenHooks::get().show_game_over = [&](GameSim* s) { shown = s; };
    hud->on_ended(true, "");
    ScreenHooks::get().show_game_over = nullptr;
    EXPECT_EQ(shown, &sim);
    EXPECT_EQ(hud->gameover, nullptr);
}

}  // namespace
}  // namespace zk::test
