/*
 * Checks the armory's data tables against the loadout they edit. The first test walks each control
 * of each tab, splits its dotted path into group and key, and looks both up in the default look,
 * along with the swatch, base colour or option values the control refers to. The second pins the
 * lookups by id for tabs and lighting presets, and what an unknown id gives.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "meta/data/meta_data.h"
#include "services/loadout.h"

using namespace zk;

namespace {
// For "officer.visor" this gives "officer" and key_of gives "visor". Without a dot both return the
// whole text, because npos + 1 wraps to 0.
std::string group_of(std::string_view p) { return std::string(p.substr(0, p.find('.'))); }
std::string key_of(std::string_view p) { return std::string(p.substr(p.find('.') + 1)); }
}  // namespace

// Every control names a key of the default look, and what it refers to exists.
TEST(ArmoryTables, ControlsReferToLookKeysSwatchesAndColourCards) {
    const auto& defaults = Loadout::DEFAULTS();
    std::set<std::string> understood_finish;
    for (const auto& f : Loadout::FINISHES) understood_finish.insert(std::string(f.id));
    // The exact values each segmented control must offer. The sets are compared for equality, so
    // an extra option fails just as a missing one does.
    const std::map<std::string, std::set<std::string>> readers = {
        {"officer.armorStyle", {"full", "vest"}},
        {"officer.visor", {"down", "up"}},
        {"shield.shape", {"rect", "round"}},
        {"shield.material", {"solid", "clear", "smoke"}},
        {"truck.finish", understood_finish},
        {"drone.finish", understood_finish},
    };
    int controls = 0;
    for (const ArmTab& tab : MetaData::ARM_TABS) {
        // Collected in a pass of its own, because a pattern may name a base colour that stands in
        // a later group of the tab.
        std::set<std::string> cols;
        for (const ArmGroup& g : tab.groups)
            for (const ArmControl& c : g.c)
                if (c.t == "col") cols.insert(std::string(c.p));
        for (const ArmGroup& g : tab.groups) {
            for (const ArmControl& c : g.c) {
                ++controls;
                SCOPED_TRACE(std::string(c.p));
                EXPECT_EQ(group_of(c.p), tab.k);
                // Stops the test here, since the next line indexes the defaults with this group.
                ASSERT_TRUE(defaults.contains(group_of(c.p)));
                EXPECT_TRUE(defaults[group_of(c.p)].contains(key_of(c.p)));
                if (c.t == "col") {
                    EXPECT_NE(Loadout::swatch(c.sw), nullptr);
                    EXPECT_NE(MetaData::arm_stuff(c.sw), nullptr);
                } else if (c.t == "pat") {
                    EXPECT_TRUE(cols.count(std::string(c.base)));
                } else if (c.t == "seg") {
                    ASSERT_TRUE(readers.count(std::string(c.p)));
                    std::set<std::string> seen;
                    for (const ArmOption& o : c.o) seen.insert(std::string(o.v));
                    EXPECT_EQ(seen, readers.at(std::string(c.p)));
                } else if (c.t == "skin") {
                    EXPECT_TRUE(c.list == "GUN_SKINS" || c.list == "BATON_SKINS");
                    EXPECT_TRUE(c.w == "shotgun" || c.w == "baton");
                } else {
                    EXPECT_EQ(c.t, "tog");
                    EXPECT_FALSE(c.d.en.empty());
                }
            }
        }
    }
    // Adding or removing a control in the tables means changing this total.
    EXPECT_EQ(controls, 31);
    EXPECT_TRUE(MetaData::arm_tab("intel")->groups.empty());
    EXPECT_EQ(MetaData::arm_tab("nope"), nullptr);
}

TEST(ArmoryTables, LightingPresetsAndTheirOwnNames) {
    EXPECT_EQ(MetaData::ARM_ENVS[0].id, "std");
    // An unknown preset falls back to the first one, compared by address, while an unknown tab
    // gives null.
    EXPECT_EQ(&MetaData::arm_env("nope"), &MetaData::ARM_ENVS[0]);
    const ArmEnv& night = MetaData::arm_env("night");
    EXPECT_EQ(night.key, 0x9fb8ffu);
    EXPECT_FLOAT_EQ(night.rim_e, 2.2f);
    // The preset is "Ceremony" while the look theme of the same id is "Parade".
    EXPECT_EQ(MetaData::arm_env("parade").n.en, "Ceremony");
    for (const auto& t : Loadout::THEMES()) {
        if (t.id == "parade") {
            EXPECT_EQ(t.n.en, "Parade");
        }
    }
    // Persian texts carry their zero-width non-joiners.
    EXPECT_NE(std::string(MetaData::arm_tab("weapons")->n.fa).find("\u200c"), std::string::npos);
}
