/*
 * Cross-checks the static campaign tables against one another: stage order and ids, the route, the
 * looks and the briefing scenes. Keys held in one table, such as a speaker, a meter or a site
 * name, are looked up in the table that defines them, so a mistyped or renamed key fails here. The
 * tables are read in place and nothing is changed, so the tests share no state and can run in any
 * order.
 */
#include "meta/data/meta_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "meta/data/lang_en.h"

using namespace zk;

namespace {
// Counts every byte except UTF-8 continuation bytes (10xxxxxx). A Persian letter takes two bytes
// but counts once, so the fa and en length limits below measure the same thing.
size_t chars(std::string_view s) {  // code points
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
}  // namespace

TEST(MetaData, PickIsAPermutationAndEveryLookIsWornOnce) {
    std::set<int> picked(MetaData::PICK.begin(), MetaData::PICK.end());
    // Fourteen distinct values with minimum 1 and maximum 14 must be exactly 1 to 14; one
    // duplicate in PICK would leave the set at 13.
    EXPECT_EQ(picked.size(), 14u);
    EXPECT_EQ(*picked.begin(), 1);
    EXPECT_EQ(*picked.rbegin(), 14);
    for (size_t i = 0; i < MetaData::STAGES.size(); ++i)
        EXPECT_EQ(MetaData::STAGES[i].id, static_cast<int>(i) + 1);
    EXPECT_EQ(MetaData::LOOKS()[4].district, "harbour");
    EXPECT_EQ(MetaData::LOOKS()[4].file, "stage_05_sunset_harbor");
    for (const StageDef& s : MetaData::STAGES) {
        EXPECT_GE(s.diff, 1);
        EXPECT_LE(s.diff, 5);
        EXPECT_FALSE(s.brief.fa.empty());
        EXPECT_FALSE(s.brief.en.empty());
    }
}

TEST(MetaData, RouteJoinsStagesAndStageTwelveHasThreeLines) {
    int twelve = 0;
    for (const auto& [a, b] : MetaData::ROUTE) {
        EXPECT_TRUE(a >= 1 && a <= 14 && b >= 1 && b <= 14) << a << "-" << b;
        // A pair may name stage 12 at either end, so both are tested.
        if (a == 12 || b == 12) ++twelve;
    }
    EXPECT_EQ(twelve, 3);
}

TEST(MetaData, SiteNamesOfTheLooksTranslate) {
    for (const StageLook& l : MetaData::LOOKS())
        for (const std::string& n : l.site_names) EXPECT_TRUE(LangEN::EN().contains(n)) << n;
}

TEST(MetaData, BriefingTablesHoldTogether) {
    const auto& scenes = MetaData::IN_SCENES;
    int with_choices = 0, finals = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const IntroScene& s = scenes[i];
        SCOPED_TRACE("scene " + std::to_string(i + 1));
        if (!s.choices.empty()) {
            ++with_choices;
            EXPECT_EQ(s.choices.size(), 3u);
            EXPECT_NE(i + 1, scenes.size());
        }
        if (s.final) {
            ++finals;
            EXPECT_EQ(i + 1, scenes.size());
        }
        EXPECT_TRUE(std::any_of(s.chars.begin(), s.chars.end(),
                                [&](const SceneFigure& f) { return f.id == s.speaker; }));
        EXPECT_NE(MetaData::intro_char(s.speaker), nullptr);
        for (const SceneFigure& f : s.chars) EXPECT_NE(MetaData::intro_char(f.id), nullptr) << f.id;
        EXPECT_GE(chars(s.text.fa), 49u);
        EXPECT_LE(chars(s.text.fa), 147u);
        EXPECT_GE(chars(s.text.en), 52u);
        EXPECT_LE(chars(s.text.en), 173u);
        // Counted in bytes, unlike the texts above: four Persian digits and a colon would give 9.
        EXPECT_EQ(s.time.size(), 5u);
        for (const IntroChoice& c : s.choices) {
            // Compares addresses, so the lookup must return the table's own entry. Two choices
            // sharing an id would also fail, since the lookup can return only one of them.
            EXPECT_EQ(MetaData::choice(c.id), &c);
            EXPECT_NE(MetaData::intro_char(c.react.who), nullptr);
            for (const MeterDelta& d : c.delta) EXPECT_NE(MetaData::meter(d.k), nullptr) << d.k;
            for (std::string_view t : {c.react.text.fa, c.react.text.en}) {
                EXPECT_GE(chars(t), 132u) << c.id;
                EXPECT_LE(chars(t), 164u) << c.id;
            }
        }
    }
    EXPECT_EQ(with_choices, 1);
    EXPECT_EQ(finals, 1);
    EXPECT_EQ(MetaData::choice(""), nullptr);
    EXPECT_EQ(MetaData::choice("none"), nullptr);
    EXPECT_EQ(MetaData::meter("trust")->start, 52);
    EXPECT_EQ(MetaData::meter("control")->start, 64);
    EXPECT_EQ(MetaData::ui_text("hintTap")->en, "Tap to continue");
    EXPECT_EQ(MetaData::ui_text("missing"), nullptr);
}
