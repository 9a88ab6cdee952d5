// The home screen: map node states and route lighting, the map's cover layout, the stage
// card's figures, the keyboard, the toast, the header figures and the stage start.
#include "meta/home.h"

#include <gtest/gtest.h>

#include "engine/res/model_file.h"
#include "engine/res/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/sub_viewport.h"
#include "meta/armory_preview.h"
#include "meta/data/meta_data.h"
#include "meta/home_card.h"
#include "meta/home_modals.h"
#include "meta/menu_item.h"
#include "meta/meta_ui.h"
#include "meta/pause.h"
#include "screen_fixture.h"
#include "services/campaign.h"
#include "services/i18n.h"
#include "services/save.h"

using namespace zk;
using NS = Home::NodeState;

namespace {

struct HomeTest : test::ScreenTest {
    Home* home = nullptr;
    Campaign& camp() { return *svc.campaign; }
    void win(int id, int sites = 1, int calm = 1) { camp().finish(id, StageResult{sites, 1, calm}); }
    // seen: the briefing counts as seen, so no briefing scene plays over the home.
    void open_home(bool seen = true) {
        if (!svc.campaign) start();
        if (seen) svc.save->setv("intro_seen", true);
        auto h = std::make_unique<Home>();
        home = h.get();
        tree->set_current_scene(std::move(h));
        frames(2);
    }
    std::vector<NS> states() {
        std::vector<NS> out;
        for (int id = 1; id <= 14; ++id) out.push_back(Home::node_state(camp(), id));
        return out;
    }
    int lit_edges() {
        int n = 0;
        for (auto [p, q] : Campaign::ROUTE) n += Home::edge_lit(camp(), p, q);
        return n;
    }
};

}  // namespace

TEST_F(HomeTest, NodeStatesAndRouteFollowTheProgress) {
    start();
    // Fresh save: 1 is the next stage, 2 open, the rest locked, every edge dotted.
    std::vector<NS> fresh = states();
    EXPECT_EQ(fresh[0], NS::Next);
    EXPECT_EQ(fresh[1], NS::Open);
    for (int i = 2; i < 14; ++i) EXPECT_EQ(fresh[i], NS::Locked) << i + 1;
    EXPECT_EQ(lit_edges(), 0);

    win(1);
    EXPECT_EQ(Home::node_state(camp(), 1), NS::Done);
    EXPECT_EQ(Home::node_state(camp(), 2), NS::Next);
    EXPECT_TRUE(Home::edge_lit(camp(), 1, 2));
    EXPECT_EQ(lit_edges(), 1);

    // Both done: next() gives the done stage 2, so nothing pulses and 2-3 stays dotted.
    win(2, 2);
    const std::vector<NS> both = states();
    EXPECT_EQ(std::count(both.begin(), both.end(), NS::Next), 0);
    EXPECT_FALSE(Home::edge_lit(camp(), 2, 3));
    EXPECT_EQ(lit_edges(), 1);
}

TEST_F(HomeTest, LeftAndRightStepThroughTheOpenStagesWithWrapAround) {
    start();
    EXPECT_EQ(Home::open_stages(camp()), (std::vector<int>{1, 2}));
    struct Case {
        int sel, dir, want;
    };
    // A locked selection counts as index -1: Right gives the first open stage, Left index -2.
    for (const Case c : {Case{1, 1, 2}, Case{2, 1, 1}, Case{1, -1, 2}, Case{7, 1, 1}, Case{7, -1, 1}})
        EXPECT_EQ(Home::step_selection(camp(), c.sel, c.dir), c.want) << c.sel << " " << c.dir;
}

TEST_F(HomeTest, CardFiguresOfTheBuiltStages) {
    start();
    const HomeCard::Figures s1 = HomeCard::figures(camp(), 1);
    EXPECT_FALSE(s1.locked);
    EXPECT_EQ(s1.status.en, "Ready");
    for (const auto& o : s1.objectives) {
        EXPECT_EQ(o.val, 0);
        EXPECT_EQ(o.mx, 1);
        EXPECT_FALSE(o.met);
        EXPECT_EQ(o.p, 0.0f);
    }
    EXPECT_EQ(s1.time, 4);
    EXPECT_EQ(s1.sites, 1);
    EXPECT_EQ(s1.crowd, 120);
    std::vector<int> tiles;
    for (const auto& t : s1.tiles) tiles.push_back(t.n);
    EXPECT_EQ(tiles, (std::vector<int>{12, 6, 4, 4, 1, 0, 0}));
    EXPECT_EQ(s1.tiles[0].tip.en, "2 squads · officers");
    EXPECT_EQ(s1.tiles[0].tip.fa, "۲ گردان · نیرو");
    EXPECT_EQ(s1.grid, "SECTOR G2 | GRID 0857-0131");
    EXPECT_EQ(s1.stars, 0);

    const HomeCard::Figures s2 = HomeCard::figures(camp(), 2);
    EXPECT_EQ(s2.objectives[0].mx, 2);
    tiles.clear();
    for (const auto& t : s2.tiles) tiles.push_back(t.n);
    EXPECT_EQ(tiles, (std::vector<int>{18, 9, 6, 6, 1, 0, 1}));

    EXPECT_TRUE(HomeCard::figures(camp(), 3).locked);
    EXPECT_EQ(HomeCard::figures(camp(), 3).status.en, "Locked");

    // A lost stage 2 with one of two sites: half a ring, not met; a won stage 1: cleared and met.
    camp().finish(2, StageResult{1, 0, 0});
    const HomeCard::Figures lost = HomeCard::figures(camp(), 2);
    EXPECT_EQ(lost.objectives[0].val, 1);
    EXPECT_FLOAT_EQ(lost.objectives[0].p, 0.5f);
    EXPECT_FALSE(lost.objectives[0].met);
    win(1);
    const HomeCard::Figures won = HomeCard::figures(camp(), 1);
    EXPECT_EQ(won.status.en, "Cleared");
    EXPECT_EQ(won.stars, 3);
    for (const auto& o : won.objectives) EXPECT_TRUE(o.met) << o.key;
}

TEST_F(HomeTest, DifficultyBarsGridLettersAndRouteCurves) {
    // Difficulty 4 and 5 light their bars hot; 3 lights three teal ones.
    EXPECT_EQ(HomeCard::diff_bar(3, 4).first, MetaUI::HOT);
    EXPECT_EQ(HomeCard::diff_bar(4, 4).first, MetaUI::hex("#ffffff1c"));
    EXPECT_EQ(HomeCard::diff_bar(2, 3).first, MetaUI::TEAL);
    EXPECT_EQ(HomeCard::diff_bar(3, 3).first, MetaUI::hex("#ffffff1c"));
    // The sector letter skips I and stops at M.
    EXPECT_EQ(HomeCard::grid_ref(1143, 322), "SECTOR J3 | GRID 1143-0322");
    EXPECT_EQ(HomeCard::grid_ref(1670, 940), "SECTOR M8 | GRID 1670-0940");

    // A curve runs from a to b in 25 points; consecutive edges bow to opposite sides.
    const glm::vec2 a(0, 0), b(100, 0);
    const auto even = Home::curve(a, b, 0), odd = Home::curve(a, b, 1);
    ASSERT_EQ(even.size(), 25u);
    EXPECT_EQ(even.front(), a);
    EXPECT_EQ(even.back(), b);
    EXPECT_LT(even[12].y * odd[12].y, 0.0f);
}

TEST_F(HomeTest, MapCoversTheScreenAndCentresTheStageBand) {
    struct Case {
        glm::vec2 ui;
    };
    for (const Case c : {Case{{1280, 720}}, Case{{3000, 600}}, Case{{700, 1400}}}) {
        const Home::MapFit f = Home::fit_map(c.ui);
        EXPECT_LE(f.pos.x, 0.0f);
        EXPECT_LE(f.pos.y, 0.0f);
        EXPECT_GE(f.pos.x + f.size.x, c.ui.x - 0.01f);
        EXPECT_GE(f.pos.y + f.size.y, c.ui.y - 0.01f);
        EXPECT_NEAR(f.size.x / f.size.y, Home::MW / Home::MH, 1e-3);
    }
    // 1280 x 720: the band's middle sits at the middle of the area below the header as far as
    // the cover allows (here the picture's top edge holds it).
    const Home::MapFit f = Home::fit_map({1280, 720});
    EXPECT_NEAR(f.k, std::max(1280 / Home::MW, 720 / Home::MH) * 1.02f, 1e-5);
    EXPECT_FLOAT_EQ(f.pos.y, std::min(0.0f, std::max(720 - f.size.y, (62 + 720) / 2.0f - 451.5f * f.k)));
}

// Opened straight into a window that only takes its size afterwards (the first layout sees
// no pixels at all): the map viewport still ends up with the map's picture size.
TEST_F(HomeTest, MapViewportFollowsAWindowSizedAfterTheFirstLayout) {
    for (const glm::vec2 size : {glm::vec2(1024, 768), glm::vec2(1280, 720), glm::vec2(915, 412)}) {
        start({0, 0});
        open_home();
        vp.set_size(size);
        frames(2);
        const engine::SubViewport* map = home->map_viewport();
        ASSERT_NE(map, nullptr);
        const glm::vec2 px = map->pixel_size(), box = home->map_box->size() * home->ui->scale();
        EXPECT_GT(px.x, 0.5f * box.x) << size.x << "x" << size.y;
        EXPECT_NEAR(px.x / std::max(px.y, 1.0f), Home::MW / Home::MH, 0.01f) << size.x << "x" << size.y;
        tree = std::make_unique<engine::SceneTree>();
    }
}

TEST_F(HomeTest, EntrySelectsTheCurrentStageOnlyWhenOpen) {
    start();
    camp().set_current(9);
    open_home();
    EXPECT_EQ(home->sel, camp().next());
    EXPECT_EQ(home->nodes().size(), 14u);
    EXPECT_EQ(home->menu_items.size(), 5u);
    EXPECT_TRUE(home->menu_items[0]->focused());
    ASSERT_NE(home->render_viewport(), nullptr);
    EXPECT_NE(home->map_viewport(), nullptr);
}

TEST_F(HomeTest, KeysMoveTheMenuFocusAndTheSelection) {
    open_home();
    key(engine::KEY_UP);
    EXPECT_EQ(home->menu_focus, 4);  // wraps to Exit
    EXPECT_TRUE(home->menu_items[4]->focused());
    EXPECT_FALSE(home->menu_items[0]->focused());
    key(engine::KEY_DOWN);
    EXPECT_EQ(home->menu_focus, 0);
    ASSERT_EQ(home->sel, 1);
    key(engine::KEY_RIGHT);
    EXPECT_EQ(home->sel, 2);
    frames();
    EXPECT_NE(label(home->card_box, "۰۲"), nullptr);
    key(engine::KEY_RIGHT);
    EXPECT_EQ(home->sel, 1);

    // While the pause menu is up the home leaves keys alone.
    Pause::open("settings", PauseOptions{true, nullptr, {}, nullptr});
    frames();
    ASSERT_TRUE(Pause::is_open());
    const int focus = home->menu_focus;
    engine::UiEvent down;
    down.kind = engine::UiEventKind::Key;
    down.key = engine::KEY_DOWN;
    down.pressed = true;
    home->key_input(down);
    EXPECT_EQ(home->menu_focus, focus);
    Pause::close_menu();
}

TEST_F(HomeTest, FocusSurvivesARebuildAndTheLanguageSwitchRelabels) {
    open_home();
    key(engine::KEY_DOWN);
    key(engine::KEY_DOWN);
    svc.i18n->set_lang("en");
    frames();
    EXPECT_EQ(home->menu_focus, 2);
    EXPECT_TRUE(home->menu_items[2]->focused());
    EXPECT_NE(label(home->ui, "Equipment on hand"), nullptr);
    EXPECT_EQ(label(home->ui, "تجهیزات در اختیار"), nullptr);
}

TEST_F(HomeTest, HeaderCountsDoneStagesAndShowsTheMeters) {
    start();
    win(1);
    win(2, 2);
    open_home();
    auto counts = find<engine::RichLabel>(home->ui, [](engine::RichLabel* r) { return r->name() == "ProgressCount"; });
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_NE(counts[0]->markup().find("۲[/font_size][/color] از ۱۴"), std::string::npos);
    const Campaign::Nation n = camp().nation();
    EXPECT_NE(label(home->ui, I18n::fa_digits(std::to_string(n.trust)) + "٪"), nullptr);
    EXPECT_NE(label(home->ui, I18n::fa_digits(std::to_string(n.control)) + "٪"), nullptr);
}

TEST_F(HomeTest, LockedNodeSelectsItsLockedCardAndStartIgnoresIt) {
    start();
    svc.i18n->set_lang("en");
    open_home();
    home->select_stage(5);
    frames();
    EXPECT_EQ(home->sel, 5);
    auto buttons = find<engine::Button>(home->card_box, [](engine::Button* b) { return b->name() == "StartButton"; });
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_TRUE(buttons[0]->disabled());
    EXPECT_NE(label(home->card_box, "Clear the previous stage first"), nullptr);
    EXPECT_NE(label(home->card_box, "Locked"), nullptr);
    home->start(5);
    EXPECT_FALSE(home->starting());
    EXPECT_EQ(camp().current(), 1);
}

TEST_F(HomeTest, StartWithoutTheGameSceneStoresTheStageAndToasts) {
    start();
    svc.i18n->set_lang("en");
    open_home();
    ASSERT_FALSE(engine::SceneTree::has_scene("game"));
    home->start(2);
    EXPECT_FALSE(home->starting());
    EXPECT_EQ(camp().current(), 2);
    EXPECT_EQ(home->toast_label()->text(), "The game scene is not in this build yet");
    // A second toast replaces the text.
    home->toast("second");
    EXPECT_EQ(home->toast_label()->text(), "second");
    frames();
    EXPECT_GT(home->toast_lbl->modulate().a, 0.0f);
}

TEST_F(HomeTest, DossierRankStepsColumnsAndAchievement) {
    struct Case {
        int points, index, next;
        float progress;
        int missing;
    };
    for (const Case c : {Case{0, 0, 1, 0.0f, 400}, Case{600, 1, 2, 0.25f, 600}, Case{7000, 5, -1, 1.0f, 0},
                         Case{9000, 5, -1, 1.0f, 0}}) {
        const HomeModals::RankStep r = HomeModals::rank_step(c.points);
        EXPECT_EQ(r.index, c.index) << c.points;
        EXPECT_EQ(r.next, c.next) << c.points;
        EXPECT_FLOAT_EQ(r.progress, c.progress) << c.points;
        EXPECT_EQ(r.missing, c.missing) << c.points;
    }
    EXPECT_EQ(HomeModals::medal_columns(999), 2);
    EXPECT_EQ(HomeModals::medal_columns(1000), 3);
    EXPECT_EQ(HomeModals::medal_columns(1334), 4);
    EXPECT_EQ(HomeModals::medal_columns(4000), 4);

    start();
    EXPECT_EQ(HomeModals::achievement(camp(), true), "No achievement yet");
    camp().finish(2, StageResult{1, 0, 0});  // a loss is no achievement
    EXPECT_EQ(HomeModals::achievement(camp(), true), "No achievement yet");
    win(1, 1, 0);
    EXPECT_EQ(HomeModals::achievement(camp(), true), "Stage 01 · Talvero — 2 medals");
    EXPECT_EQ(HomeModals::achievement(camp(), false), "مرحله‌ی ۰۱ · تالورو — ۲ مدال");
}

TEST_F(HomeTest, DossierOnAFreshSaveAndItsTabsAcrossALanguageSwitch) {
    start();
    svc.i18n->set_lang("en");
    open_home();
    home->modal("file");
    frames();
    ASSERT_EQ(home->modal_kind, "file");
    std::vector<std::string> values;
    for (auto* l : find<engine::Label>(home->modal_layer, [](engine::Label* x) { return x->name() == "TileValue"; }))
        values.push_back(l->text());
    EXPECT_EQ(values, (std::vector<std::string>{"0", "0", "0", "0"}));
    EXPECT_NE(label(home->modal_layer, "/14"), nullptr);
    EXPECT_NE(label(home->modal_layer, "/42"), nullptr);
    EXPECT_NE(label(home->modal_layer, "0%"), nullptr);
    EXPECT_NE(label(home->modal_layer, "400 to Trusted"), nullptr);
    EXPECT_NE(label(home->modal_layer, "No achievement yet"), nullptr);

    // Medals: 14 rows, every medal unearned; the tab survives a language switch.
    auto tab = find<engine::Button>(home->modal_layer, [](engine::Button* b) { return b->name() == "DzTab"; });
    ASSERT_EQ(tab.size(), 2u);
    tab[0]->pressed.emit();  // Medals
    frames();
    EXPECT_EQ(home->dz_tab, "med");
    EXPECT_EQ(find<engine::Button>(home->modal_layer, [](engine::Button* b) { return b->name() == "StageRow"; }).size(), 14u);
    EXPECT_EQ(find<engine::Control>(home->modal_layer, [](engine::Control* c) { return c->name() == "MedalOn"; }).size(), 0u);
    svc.i18n->set_lang("fa");
    frames();
    EXPECT_EQ(home->modal_kind, "file");
    EXPECT_EQ(home->dz_tab, "med");
    EXPECT_NE(label(home->modal_layer, "مدال‌ها"), nullptr);

    // Decisions with nothing played shows the message; a stage row selects and closes.
    home->dz_tab = "dec";
    home->modal("file", true);
    frames();
    EXPECT_FALSE(find<engine::Label>(home->modal_layer, [](engine::Label* l) { return l->name() == "NoMissions"; }).empty());
    home->dz_tab = "rec";
    home->modal("file", true);
    frames();
    auto nodes = find<engine::Button>(home->modal_layer, [](engine::Button* b) { return b->name() == "DzNode"; });
    ASSERT_EQ(nodes.size(), 14u);
    nodes[8]->pressed.emit();  // a locked stage still selects
    frames();
    EXPECT_EQ(home->sel, 9);
    EXPECT_EQ(home->modal_kind, "");
}

TEST_F(HomeTest, EscapeClosesTheSheetAndDoesNothingWithoutOne) {
    open_home();
    home->modal("file");
    frames();
    key(engine::KEY_ESCAPE);
    EXPECT_EQ(home->modal_kind, "");
    EXPECT_EQ(home->modal_layer->mouse_filter, engine::MouseFilter::Ignore);
    key(engine::KEY_ESCAPE);
    EXPECT_EQ(home->modal_kind, "");
}

TEST_F(HomeTest, UnitsAndBriefSheets) {
    start();
    EXPECT_EQ(HomeModals::brief_facts(camp(), 1, true),
              (std::vector<std::string>{"Time: 4 min", "Key sites: 1", "Crowd: ~120", "Squads: 2 × 6", "Water cannon: No",
                                        "Drones: No"}));
    EXPECT_EQ(HomeModals::brief_facts(camp(), 2, true),
              (std::vector<std::string>{"Time: 5 min", "Key sites: 2", "Crowd: ~150", "Squads: 3 × 6", "Water cannon: No",
                                        "Drones: Yes"}));
    EXPECT_EQ(HomeModals::brief_facts(camp(), 1, false)[2], "جمعیت: ~۱۲۰");
    EXPECT_EQ(HomeModals::brief_facts(camp(), 1, false)[3], "گردان‌ها: ۲ × ۶");
    EXPECT_EQ(MetaData::intel_path("/ui/chars/v2.webp"), "assets/gen/meta/chars/v2.webp");
    EXPECT_EQ(MetaData::intel_path("/ui/portraits/p1.png"), "assets/ui/portraits/p1.png");

    // Six cards in rows of two; in Persian the first stands at the right.
    open_home();
    home->modal("units");
    frames(2);
    EXPECT_EQ(home->modal_kind, "units");
    auto cards = find<engine::Control>(home->modal_layer, [](engine::Control* c) { return c->name() == "IntelCard"; });
    ASSERT_EQ(cards.size(), 6u);
    EXPECT_GT(cards[0]->global_position().x, cards[1]->global_position().x);
    EXPECT_FLOAT_EQ(cards[0]->global_position().y, cards[1]->global_position().y);
    EXPECT_LT(cards[1]->global_position().y, cards[2]->global_position().y);

    svc.i18n->set_lang("en");
    frames();
    home->modal("brief");
    frames(2);
    auto titles = find<engine::Label>(home->modal_layer, [](engine::Label* l) { return l->name() == "SheetTitle"; });
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->text(), "Stage 01 · Talvero");  // shown upper-cased
    EXPECT_EQ(find<engine::Label>(home->modal_layer, [](engine::Label* l) { return l->name() == "Fact"; }).size(), 6u);
}

TEST_F(HomeTest, RedrawWindowsOpenOnChangesAndCloseWhenTheyRunOut) {
    open_home();
    using U = engine::SubViewport::Update;
    auto draw = [this] {
        engine::Canvas c;
        c.begin(vp.size());
        vp.draw(c);
    };
    // The build's 1.6 s window: continuous until it runs out, then one more frame and held.
    EXPECT_EQ(home->render_viewport()->update, U::Always);
    EXPECT_NEAR(home->dirty_until() - tree->time(), 1.6, 0.1);
    frames(60);
    draw();
    EXPECT_EQ(home->render_viewport()->update, U::Always);
    frames(60);
    draw();
    EXPECT_EQ(home->render_viewport()->update, U::Once);
    // The map's own 3.5 s window ends by its timer.
    EXPECT_EQ(home->map_viewport()->update, U::Always);
    frames(100);
    EXPECT_EQ(home->map_viewport()->update, U::Once);

    // A handled key opens a 0.7 s window; a toast 3.6 s.
    key(engine::KEY_DOWN);
    EXPECT_EQ(home->render_viewport()->update, U::Always);
    EXPECT_NEAR(home->dirty_until() - tree->time(), 0.7, 0.05);
    home->toast("x");
    EXPECT_NEAR(home->dirty_until() - tree->time(), 3.6, 0.05);
}

TEST_F(HomeTest, BriefingAndArmoryPlayOverTheHomeOnceEach) {
    int intros = 0;
    bool replayed = true;
    Home::intro_factory = [&](bool replay) {
        intros++;
        replayed = replay;
        return std::make_unique<engine::Node>("Intro");
    };
    Home::armory_factory = [] { return std::make_unique<engine::Node>("Armory"); };
    // A fresh save has not seen the briefing: it plays on entry, once.
    open_home(false);
    EXPECT_EQ(intros, 1);
    EXPECT_FALSE(replayed);
    ASSERT_NE(home->intro(), nullptr);
    home->play_intro(true);
    EXPECT_EQ(intros, 1);
    // Keys are the briefing's while it plays.
    key(engine::KEY_DOWN);
    EXPECT_EQ(home->menu_focus, 0);
    // When it ends the home rebuilds behind it.
    MenuItem* before = home->menu_items[0];
    home->intro()->queue_free();
    frames(2);
    EXPECT_EQ(home->intro(), nullptr);
    EXPECT_NE(home->menu_items[0], before);

    home->open_armory();
    engine::Node* a = home->armory;
    ASSERT_NE(a, nullptr);
    home->open_armory();
    EXPECT_EQ(home->armory, a);
    svc.i18n->set_lang("en");  // the rebuild keeps the armory on top
    frames();
    EXPECT_EQ(home->child(home->child_count() - 1), a);
    a->queue_free();
    frames();
    EXPECT_EQ(home->armory, nullptr);
    Home::intro_factory = nullptr;
    Home::armory_factory = nullptr;
}

TEST_F(HomeTest, StageCardColumnStacksItsRowsOnASmallDesktopWindow) {
    // 800 x 360: the hero takes what the other rows leave (at least 84) and the rows below it keep
    // their heights, each starting after the one before; the start button ends the column.
    start({800, 360});
    open_home();
    frames(30);
    auto* col = dynamic_cast<engine::Control*>(home->card_box->find_child("CardColumn"));
    auto* hero = dynamic_cast<engine::Control*>(home->card_box->find_child("Hero"));
    auto* tile = dynamic_cast<engine::Control*>(home->card_box->find_child("Tile"));
    ASSERT_TRUE(col && hero && tile);
    EXPECT_GE(hero->size().y, 84.0f);
    EXPECT_NEAR(tile->custom_minimum_size().y, 1.12f * tile->size().x, 0.5f);
    float end = 0.0f;
    engine::Control* last = nullptr;
    for (size_t i = 0; i < col->child_count(); ++i) {
        auto* k = dynamic_cast<engine::Control*>(col->child(i));
        if (!k || !k->is_visible()) continue;
        EXPECT_GE(k->position().y + 0.5f, end) << k->name();
        EXPECT_GE(k->size().y + 0.5f, k->get_combined_minimum_size().y) << k->name();
        end = k->position().y + k->size().y;
        last = k;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name(), "StartButton");
    EXPECT_GE(col->size().y + 0.5f, end);
}

TEST_F(HomeTest, ASaveNoticeIsToastedOnceOnTheHomeScreen) {
    start();
    svc.i18n->set_lang("en");
    svc.save->tell(Save::Notice::Restored);
    open_home();
    EXPECT_EQ(home->toast_label()->text(),
              "The save was damaged and was restored from its backup; the latest progress may be missing");
    EXPECT_EQ(svc.save->notice(), Save::Notice::None);
    home->toast("other");
    open_home();  // a second visit says nothing more
    EXPECT_NE(home->toast_label()->text(),
              "The save was damaged and was restored from its backup; the latest progress may be missing");
}

// Entering the home starts the background load of the armory's truck model.
TEST_F(HomeTest, EnteringStartsTheArmoryModelLoad) {
    const std::vector<std::string> old_roots = engine::Resources::roots();
    engine::Resources::set_roots({ZK_BINARY_DIR});
    engine::Models::clear();
    open_home();
    EXPECT_NE(engine::Models::status(ArmoryPreview::WC_GLB), engine::LoadStatus::None);
    engine::Models::wait(ArmoryPreview::WC_GLB);
    EXPECT_TRUE(engine::Models::poll(ArmoryPreview::WC_GLB));
    engine::Models::clear();
    engine::Resources::set_roots(old_roots);
}

// On a touch layout the UI root is larger than the CSS screen; the dossier still takes 95 % of
// the root's width and at most 92 % of its height, the same share of the screen as on a desktop.
TEST_F(HomeTest, DossierFillsTheScreenOnATouchLayout) {
    engine::Args::set_user(engine::Args(std::vector<std::string>{"zarmouk", "--mobile"}));
    start({915, 412});
    open_home();
    const glm::vec2 root = home->ui->size();
    ASSERT_GT(root.x, 1000.0f) << "the touch zoom lays the root out wider than the screen";
    home->modal("file");
    frames();
    auto dz = find<engine::Control>(home->modal_layer, [](engine::Control* c) { return c->name() == "Dossier"; });
    ASSERT_EQ(dz.size(), 1u);
    EXPECT_NEAR(dz[0]->custom_minimum_size().x, std::min(1180.0f, root.x * 0.95f), 0.5f);
    EXPECT_NEAR(dz[0]->custom_minimum_size().y, std::min(900.0f, root.y * 0.92f), 0.5f);
}
