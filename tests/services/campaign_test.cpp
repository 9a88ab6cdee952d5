/*
 * Tests campaign progress from stored JSON through play and back to the save store. A fixture
 * seeds the store, lets the campaign read it, then counts change signals while a test finishes
 * stages, switches between them or resets. Expected points, stars, ranks, national meters and
 * force records are written out as numbers, so a change of game balance shows up here. The last
 * test installs the whole set of services and checks their order and first stored values.
 */
#include "services/campaign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "services/sfx.h"

using namespace zk;
using engine::Json;

namespace {

// The tree owns both nodes, and save and camp are plain pointers into it. It must be declared
// first, because members are initialised in order and the other two are built from it.
struct Fixture {
    engine::SceneTree tree;
    Save* save = tree.root()->emplace_child<Save>(std::string{});
    Campaign* camp = tree.root()->emplace_child<Campaign>();
    int changes = 0;
    // Stored values go in before init so that the campaign finds them, and the listener is
    // connected after it, so changes counts later signals alone. A null argument leaves its key
    // unset.
    explicit Fixture(Json stored = nullptr, Json choice = nullptr) {
        if (!stored.is_null()) save->setv("campaign", stored);
        if (!choice.is_null()) save->setv("intro_choice", choice);
        camp->init();
        camp->changed.connect([this] { ++changes; });
    }
};

}  // namespace

TEST(Campaign, FreshProgress) {
    Fixture f;
    Campaign& c = *f.camp;
    EXPECT_EQ(c.next(), 1);
    EXPECT_EQ(c.current(), 1);
    for (int id = 1; id <= 14; ++id) {
        // On fresh progress stages 1 and 2 are open, though next is 1. Id 0 is outside the table
        // and counts as closed.
        EXPECT_EQ(c.is_open(id), id <= 2) << id;
        EXPECT_EQ(c.stars(id), 0);
    }
    EXPECT_FALSE(c.is_open(0));
    EXPECT_EQ(c.rank_of(0).en, "Newly elected");
    EXPECT_EQ(c.nation().trust, 52);
    EXPECT_EQ(c.nation().control, 64);
    EXPECT_EQ(c.points(), 0);
    EXPECT_EQ(c.done_count(), 0);
}

TEST(Campaign, TheBriefingChoiceMovesTheNationalMeters) {
    // Each row gives choice, trust and control, against a base of 52 and 64. Dialogue adds 12 and
    // takes 3, restrict takes 8 and adds 8, protect adds 13 to control. An unknown word or a
    // number leaves the base as it is.
    const std::vector<std::tuple<Json, int, int>> cases = {{"dialogue", 64, 61}, {"restrict", 44, 72},
                                                           {"protect", 52, 77},  {"", 52, 64},
                                                           {"other", 52, 64},    {7, 52, 64}};
    for (const auto& [choice, trust, control] : cases) {
        Fixture f(nullptr, choice);
        EXPECT_EQ(f.camp->nation().trust, trust) << choice.dump();
        EXPECT_EQ(f.camp->nation().control, control) << choice.dump();
    }
}

TEST(Campaign, WinningStageOneWithLowFallout) {
    Fixture f(nullptr, "dialogue");
    Campaign& c = *f.camp;
    // The result lists sites, hold and calm in that order. Dialogue starts the meters at 64 and
    // 61, and this win moves them to 68 and 60.
    c.finish(1, {1, 1, 1});
    EXPECT_EQ(c.best(1), (StageResult{1, 1, 1}));
    EXPECT_EQ(c.points(), 350);
    EXPECT_EQ(c.stars(1), 3);
    EXPECT_EQ(c.st().done, std::vector<int>{1});
    EXPECT_EQ(c.next(), 2);
    EXPECT_EQ(c.nation().trust, 68);
    EXPECT_EQ(c.nation().control, 60);  // 59.5 rounds up
    EXPECT_EQ(f.changes, 1);
    // Stored through the save store with whole numbers.
    const Json st = f.save->getv("campaign");
    EXPECT_EQ(st["points"], 350);
    EXPECT_TRUE(st["points"].is_number_integer());
    // Stage ids are text here because JSON object keys are strings, while the done list keeps them
    // as numbers.
    EXPECT_EQ(st["best"]["1"], (Json{{"sites", 1}, {"hold", 1}, {"calm", 1}}));
    EXPECT_EQ(st["done"], Json::array({1}));
}

TEST(Campaign, LossesReplaysAndBestsFollowTheirRules) {
    Fixture f;
    Campaign& c = *f.camp;
    c.finish(2, {1, 0, 0});  // lost, one of two sites held
    EXPECT_EQ(c.points(), 20);
    EXPECT_EQ(c.best(2), (StageResult{1, 0, 0}));
    EXPECT_EQ(c.stars(2), 0);  // 1 site is below the 2 required
    EXPECT_FALSE(c.is_done(2));

    c.finish(2, {2, 1, 0});
    c.finish(2, {2, 1, 0});  // the same win again still pays
    EXPECT_EQ(c.points(), 20 + 2 * 300);
    EXPECT_EQ(c.stars(2), 2);
    // Two wins of the same stage leave a single entry in the done list.
    EXPECT_EQ(c.st().done, std::vector<int>{2});

    c.finish(2, {0, 0, 0});  // worse: no best field falls
    EXPECT_EQ(c.best(2), (StageResult{2, 1, 0}));
    // Bests are merged field by field: sites stays 2 and calm rises to 1, giving 2, 1, 1, a
    // combination no single run reached. The third star comes from that merged record.
    c.finish(2, {1, 1, 1});  // better calm only
    EXPECT_EQ(c.best(2), (StageResult{2, 1, 1}));
    EXPECT_EQ(c.stars(2), 3);

    c.finish(1, {});  // an empty result: a best of zeros and no points
    EXPECT_TRUE(c.has_best(1));
    EXPECT_EQ(c.best(1), StageResult{});
    // 20 from the lost run, 600 from the two equal wins and 350 from the run with better calm. The
    // two all-zero results add nothing.
    EXPECT_EQ(c.points(), 20 + 600 + 350);
    c.finish(1, {1, 1, 0});
    EXPECT_EQ(c.next(), 2);  // both done
    // Stage 1 was won without calm and has two stars; stage 2 keeps its three.
    EXPECT_EQ(c.total_stars(), 3 + 2);
}

TEST(Campaign, RanksByPoints) {
    // Thresholds are inclusive: 399 is still rank 0 and 400 is rank 1, just as 6999 is rank 4 and
    // 7000 rank 5. Negative points give the lowest rank, and points far beyond the last threshold
    // stay at 5.
    for (const auto& [points, rank] : std::vector<std::pair<int, int>>{
             {0, 0}, {-5, 0}, {399, 0}, {400, 1}, {1200, 2}, {4499, 3}, {6999, 4}, {7000, 5}, {1000000, 5}})
        EXPECT_EQ(Campaign::rank_index(points), rank) << points;
    EXPECT_EQ(Campaign::rank_of(7000).fa, "ماندگار");
}

// The stages' force records, worked out from the stage table (difficulty tier, minutes).
TEST(Campaign, ForceAllocations) {
    Fixture f;
    struct Row {
        int id, time, sites, squads, officers, fire, teargas, smoke, water_cannon, drone;
        double hard;
    };
    // Values follow the order of the fields above, with hard last. Officers come to six a squad in
    // these rows, and hard fits 1 + 0.08 * (id - 1): stage 14 gives 1 + 0.08 * 13 = 2.04.
    for (const Row& r : {Row{1, 4, 1, 2, 12, 3, 2, 2, 0, 0, 1.0}, Row{2, 5, 2, 3, 18, 3, 2, 2, 0, 1, 1.08},
                         Row{14, 10, 3, 3, 18, 2, 1, 1, 1, 1, 2.04}}) {
        SCOPED_TRACE(r.id);
        const ForceAlloc a = f.camp->loadout(r.id);
        EXPECT_EQ(a.time, r.time);
        EXPECT_EQ(a.sites, r.sites);
        EXPECT_EQ(a.squads, r.squads);
        EXPECT_EQ(a.officers, r.officers);
        EXPECT_EQ(a.fire, r.fire);
        EXPECT_EQ(a.teargas, r.teargas);
        EXPECT_EQ(a.smoke, r.smoke);
        EXPECT_EQ(a.water_cannon, r.water_cannon);
        EXPECT_EQ(a.drone, r.drone);
        // The factor is a computed fraction, so the comparison allows a few units of rounding in
        // the last place.
        EXPECT_DOUBLE_EQ(a.hard, r.hard);
        EXPECT_FALSE(a.bang);
    }
    const ForceAlloc a1 = f.camp->loadout(1);
    EXPECT_FALSE(a1.site_names);
    EXPECT_FALSE(a1.spawns);
    EXPECT_TRUE(a1.to_json()["siteNames"].is_null());

    const ForceAlloc a2 = f.camp->loadout(2);
    ASSERT_TRUE(a2.site_names);
    // Three names for a stage whose sites count is 2, so the length of this list must not be taken
    // for the number of sites.
    EXPECT_EQ(*a2.site_names, (std::vector<std::string>{"ساختمان گمرک", "پایانهٔ مسافری", "محوطهٔ کانتینرها"}));
    ASSERT_TRUE(a2.spawns);
    // Asserted before the third spawn is read, since indexing a shorter vector would be undefined.
    ASSERT_EQ(a2.spawns->size(), 4u);
    EXPECT_EQ((*a2.spawns)[2], V2(-46, 48));
    // An id past the last stage is treated as stage 14, the same clamping that stage() shows
    // below.
    EXPECT_EQ(f.camp->loadout(99).hard, f.camp->loadout(14).hard);
}

TEST(Campaign, StagesAreClampedAndWearTheirLooks) {
    Fixture f;
    const Campaign& c = *f.camp;
    EXPECT_EQ(c.stage(0).id, 1);
    EXPECT_EQ(c.stage(-7).id, 1);
    EXPECT_EQ(c.stage(20).id, 14);
    EXPECT_EQ(&c.stage(20), &c.stage(14));  // the stored record, not a copy
    const Stage& s1 = c.stage(1);
    EXPECT_EQ(s1.look.time, "night");
    EXPECT_EQ(s1.look.weather, "rain");
    EXPECT_EQ(s1.look.rain, "after");
    EXPECT_EQ(s1.thumb, "assets/gen/meta/stage/stage01_header.webp");
    EXPECT_EQ(c.stage(2).look.district, "harbour");
    EXPECT_EQ(c.stage(2).thumb, "assets/gen/meta/stage/stage_05_sunset_harbor.webp");
    EXPECT_EQ(c.stage(13).look.district, "emergency");
    EXPECT_EQ(c.stage(3).city.en, "Aurenna");
    EXPECT_FALSE(c.stage(3).sites);
    EXPECT_EQ(c.stage(1).to_json()["look"]["rain"], "after");
}

TEST(Campaign, StoredProgressIsCheckedValueByValue) {
    struct Case {
        Json stored;
        std::vector<int> done;
        int points, current;
        size_t bests;
    };
    // Bad values are dropped one at a time and the good ones beside them kept. In the second row
    // the done list loses the text, 99, the repeated 1, -1 and null, while 2.0 is accepted as 2. A
    // current stage of 40 goes back to 1 and is not clamped to 14. The best table keeps "1" and
    // drops the other three keys, and an array in place of the object gives fresh progress.
    const std::vector<Case> cases = {
        {Json{{"done", 5}, {"best", Json::array()}, {"points", "lots"}, {"current", "3"}}, {}, 0, 1, 0},
        {Json{{"done", {1, "x", 99, 2.0, 1, -1, nullptr}}, {"points", 350.0}, {"current", 2.0}},
         {1, 2},
         350,
         2,
         0},
        {Json{{"points", -5}, {"current", 40}}, {}, 0, 1, 0},
        {Json{{"points", 1e30}}, {}, 0, 1, 0},  // out of range: the fresh value
        {Json{{"best",
               {{"1", {{"sites", "x"}, {"hold", 7}, {"calm", 0.9}}},
                {"abc", Json::object()},
                {"99", Json::object()},
                {"2", 5}}}},
         {},
         0,
         1,
         1},
        {Json::array({1, 2}), {}, 0, 1, 0},
    };
    for (const Case& k : cases) {
        Fixture f(k.stored);
        const Campaign& c = *f.camp;
        EXPECT_EQ(c.st().done, k.done) << k.stored.dump();
        EXPECT_EQ(c.points(), k.points) << k.stored.dump();
        EXPECT_EQ(c.current(), k.current) << k.stored.dump();
        EXPECT_EQ(c.st().best.size(), k.bests) << k.stored.dump();
    }
    // Reuses the row with the best table by its index, so a row inserted before it would shift
    // this check to other data.
    Fixture f(cases[4].stored);
    EXPECT_EQ(f.camp->best(1), (StageResult{0, 1, 0}));  // "x" is 0, 7 clamps to 1, 0.9 truncates
    EXPECT_EQ(f.camp->stars(1), 1);

    // Keys other than the four are carried along.
    Fixture g(Json{{"points", 10}, {"note", "keep"}});
    // Finishing a stage writes the progress back, which is when an unknown key could get lost. The
    // lost run with one site adds 20 to the stored 10.
    g.camp->finish(1, {1, 0, 0});
    EXPECT_EQ(g.save->getv("campaign")["note"], "keep");
    EXPECT_EQ(g.camp->points(), 30);
}

TEST(Campaign, CurrentResetAndScenes) {
    Fixture f;
    Campaign& c = *f.camp;
    c.set_current(2);
    EXPECT_EQ(c.current(), 2);
    EXPECT_EQ(f.save->getv("campaign")["current"], 2);
    EXPECT_FALSE(c.start_stage(1));  // no game scene registered: only the current stage changes
    EXPECT_EQ(c.current(), 1);
    c.finish(1, {1, 1, 1});
    c.reset();
    EXPECT_EQ(c.points(), 0);
    EXPECT_TRUE(c.st().done.empty());
    // One signal each for set_current, start_stage, finish and reset. The refused start_stage
    // counts too, because it had already changed the current stage.
    EXPECT_EQ(f.changes, 4);

    // Registration belongs to the class and not to this tree, so the refusal above has to be
    // checked before this line makes the scene known.
    engine::SceneTree::register_scene("game", [] { return std::make_unique<engine::Node>("GameRoot"); });
    // Paused on purpose: restarting from a paused game has to set the tree running again.
    f.tree.set_paused(true);
    std::vector<std::string> made;
    // Records the mode and target of each call, so the check below proves that one splash was
    // made, in deploy mode and leading to the game scene.
    c.set_splash_factory([&](const std::string& mode, const std::string& target) {
        made.push_back(mode + ">" + target);
        return std::make_unique<engine::Node>("Splash");
    });
    c.restart_stage();
    EXPECT_FALSE(f.tree.is_paused());
    EXPECT_EQ(made, std::vector<std::string>{"deploy>scenes/game"});
    EXPECT_NE(f.tree.root()->find_child("Splash", false), nullptr);
}

TEST(Services, InstallCreatesNamedServicesThatReadTheirKeys) {
    engine::SceneTree tree;
    Services s = Services::install(tree, std::string{});
    EXPECT_EQ(tree.root()->find_child("Save", false), s.save);
    EXPECT_NE(tree.root()->find_child("I18n", false), nullptr);
    EXPECT_NE(tree.root()->find_child("Campaign", false), nullptr);
    // The store began without this key, so finding it true shows that installing the services
    // writes settings as well as reading them.
    EXPECT_EQ(s.save->getv("q_auto_v2"), true);
    EXPECT_EQ(s.campaign->current(), 1);
    // The six services in their order of creation, each under its own name.
    std::vector<std::string> names;
    // Children are read in the order they were added, so the list below fixes the order of
    // creation along with the names.
    for (size_t i = 0; i < tree.root()->child_count(); ++i) names.push_back(tree.root()->child(i)->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Save", "Device", "I18n", "Campaign", "Loadout", "Sfx"}));
    EXPECT_EQ(s.save->getv("officer_v2"), true);  // the look service loaded and stored its look
    EXPECT_TRUE(s.save->getv("loadout").is_object());
    EXPECT_EQ(s.sfx->volume(), 0.8);
    // The tree is a local variable, so the shared pointer to the main tree is cleared before it
    // goes out of scope.
    set_main_tree(nullptr);
}
