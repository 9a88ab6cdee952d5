// HUD widgets over the seeded battle: site tags projected through the camera, the minimap's
// scale and clicks, the cached layer's render timing, the top bar's texts and regions, squad
// card rules, the operations panel and the identification feed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/canvas.h"
#include "hud/tr.h"
#include "hud_fixture.h"
#include "engine/audio/audio_server.h"
#include "services/i18n.h"
#include "services/sfx.h"
#include "services/service_lookup.h"
#include "sim/crowd_ctl.h"

namespace zk::test {
namespace {

// ---------------------------------------------------------------- site tags

TEST_F(HudTest, SiteTagsSitOnTheirSitesAndHideOffScreenBehindOrOff) {
    Site& s = sim.sites[0];
    s.off = false;
    cam->t = s.p;  // the site at the screen's centre
    frame();
    SiteTag* tag = hud->_site_tags[0];
    ASSERT_TRUE(tag->is_visible());
    const glm::vec2 bottom_mid = tag->position() + glm::vec2(tag->size().x * 0.5f, tag->size().y);
    EXPECT_NEAR(bottom_mid.x, 620, 1.0f);
    EXPECT_NEAR(bottom_mid.y, 350, 1.0f);

    // The anchor just outside the right edge hides the tag, though half of it would still fit.
    cam->t = s.p - V2(62.05, 0.0);
    frame();
    EXPECT_FALSE(tag->is_visible());
    cam->t = s.p - V2(61.9, 0.0);
    frame();
    EXPECT_TRUE(tag->is_visible());

    cam->behind_above = 2.0;  // the 2.2 m anchor is behind the camera
    frame();
    EXPECT_FALSE(tag->is_visible());
    cam->behind_above = 1e9;
    s.off = true;
    frame();
    EXPECT_FALSE(tag->is_visible());
}

TEST(SiteTagState, RedrawsOnRealChangesAndFillsAtLeastTwoPixels) {
    SiteTag tag("A");
    tag.set_state(0.004, false);
    EXPECT_EQ(tag.redraws, 0);
    tag.set_state(0.0041, false);
    EXPECT_EQ(tag.redraws, 1);
    tag.set_state(0.0041, true);
    EXPECT_EQ(tag.redraws, 2);
    EXPECT_EQ(SiteTag::fill_width(0.0), 0.0f);
    EXPECT_EQ(SiteTag::fill_width(0.001), 2.0f);
    EXPECT_FLOAT_EQ(SiteTag::fill_width(1.5), 46.0f);
}

TEST_F(HudTest, HotSitesTurnRedAndStayRedOnceLost) {
    Site& s = sim.sites[0];
    s.off = false;
    cam->t = s.p;
    s.n = 4;
    frame();
    EXPECT_TRUE(hud->_site_tags[0]->hot);
    s.n = 0;
    s.lost = true;
    frame();
    EXPECT_TRUE(hud->_site_tags[0]->hot);
}

// ---------------------------------------------------------------- minimap

TEST_F(HudTest, MinimapMapsFortyMetresToItsRimAndBack) {
    Minimap& mm = *hud->minimap;
    cam->t = V2(5, -3);
    EXPECT_FLOAT_EQ(Minimap::S, 2.625f);
    const glm::vec2 m = mm.to_mm(V2(5 + 40, -3));
    EXPECT_NEAR(m.x, 123 + 105, 1e-3);
    EXPECT_NEAR(m.y, 123, 1e-3);
    EXPECT_NEAR(mm.to_mm(V2(5, -3 + 10)).y, 123 - 26.25, 1e-3);  // up is the camera's forward
    const V2 back = mm.to_world(glm::vec2(40, 200));
    const glm::vec2 again = mm.to_mm(back);
    EXPECT_NEAR(again.x, 40, 1e-3);
    EXPECT_NEAR(again.y, 200, 1e-3);

    // A protester on the rim is left out (margin 2), one at 39 m is drawn.
    for (Agent* a : sim.crowd) sim.despawn(a);
    run(GC::DT);
    Agent* rim = sim.spawn_agent(false, V2(5 + 40, -3), 0.0);
    engine::Canvas c;
    c.begin({246, 246});
    mm.draw_self(c);
    EXPECT_EQ(mm.drawn_protesters, 0);
    rim->pos = V2(5 + 39, -3);
    mm.draw_self(c);
    EXPECT_EQ(mm.drawn_protesters, 1);
}

TEST_F(HudTest, MinimapClicksPanOrMoveTheSelection) {
    Minimap& mm = *hud->minimap;
    EXPECT_FALSE(mm.press({2, 2}, engine::MOUSE_LEFT));  // outside the disc
    EXPECT_TRUE(mm.press({123 + 26.25f, 123}, engine::MOUSE_RIGHT));  // nothing selected: pans
    EXPECT_NEAR(cam->panned.x, 10.0, 1e-4);
    sim.select({sim.squads[0]});
    cam->panned = V2(0.0);
    EXPECT_TRUE(mm.press({123, 123 - 26.25f}, engine::MOUSE_RIGHT));
    EXPECT_TRUE(sim.selected.empty());  // the move order clears the selection
    EXPECT_EQ(cam->panned, V2(0.0));
}

// ---------------------------------------------------------------- cached layer

TEST(CachedLayerTiming, ChangesWaitForTheIntervalAndNewChildrenAreWatched) {
    double now = 10.0;
    auto w = std::make_unique<engine::Control>();
    w->set_size({100, 40});
    CachedLayer layer(std::move(w));
    layer.clock = [&] { return now; };
    layer.min_interval = 0.1;
    layer.tick();
    EXPECT_EQ(layer.renders_requested(), 1);
    layer.content->queue_redraw();  // right after a render: kept, not lost
    now += 0.05;
    layer.tick();
    EXPECT_EQ(layer.renders_requested(), 1);
    now += 0.06;
    layer.tick();
    EXPECT_EQ(layer.renders_requested(), 2);
    layer.tick();
    EXPECT_EQ(layer.renders_requested(), 2);  // nothing changed

    layer.min_interval = 0.0;
    auto* later = layer.content->emplace_child<engine::Control>();
    layer.tick();
    EXPECT_EQ(layer.renders_requested(), 3);
    later->queue_redraw();
    layer.tick();
    EXPECT_EQ(layer.renders_requested(), 4);
    later->hide();
    layer.tick();
    EXPECT_EQ(layer.renders_requested(), 5);

    layer.fit(1.5f);
    EXPECT_EQ(layer.vp->size(), glm::vec2(152, 62));
    EXPECT_TRUE(layer.dirty());
}

// ---------------------------------------------------------------- top bar

TEST(TopBarTexts, ClockThreatAndScale) {
    EXPECT_EQ(TopBar::clock_text(59.9), "00:59");
    EXPECT_EQ(TopBar::clock_text(0.0), "00:00");
    EXPECT_EQ(TopBar::clock_text(600.0), "10:00");
    const std::vector<std::pair<float, glm::vec4>> stops = {{0.0f, glm::vec4(0)}, {0.5f, glm::vec4(1)}, {1.0f, glm::vec4(0)}};
    EXPECT_FLOAT_EQ(TopBar::scale_color(stops, 0.25f).r, 0.5f);
    EXPECT_FLOAT_EQ(TopBar::scale_color(stops, 0.75f).r, 0.5f);
    EXPECT_FLOAT_EQ(TopBar::scale_color(stops, 2.0f).r, 0.0f);
}

TEST_F(HudTest, TopBarThreatRegionsAndTooltips) {
    TopBar& bar = *hud->top;
    sim.anger = 64.9;
    EXPECT_EQ(bar.threat_level(), 2);
    sim.anger = 65.0;
    EXPECT_EQ(bar.threat_level(), 3);
    sim.anger = 20;
    sim.cro->cs_riot = 60;
    EXPECT_EQ(bar.threat_level(), 4);
    sim.cro->cs_riot = 0;

    engine::Canvas c;
    c.begin({1240, 92});
    bar.draw_self(c);
    ASSERT_EQ(bar.regions().size(), 7u);
    const float x0 = bar.left_wing() - 406;
    EXPECT_EQ(bar.tooltip_at({x0 + 10, 10.5f + 17 + 7}), "ترس جمعیت — جمعیت ترسیده عقب می‌کشد و پراکنده می‌شود");
    EXPECT_EQ(bar.tooltip_at({x0 + 10, 10.5f + 15.5f}), "");  // the gap between two rows
    EXPECT_EQ(bar.tooltip_at({bar.left_wing() + 36, 46}), "تا رسیدن نیروی کمکی دوام بیاورید");
    // The 92 px dial box overlaps each wing by 10 px; the right wing holds the clock strip, two
    // counter tiles and the buttons: 316 px of fixed parts, the officer column at least 64 px and
    // the protester column at least three digits wide.
    EXPECT_NEAR(bar.right_start(), bar.left_wing() + 72.0f, 1e-3);
    EXPECT_GE(bar.W - bar.right_start(), 316.0f + 64.0f + 12.0f);
    EXPECT_NEAR(bar.button(0)->position().x, bar.W - 50, 1e-3);
    EXPECT_NEAR(bar.button(2)->position().x, bar.W - 126, 1e-3);
}

// ---------------------------------------------------------------- squad cards

TEST_F(HudTest, SquadCardAccentAndStatusFollowTheSquad) {
    Squad* sq = sim.squads[0];
    SquadCard* card = hud->_cards[sq];
    const int n = static_cast<int>(sq->units.size());
    ASSERT_EQ(n, 6);
    EXPECT_EQ(card->accent(), hex("#3b82f6"));
    for (int i = 0; i < 3; ++i) sq->units[i]->down = true;  // exactly half standing
    EXPECT_EQ(card->accent(), hex("#ff5a36"));
    sq->units[0]->down = false;
    EXPECT_EQ(card->accent(), hex("#3b82f6"));
    for (Agent* u : sq->units) u->down = true;
    sq->stance = Name("idle");
    EXPECT_EQ(card->accent(), hex("#5a6468"));
    EXPECT_EQ(card->status_line(), "ایستاده   0/6");

    Squad seventh;
    seventh.id = 7;
    EXPECT_EQ(SquadCard::portrait_path(seventh), "assets/ui/portraits/p1.png");
    seventh.vehicle = true;
    EXPECT_EQ(SquadCard::portrait_path(seventh), "assets/ui/portraits/water_cannon.png");
    EXPECT_EQ(SquadCard::stance_word("dance"), "");
}

TEST_F(HudTest, SquadCardIgnoresRightClicksAndReportsShiftClicks) {
    SquadCard* card = hud->_cards[sim.squads[0]];
    int picks = 0;
    bool shift = false;
    card->picked.connect([&](Squad*, bool s) {
        ++picks;
        shift = s;
    });
    engine::UiEvent right = mouse(engine::MOUSE_RIGHT, true, {40, 40});
    card->dispatch_gui_input(right);
    EXPECT_EQ(picks, 0);
    engine::UiEvent e = mouse(engine::MOUSE_LEFT, true, {40, 40}, true);
    card->dispatch_gui_input(e);
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(shift);
    EXPECT_TRUE(e.handled);
}

// ---------------------------------------------------------------- operations

TEST_F(HudTest, OperationsPanelSlidesAndClosesOnDroneUse) {
    EXPECT_FALSE(hud->ops_panel->is_visible());
    hud->toggle_ops(true);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(hud->_ops_open);
    EXPECT_NEAR(hud->_ops_k, 1.0, 1e-6);
    EXPECT_TRUE(hud->ops_panel->is_visible());
    EXPECT_NEAR(hud->ops_panel->position().x, 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(hud->ops_panel->size().y, 520.0f);  // a 700 px high window

    hud->on_op_pressed(Name("curfew"));
    EXPECT_TRUE(hud->_ops_open);
    EXPECT_EQ(sim.ops->state_of(Name("curfew")).state, Name("active"));
    hud->on_op_pressed(Name("drone"));
    EXPECT_FALSE(hud->_ops_open);

    // A row that is not ready neither clicks nor fires.
    OpRow* row = hud->_op_rows[Name("curfew")];
    int fired = 0;
    row->pressed.connect([&] { ++fired; });
    const int clicks = audio.count("ui_click");
    click(*row, {100, 30});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(audio.count("ui_click"), clicks);
    EXPECT_EQ(OpRow::pill_text(sim.ops->state_of(Name("curfew"))).rfind("فعال ", 0), 0u);

    // A ready row clicks and fires its operation.
    click(*hud->_op_rows[Name("warning")], {100, 30});
    EXPECT_EQ(audio.count("ui_click"), clicks + 1);
    EXPECT_EQ(sim.ops->state_of(Name("warning")).state, Name("active"));
}

TEST_F(HudTest, DraggingARowScrollsInsteadOfFiring) {
    OpRow* row = hud->_op_rows[Name("warning")];
    int fired = 0;
    row->pressed.connect([&] { ++fired; });
    engine::UiEvent down = mouse(engine::MOUSE_LEFT, true, {100, 30});
    row->dispatch_gui_input(down);
    engine::UiEvent move = motion({100, 20});
    row->dispatch_gui_input(move);
    EXPECT_TRUE(row->_drag);
    EXPECT_TRUE(move.handled);
    engine::UiEvent up = mouse(engine::MOUSE_LEFT, false, {100, 30});  // released inside the row
    row->dispatch_gui_input(up);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(up.handled);
}

// ---------------------------------------------------------------- identification feed

TEST_F(HudTest, FeedKeepsFiveCardsAndTheCloseLastsOneRun) {
    IdCard card;
    card.first = "علی";
    card.last = "رضایی";
    card.match = 90;
    card.count = 1;
    hud->on_id_card(card);  // drones not up: ignored
    EXPECT_FALSE(hud->id_feed->is_visible());

    ASSERT_TRUE(sim.ops->use_op(Name("drone")));
    for (int i = 1; i <= 6; ++i) {
        card.count = i;
        hud->on_id_card(card);
    }
    EXPECT_TRUE(hud->id_feed->is_visible());
    EXPECT_EQ(hud->id_list->child_count(), 5u);
    EXPECT_EQ(hud->id_count->text(), "6");

    hud->_id_closed = true;  // the player closes it
    hud->id_feed->hide();
    card.count = 7;
    hud->on_id_card(card);
    EXPECT_FALSE(hud->id_feed->is_visible());
    EXPECT_EQ(hud->id_count->text(), "7");
    card.count = 1;  // a new run
    hud->on_id_card(card);
    EXPECT_TRUE(hud->id_feed->is_visible());
    EXPECT_EQ(hud->id_list->child_count(), 1u);
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

// ---------------------------------------------------------------- language

struct EnglishHud : HudTest {
    I18n* i18n = nullptr;
    void SetUp() override {
        set_main_tree(&tree);
        i18n = tree.root()->emplace_child<I18n>();
        HudTest::SetUp();
    }
    void TearDown() override {
        set_main_tree(nullptr);
        HudTest::TearDown();
    }
};

TEST_F(EnglishHud, ASwitchRelabelsAtOnceAndShownToastsKeepTheirLanguage) {
    Toast* fa = hud->note("منع رفت‌وآمد اعلام شد", "Curfew announced");
    EXPECT_EQ(fa->txt, "منع رفت‌وآمد اعلام شد");
    const float w_fa = hud->top->W;
    i18n->set_lang("en");
    EXPECT_EQ(fa->txt, "منع رفت‌وآمد اعلام شد");
    EXPECT_EQ(hud->note("ایست بازرسی برپا شد", "Checkpoint set up")->txt, "Checkpoint set up");
    EXPECT_EQ(hud->ops_tab->tooltip_text, "Special operations");
    EXPECT_EQ(hud->id_title->text(), "Aerial ID");
    for (CmdButton* b : hud->_btns) {
        if (b->key == "arrest") {
            EXPECT_EQ(b->tooltip_text.rfind("Arrest — ", 0), 0u);
        }
    }
    EXPECT_EQ(hud->_cards.begin()->second->tooltip_text.rfind("Squad ", 0), 0u);
    const Site& s = sim.sites[0];
    EXPECT_EQ(hud->_site_tags[0]->label, s.name_en.empty() ? Tr::t(s.name) : s.name_en);
    EXPECT_NE(hud->top->W, w_fa);  // labels measured again
    EXPECT_NEAR(hud->top_layer->position().x, std::round(620 - hud->top->W / 2), 1.0f);
}

TEST_F(HudTest, MuteAndMusicToggleWithoutAnAudioService) {
    EXPECT_FALSE(hud->top->muted);
    hud->toggle_mute();
    EXPECT_TRUE(hud->top->muted);
    hud->toggle_music();
    EXPECT_TRUE(hud->top->music_off);
    hud->toggle_music();
    EXPECT_FALSE(hud->top->music_off);
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

TEST_F(HudTest, SoundButtonsDriveTheAudioServiceAndShowItsState) {
    auto server = engine::AudioServer::open(true);
    auto* sfx = tree.root()->emplace_child<Sfx>(server);
    sim.sfx = sfx;
    hud->toggle_mute();
    EXPECT_TRUE(sfx->muted());
    EXPECT_TRUE(hud->top->muted);
    hud->toggle_music();
    EXPECT_FALSE(sfx->music_on());
    EXPECT_TRUE(hud->top->music_off);
    hud->toggle_mute();
    EXPECT_FALSE(hud->top->muted);
    sim.sfx = &audio;
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

// Pointer input reaches the widgets inside the cached layers, and their tooltips come out.
TEST_F(HudTest, PointerInputPassesThroughTheCachedLayers) {
    frame();
    const glm::vec2 at = hud->top_layer->position();
    int pauses = 0;
    hud->pause_requested.connect([&] { ++pauses; });
    const glm::vec2 pause_btn = at + hud->top->button(0)->position() + glm::vec2(16, 16);
    vp->push_input(mouse(engine::MOUSE_LEFT, true, pause_btn));
    vp->push_input(mouse(engine::MOUSE_LEFT, false, pause_btn));
    EXPECT_EQ(pauses, 1);

    // Hovering the fear meter shows its tooltip on the layer (the regions come from a drawing).
    engine::Canvas c;
    c.begin({1240, 92});
    hud->top->draw_self(c);
    const float x0 = hud->top->left_wing() - 406;
    vp->push_input(motion(at + glm::vec2(x0 + 20, 10.5f + 17 + 7)));
    hud->top_layer->tick();
    EXPECT_EQ(hud->top_layer->tooltip_text, "ترس جمعیت — جمعیت ترسیده عقب می‌کشد و پراکنده می‌شود");

    // A left click on the minimap's centre pans the camera there.
    const glm::vec2 mm = hud->mm_layer->position() + glm::vec2(123, 123) * hud->z;
    vp->push_input(mouse(engine::MOUSE_LEFT, true, mm));
    EXPECT_NEAR(cam->panned.x, cam->t.x, 1e-3);
    EXPECT_NEAR(cam->panned.y, cam->t.y, 1e-3);
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

TEST_F(HudTest, RoadClosurePlacementShowsItsButtonsUntilCancelled) {
    hud->toggle_ops(true);
    hud->on_op_pressed(Name("road_closed"));
    EXPECT_FALSE(hud->_ops_open);  // the panel closes for the placement
    ASSERT_TRUE(sim.ops->placing);
    frame();
    EXPECT_TRUE(hud->hint_btns->is_visible());
    EXPECT_FALSE(hud->hint->text().empty());  // the placement instruction, without a time limit
    run(3.0);
    frame();
    EXPECT_FALSE(hud->hint->text().empty());
    auto* cancel = dynamic_cast<engine::Button*>(hud->hint_btns->child(1));
    ASSERT_TRUE(cancel);
    click(*cancel, {24, 24});
    EXPECT_FALSE(sim.ops->placing);
    frame();
    EXPECT_FALSE(hud->hint_btns->is_visible());
    EXPECT_TRUE(hud->hint->text().empty());
}

}  // namespace
}  // namespace zk::test

namespace zk::test {
namespace {

TEST_F(HudTest, FeedDimsWhenTheDronesLeaveAndGoesFourSecondsLater) {
    ASSERT_TRUE(sim.ops->use_op(Name("drone")));
    IdCard card;
    card.count = 1;
    hud->on_id_card(card);
    ASSERT_TRUE(hud->id_feed->is_visible());
    while (sim.ops->active(Name("drone"))) run(GC::DT);
    run(1.0);
    frame();
    EXPECT_TRUE(hud->id_feed->is_visible());
    EXPECT_FLOAT_EQ(hud->id_feed->modulate().a, 0.6f);
    EXPECT_GT(hud->toasts->position().x, 14.0f * hud->z);  // the toasts stand right of the feed
    run(3.2);
    frame();
    EXPECT_FALSE(hud->id_feed->is_visible());
    frame();  // the toasts are placed before the feed is looked at, so they follow a frame later
    EXPECT_FLOAT_EQ(hud->toasts->position().x, 14.0f * hud->z);
}

}  // namespace
}  // namespace zk::test
