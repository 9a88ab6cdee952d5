/*
 * Checks how a text list of timed debug actions is turned into a sorted queue and played into a
 * running battle. The text comes in directly or from the auto key in the game section of a config
 * file, and both routes end in the same ordered list. During play, the caller steps the sim first
 * and then hands it to the script, which runs the entries whose time has come and drops them. Log
 * lines are captured to check the announcement and each action.
 */
#include "sim/auto_script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/user_files.h"
#include "tests/sim/police_crowd_fixture.h"

namespace zk {
namespace {

// An entry needs exactly one colon: "x" has none and "3:1:2" has two, so both go, and the rest are
// ordered by time.
TEST(AutoScript, ParsesSortsAndDropsMalformedEntries) {
    const auto list = AutoScript::parse("10:teargas, 5:bang,x,3:1:2");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[0].at, 5.0);
    EXPECT_EQ(list[0].action, "bang");
    EXPECT_DOUBLE_EQ(list[1].at, 10.0);
    EXPECT_EQ(list[1].action, "teargas");
}

TEST(AutoScript, EntryEdgeCases) {
    struct Case {
        const char* text;
        size_t n;
        double first_at;
        const char* first_action;
    };
    // NaN compares false with every number, which would break the ordering std::sort relies on.
    // 1e999 overflows a double, so it becomes 0 too and does not sink to the end.
    const Case cases[] = {
        {"", 0, 0, ""},
        {" , ,, ", 0, 0, ""},
        {"12.5:teargas", 1, 12.5, "teargas"},
        {"  7 : smoke  ", 1, 7.0, "smoke"},
        {"soon:fire", 1, 0.0, "fire"},          // no number counts as 0
        {"nan:fire,1:bang", 2, 0.0, "fire"},   // not finite counts as 0, so the sort stays sound
        {"1e999:fire", 1, 0.0, "fire"},
        {"-3:curfew", 1, -3.0, "curfew"},
        {"4:b,4:a", 2, 4.0, "b"},              // equal times keep list order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto list = AutoScript::parse(c.text);
        ASSERT_EQ(list.size(), c.n);
        if (c.n) {
            EXPECT_DOUBLE_EQ(list[0].at, c.first_at);
            EXPECT_EQ(list[0].action, c.first_action);
        }
    }
}

TEST(AutoScript, ReadsDebugConfigAndDescribesTheList) {
    const std::string path = engine::user_path("debug.cfg");
    ASSERT_TRUE(engine::write_file_atomic(path, "[game]\nauto=\"10:teargas,5:bang,x,3:1:2\"\n"));
    AutoScript script;
    ASSERT_TRUE(script.load_file(path));
    EXPECT_EQ(script.describe(), "[5:bang, 10:teargas]");
    EXPECT_FALSE(script.empty());

    // A bare value (no quotes) is read as text as well.
    ASSERT_TRUE(engine::write_file_atomic(path, "[game]\nauto=20:fire\n"));
    // Loading replaces the earlier list: one action remains, not three.
    ASSERT_TRUE(script.load_file(path));
    ASSERT_EQ(script.actions().size(), 1u);
    EXPECT_EQ(script.actions()[0].action, "fire");

    // A failed load also empties the list, so 20:fire does not linger.
    EXPECT_FALSE(script.load_file(engine::user_path("no-such.cfg")));
    EXPECT_TRUE(script.empty());
}

// The scripted list runs each action once its time has come, with squad 1 selected alone.
TEST(AutoScript, RunsDueActionsWithSquadOneSelected) {
    pctest::Battle b(21);
    GameSim& s = b.sim;
    std::vector<std::string> lines;
    engine::LogSink old = engine::set_log_sink([&](std::string_view l) { lines.emplace_back(l); });
    AutoScript script;
    script.set_text("10:teargas, 5:bang,x,3:1:2");
    script.announce();
    Squad* one = s.squad_by_id(1);
    Squad* two = s.squad_by_id(2);
    // Squad two is selected first, so the script's switch to squad one can be seen.
    s.select({two});
    double bang_at = -1, gas_at = -1;
    while (s.now < 11.0) {
        s.step(GC::DT);
        // The counters are read after the step and before the script runs, so a drop comes from
        // the script and not from the tick.
        const int bangs = one->c_bang, gas = one->c_gas;
        script.run_due(s);
        if (one->c_bang < bangs) bang_at = s.now;
        if (one->c_gas < gas) gas_at = s.now;
        if (bang_at > 0 && bang_at == s.now) {
            ASSERT_EQ(s.selected.size(), 1u);
            EXPECT_EQ(s.selected[0], one);
        }
    }
    // The sink writes into a local vector, so it must be taken out before that vector goes away.
    engine::set_log_sink(old);
    EXPECT_NEAR(bang_at, 5.0, GC::DT);
    EXPECT_NEAR(gas_at, 10.0, GC::DT);
    EXPECT_EQ(two->c_bang, 3);
    EXPECT_TRUE(script.empty());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "GAMEDEBUG auto [5:bang, 10:teargas]");
    EXPECT_EQ(lines[1].rfind("GAMEDEBUG bang at 5.", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("GAMEDEBUG teargas at 10.", 0), 0u) << lines[2];
}

}  // namespace
}  // namespace zk
