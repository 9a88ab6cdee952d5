/*
 * Checks how the player's look is loaded, repaired, changed and drawn at random, with Loadout and
 * Save as nodes of one scene tree. Stored data is put into Save before init, which fills gaps from
 * the defaults, applies the one-time migrations and writes the result back. Later changes go
 * through dotted paths, themes or a random draw, and each is stored and signalled, while
 * random_loadout only returns a look. The lookup tables are tested through static calls that need
 * no tree.
 */
#include "services/loadout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "services/save.h"

using namespace zk;
using engine::Json;

namespace {

// A tree with an in-memory save store holding the given keys, and the service initialised.
struct Fixture {
    engine::SceneTree tree;
    Save* save = tree.root()->emplace_child<Save>(std::string{});
    Loadout* lo = tree.root()->emplace_child<Loadout>();
    int changes = 0;
    // The stored keys must be in place before init reads them. The signal is connected after it,
    // so changes counts only what a test does itself.
    explicit Fixture(const Json& stored = Json::object()) {
        for (const auto& [k, v] : stored.items()) save->setv(k, v);
        lo->init();
        lo->changed.connect([this] { ++changes; });
    }
};

}  // namespace

TEST(Loadout, AStoredLookIsCompletedFromTheDefaultsAndWrittenBackWhole) {
    Fixture f(Json{{"loadout",
                    {{"officer", {{"uniform", "#3a4048"}, {"badge", "gold"}}},
                     {"shield", "round"},
                     {"cape", {{"color", "#ff0000"}}}}}});
    Json want = Loadout::DEFAULTS();
    want["officer"]["uniform"] = "#3a4048";
    want["officer"]["badge"] = "gold";  // a key of its own is kept
    EXPECT_EQ(f.lo->data(), want);      // a group that is no dictionary, or no group of the look, is not
    EXPECT_EQ(f.save->getv("loadout"), want);
    EXPECT_EQ(f.save->getv("shield_v2"), true);
    EXPECT_EQ(f.save->getv("officer_v2"), true);

    // A stored value that is no dictionary at all is replaced by the complete defaults.
    for (const Json& junk : {Json("loud"), Json::array({1, 2}), Json(nullptr)}) {
        Fixture g(Json{{"loadout", junk}});
        EXPECT_EQ(g.lo->data(), Loadout::DEFAULTS()) << junk.dump();
    }
}

TEST(Loadout, OneTimeMigrations) {
    struct Case {
        Json stored;
        const char* path;
        const char* want;
    };
    // Each group has its own flag: without shield_v2 the clear shield turns solid, and with it the
    // same data stays clear. officer_v2 guards the three colours in the same way.
    const Json old_look = {
        {"shield", {{"material", "clear"}}},
        {"officer", {{"uniform", "#1b1f24"}, {"armor", "#111417"}, {"helmet", "#0e1114"}}}};
    // The same colour as the old uniform, but in capitals. The migration compares the exact text,
    // so this one is left as the player's choice.
    const Json capitals = {{"officer", {{"uniform", "#1B1F24"}}}};
    const std::vector<Case> cases = {
        {{{"loadout", old_look}}, "shield.material", "solid"},
        {{{"loadout", old_look}, {"shield_v2", true}}, "shield.material", "clear"},
        {{{"loadout", old_look}}, "officer.uniform", "#1f2a40"},
        {{{"loadout", old_look}}, "officer.armor", "#17191c"},
        {{{"loadout", old_look}}, "officer.helmet", "#141619"},
        {{{"loadout", old_look}, {"officer_v2", true}}, "officer.uniform", "#1b1f24"},
        {{{"loadout", capitals}}, "officer.uniform", "#1B1F24"},
    };
    for (const Case& c : cases) {
        Fixture f(c.stored);
        EXPECT_EQ(f.lo->get_path_value(c.path), c.want) << c.stored.dump() << " " << c.path;
    }
    // Run once: a later clear shield stays clear.
    Fixture f;
    // The fixture's init has already set the flags, so the second init must leave this value
    // alone.
    f.lo->set_path_value("shield.material", "clear");
    f.lo->init();
    EXPECT_EQ(f.lo->get_path_value("shield.material"), "clear");
}

TEST(Loadout, PathsStoreEveryChangeAndSignalIt) {
    Fixture f;
    EXPECT_EQ(f.lo->get_path_value("truck.finish"), "satin");
    EXPECT_TRUE(f.lo->get_path_value("truck.wheels").is_null());
    EXPECT_TRUE(f.lo->get_path_value("boat.body").is_null());
    // A group name without a key is not a path, so it reads as null although the group exists.
    EXPECT_TRUE(f.lo->get_path_value("truck").is_null());
    f.lo->set_path_value("drone.body", "#123456");
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(f.save->getv("loadout")["drone"]["body"], "#123456");
    f.lo->set_path_value("nodot", "x");  // not a path: nothing
    EXPECT_EQ(f.changes, 1);

    f.lo->set_path_value("shield.color", "#abcdef");
    // A theme is laid over the defaults and not over the current look, so the colour set one line
    // earlier is lost.
    f.lo->apply_theme("urban");  // the theme has no shield: the default, not the player's own
    EXPECT_EQ(f.lo->get_path_value("shield.color"), "#1c1e21");
    EXPECT_EQ(f.lo->get_path_value("officer.pattern"), "urban");
    EXPECT_EQ(f.lo->get_path_value("truck.pattern"), "splinter");
    const int before = f.changes;
    // An unknown theme name changes nothing and sends no signal.
    f.lo->apply_theme("disco");
    EXPECT_EQ(f.changes, before);
    f.lo->apply_theme("parade");
    EXPECT_EQ(f.lo->get_path_value("officer.variety"), false);
    // Looks are not validated, yet writing into a malformed one works.
    f.lo->set_data(Json("junk"));
    f.lo->set_path_value("truck.body", "#000000");
    EXPECT_EQ(f.lo->get_path_value("truck.body"), "#000000");
    // Drawing a look must also cope with a current look whose officer is a number and whose other
    // groups are absent.
    f.lo->set_data(Json{{"officer", 5}});
    EXPECT_EQ(f.lo->random_loadout()["drone"]["pattern"], "solid");
    f.lo->reset();
    EXPECT_EQ(f.save->getv("loadout"), Loadout::DEFAULTS());
    int commits = 0;
    f.lo->committed.connect([&] { ++commits; });
    // Only announces through its own signal; it is kept apart from changed, which reports each
    // edit.
    f.lo->commit();
    EXPECT_EQ(commits, 1);
}

TEST(Loadout, RandomLooksFollowTheSchemes) {
    Fixture f;
    // Values that a draw should carry over from the current look. The drone pattern below is the
    // contrast: it is not carried over but comes back as solid.
    f.lo->set_path_value("officer.armorStyle", "vest");
    f.lo->set_path_value("officer.visor", "up");
    f.lo->set_path_value("officer.variety", false);
    f.lo->set_path_value("drone.pattern", "hex");
    const Json current = f.lo->data();
    // A fixed seed makes the counts below the same on each run.
    f.lo->rng().set_seed(7);
    int scheme2 = 0, shared_mask = 0;
    for (int i = 0; i < 400; ++i) {
        const Json look = f.lo->random_loadout();
        const Json& o = look["officer"];
        EXPECT_EQ(o["armorStyle"], "vest");
        EXPECT_EQ(o["visor"], "up");
        EXPECT_EQ(o["variety"], false);
        EXPECT_EQ(look["drone"]["pattern"], "solid");
        EXPECT_EQ(look["drone"]["ledL"], current["drone"]["ledL"]);
        if (o["pattern"] == "solid") {
            EXPECT_EQ(o["maskPattern"], "solid");
        }
        // Together with the check above: the mask is either solid or repeats the officer's
        // pattern, never a third one.
        if (o["maskPattern"] != "solid") {
            EXPECT_EQ(o["maskPattern"], o["pattern"]);
            ++shared_mask;
        }
        if (o["uniform"] == "#111315") {  // only scheme 2 wears this top
            ++scheme2;
            EXPECT_EQ(look["weapons"]["shotgun"], "blackout");
            EXPECT_EQ(look["weapons"]["baton"], "carbon");
        }
        const Json& s = look["shield"];
        EXPECT_TRUE(s["shape"] == "rect" || s["shape"] == "round");
        EXPECT_TRUE(s["material"] == "solid" || s["material"] == "smoke");
    }
    // Guards against the conditional checks passing because they were never reached. Spread
    // evenly, 400 draws over seven schemes would give about 57 each, so 20 leaves ample room.
    EXPECT_GT(scheme2, 20);
    EXPECT_GT(shared_mask, 20);
    EXPECT_EQ(f.lo->data(), current);  // drawing a look changes nothing
    f.lo->randomize_look();
    // Cannot fail by chance: the current drone pattern is hex, while a drawn look has solid.
    EXPECT_NE(f.lo->data(), current);
    EXPECT_EQ(f.save->getv("loadout"), f.lo->data());
}

TEST(Loadout, TableLookupsFallBack) {
    EXPECT_EQ(Loadout::finish_of("metal").m, 0.75);
    // Unknown ids yield a usable entry instead of an error: satin for finishes, factory for gun
    // and baton skins.
    EXPECT_EQ(Loadout::finish_of("velvet").id, "satin");
    EXPECT_EQ(Loadout::gun_skin("").id, "factory");
    EXPECT_FALSE(Loadout::gun_skin("factory").metal.has());
    EXPECT_EQ(Loadout::gun_skin("arctic").wood.pattern, "splinter");
    EXPECT_EQ(Loadout::baton_skin("hex").c.pattern, "hex");
    EXPECT_EQ(Loadout::baton_skin("wooden").id, "factory");
    // Returned as a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(Loadout::swatch("light"), nullptr);
    EXPECT_EQ(Loadout::swatch("light")->colors.size(), 6u);
    EXPECT_EQ(Loadout::THEMES().size(), 6u);
    EXPECT_EQ(Loadout::ARM_SCHEMES().size(), 7u);
}

TEST(Loadout, StoredValuesAreHeldToWhatTheirKeyMeans) {
    // Far longer than any real value. Behind a "#" it starts like a colour, so looking at the
    // first character alone would let it through.
    const std::string huge(100000, 'a');
    const struct {
        const char* path;
        Json stored;
        bool kept;
    } cases[] = {
        {"officer.uniform", "#" + huge, false},  // a colour is a colour
        {"officer.uniform", "red", false},
        {"officer.uniform", 7, false},
        {"officer.uniform", "#ABCDEF", true},  // capital digits are still a colour
        {"officer.pattern", huge, false},      // an id is a short word
        {"officer.pattern", "woodland", true},
        {"officer.variety", "yes", false},  // a flag is a flag
        {"truck.finish", "gloss", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string p(c.path);
        // Splits at the dot: "officer.uniform" gives the group "officer" and the key "uniform",
        // which rebuild the nested stored look and find the default.
        const std::string group = p.substr(0, p.find('.')), key = p.substr(p.find('.') + 1);
        Fixture f(Json{{"loadout", {{group, {{key, c.stored}}}}}});
        // A rejected value is replaced by the default of that key alone, and a kept one comes back
        // unchanged, capitals included.
        EXPECT_EQ(f.lo->get_path_value(p), c.kept ? c.stored : Loadout::DEFAULTS()[group][key]);
    }
}
