/*
 * Pins down the core value helpers: random numbers, ground angles and boxes, polygons, config
 * text, user files, JSON and command-line arguments. The tests are independent and mostly compare
 * results with values worked out by hand. A theme in the parsers is that bad input is reported or
 * replaced by a fallback, never fatal. Only the user files test touches the disk, writing below
 * the user data folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/args.h"
#include "engine/core/config_file.h"
#include "engine/core/geometry2d.h"
#include "engine/core/ground.h"
#include "engine/core/json.h"
#include "engine/core/park_miller.h"
#include "engine/core/rng.h"
#include "engine/core/user_files.h"

using namespace zk;
using namespace zk::engine;

// Each state is the previous one times 16807 modulo 2147483647: 7 * 16807 = 117649, and the third
// value is the first that needs the modulo. Changing these numbers would change every sequence
// drawn from a given seed.
TEST(ParkMiller, SeedSevenGivesPinnedStates) {
    ParkMiller pm(7);
    EXPECT_EQ(pm.next_state(), 117649u);
    EXPECT_EQ(pm.next_state(), 1977326743u);
    EXPECT_EQ(pm.next_state(), 621132276u);
    ParkMiller v(7);
    // Taking 1 from the state before dividing makes the lowest state, 1, give exactly 0 and keeps
    // the highest just below 1.
    EXPECT_DOUBLE_EQ(v.next(), (117649.0 - 1.0) / 2147483646.0);
}

TEST(Rng, RepeatsForASeedAndStaysInRange) {
    Rng a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.randf();
        EXPECT_EQ(x, b.randf());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        const int k = a.randi_range(-2, 2);
        // The result is not needed, but b must draw as often as a or the two would fall out of
        // step and the next randf comparison would fail.
        b.randi_range(-2, 2);
        EXPECT_GE(k, -2);
        EXPECT_LE(k, 2);
        seen.insert(k);
    }
    // All of -2 to 2 turned up, so both ends of the range are included.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Ground, AnglesTurningAndUnset) {
    // Half a turn comes back as -PI here, not as PI.
    EXPECT_NEAR(wrap_angle(3 * PI), -PI, 1e-12);
    EXPECT_NEAR(wrap_angle(-PI / 2 - TAU), -PI / 2, 1e-12);
    // The short way across the seam at PI: 0.1 up to it and 0.1 beyond, not almost a full turn
    // back.
    EXPECT_NEAR(angle_diff(PI - 0.1, -PI + 0.1), 0.2, 1e-12);
    // Rate 6 at 30 ticks per second closes 20 % of the remaining angle.
    EXPECT_NEAR(turn_toward(0.0, 1.0, 6.0, 1.0 / 30.0), 0.2, 1e-12);
    // 100 / 30 is more than the whole angle, so the step is capped and lands on the target without
    // overshooting.
    EXPECT_NEAR(turn_toward(0.0, 1.0, 100.0, 1.0 / 30.0), 1.0, 1e-12);
    EXPECT_TRUE(is_unset(unset_v2()));
    EXPECT_FALSE(is_unset(V2(1, 2)));
    const V2 u = safe_unit(V2(0, 0), V2(1, 0));
    EXPECT_EQ(u, V2(1, 0));
    // A vector holding NaN has no direction, so the default fallback (0, 1) is returned. The zero
    // vector above gets the fallback passed in.
    EXPECT_EQ(safe_unit(V2(NAN, 1)), V2(0, 1));
    // Yaw is measured from the second axis towards x, so a quarter turn faces +x; yaw_to has to
    // agree with this.
    EXPECT_NEAR(forward(PI / 2).x, 1.0, 1e-12);
    EXPECT_NEAR(yaw_to(V2(0, 0), V2(1, 0)), PI / 2, 1e-12);
}

TEST(Ground, OrientedBoxFrames) {
    const OBox b = OBox::from_yaw(V2(10, 5), 2.0, 1.0, PI / 2);
    // The box's own z axis is the forward of its yaw.
    const V2 ahead = b.to_world(V2(0, 1));
    EXPECT_NEAR(ahead.x, 11.0, 1e-12);
    EXPECT_NEAR(ahead.y, 5.0, 1e-12);
    const V2 back = b.to_local(ahead);
    EXPECT_NEAR(back.x, 0.0, 1e-12);
    EXPECT_NEAR(back.y, 1.0, 1e-12);
    // Half extent 1 along the yaw (world x), 2 across it (world z).
    EXPECT_TRUE(b.contains(V2(11, 5)));
    EXPECT_TRUE(b.contains(V2(10, 6.9)));
    // 1.5 from the centre along the yaw, beyond the half extent of 1. The margin of 0.6 in the
    // next check stretches that to 1.6 and lets the point in.
    EXPECT_FALSE(b.contains(V2(11.5, 5)));
    EXPECT_TRUE(b.contains(V2(11.5, 5), 0.6));
}

TEST(Geometry, TriangulateSegmentsAndClipping) {
    const std::vector<V2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};  // L shape, CCW
    const auto tri = triangulate_polygon(l);
    // Six corners make four triangles, so twelve indices.
    ASSERT_EQ(tri.size(), 12u);
    double area = 0;
    for (size_t i = 0; i < tri.size(); i += 3)
        area += std::abs(polygon_area({l[tri[i]], l[tri[i + 1]], l[tri[i + 2]]}));
    // The 2 by 1 foot plus the 1 by 1 upright. A triangle laid across the notch or over another
    // would spoil the sum.
    EXPECT_NEAR(area, 3.0, 1e-12);
    // The same outline reversed: clockwise input must triangulate as well.
    std::vector<V2> cw(l.rbegin(), l.rend());
    EXPECT_EQ(triangulate_polygon(cw).size(), 12u);
    EXPECT_TRUE(triangulate_polygon({{0, 0}, {1, 1}}).empty());

    EXPECT_EQ(closest_point_on_segment(V2(5, 3), V2(0, 0), V2(10, 0)), V2(5, 0));
    EXPECT_EQ(closest_point_on_segment(V2(-5, 3), V2(0, 0), V2(10, 0)), V2(0, 0));
    // A segment of no length has no direction to project on, so its one point is the answer.
    EXPECT_EQ(closest_point_on_segment(V2(1, 1), V2(2, 2), V2(2, 2)), V2(2, 2));
    EXPECT_TRUE(point_in_polygon(V2(0.5, 1.5), l));
    // Inside the bounding box but in the notch of the L.
    EXPECT_FALSE(point_in_polygon(V2(1.5, 1.5), l));

    // The squares overlap from (0, 0) to (1, 1), an area of 1.
    const auto clipped = clip_polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_NEAR(polygon_area(clipped), 1.0, 1e-12);
}

TEST(ConfigFile, SectionsTypesAndMalformedLines) {
    ConfigFile cfg;
    const auto bad = cfg.parse(
        "; comment\n"
        "[game]\n"
        "auto=\"10:teargas,5:bang\"\n"
        "count=3\n"
        "ratio=0.5\n"
        "on=true\n"
        "this line is broken\n"
        "[vk\n"
        "word=plain\n"
        "=3\n"
        "[user]\n"
        "tier=\"high\"\n");
    // Line numbers count from 1 and include the comment line, which is not itself an error.
    // Reported are the line with no equals sign, the unclosed header and the entry with an empty
    // key; parsing carries on after each.
    EXPECT_EQ(bad, (std::vector<int>{7, 8, 10}));
    EXPECT_EQ(cfg.get_string("game", "auto", ""), "10:teargas,5:bang");
    EXPECT_EQ(cfg.get_int("game", "count", 0), 3);
    EXPECT_DOUBLE_EQ(cfg.get_number("game", "ratio", 0), 0.5);
    EXPECT_TRUE(cfg.get_bool("game", "on", false));
    EXPECT_EQ(cfg.get_string("game", "word", ""), "plain");  // the broken header kept the section
    EXPECT_EQ(cfg.get_string("user", "tier", ""), "high");
    EXPECT_EQ(cfg.get_string("user", "missing", "dflt"), "dflt");
    EXPECT_EQ(cfg.get_int("game", "auto", -1), -1);  // wrong type gives the fallback

    // Text written out must parse without errors and keep values, types and section order.
    ConfigFile again;
    EXPECT_TRUE(again.parse(cfg.to_text()).empty());
    EXPECT_EQ(again.get_string("game", "auto", ""), "10:teargas,5:bang");
    EXPECT_DOUBLE_EQ(again.get_number("game", "ratio", 0), 0.5);
    EXPECT_EQ(again.sections(), cfg.sections());
}

TEST(UserFiles, DataFolderFollowsXdgAndAtomicWritesKeepTheOldFileOnFailure) {
    const std::string dir = user_data_dir();
    ASSERT_FALSE(dir.empty());
    // The run has to set XDG_DATA_HOME, since the expected path is built from it.
    EXPECT_EQ(dir, std::string(std::getenv("XDG_DATA_HOME")) + "/zarmouk");
    const std::string path = user_path("save.json");
    ASSERT_TRUE(write_file_atomic(path, "{\"a\":1}"));
    std::string text;
    ASSERT_TRUE(read_file(path, text));
    EXPECT_EQ(text, "{\"a\":1}");

    // Block the temporary file's name so the write fails before anything is replaced.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // The name must match the one write_file_atomic uses, or nothing is blocked. A folder with
    // something in it can be neither opened for writing nor removed as a plain file.
    std::filesystem::create_directories(tmp + "/x");
    std::string err;
    EXPECT_FALSE(write_file_atomic(path, "{\"a\":2}", &err));
    EXPECT_FALSE(err.empty());
    ASSERT_TRUE(read_file(path, text));
    EXPECT_EQ(text, "{\"a\":1}");
    // Missing parent folders are not created; the write just fails.
    EXPECT_FALSE(write_file_atomic(dir + "/no/such/folder/f", "x"));
    EXPECT_FALSE(read_file(dir + "/missing", text));
}

TEST(Json, KeepsKeyOrderAndReadsTypedValues) {
    auto j = parse_json(R"({"z":1,"a":2.9,"m":"s","b":true,"big":1e20})");
    ASSERT_TRUE(j);
    EXPECT_EQ(dump_json(*j), R"({"z":1,"a":2.9,"m":"s","b":true,"big":1e+20})");
    // Fractions are cut off, not rounded, and 1e20 is held at the largest int. A value of another
    // type gives the fallback, as with the string read as int and the number read as string.
    EXPECT_EQ(json_int(*j, "a", 0), 2);
    EXPECT_EQ(json_int(*j, "big", 0), 2147483647);
    EXPECT_EQ(json_int(*j, "m", 7), 7);
    EXPECT_EQ(json_str(*j, "z", "f"), "f");
    EXPECT_TRUE(json_bool(*j, "b", false));
    EXPECT_FALSE(parse_json("{\"a\":"));
    EXPECT_FALSE(parse_json(""));
}

TEST(Args, LastOccurrenceWinsAndMalformedCssIsAbsent) {
    Args a({"--save=/tmp/a.json", "--css=390x844", "--save=none", "--mobile", "--stage=2", "--stage=x"});
    ASSERT_TRUE(a.save_path());
    // "none" leaves a path that is present but empty, unlike an absent option, which gives no
    // value at all.
    EXPECT_EQ(*a.save_path(), "");
    EXPECT_TRUE(a.mobile());
    EXPECT_FALSE(a.intro());
    ASSERT_TRUE(a.css());
    EXPECT_EQ(*a.css(), std::make_pair(390, 844));
    // The last --stage is not a number, so there is no value; the earlier 2 is not used instead.
    EXPECT_FALSE(a.int_value("stage"));
    EXPECT_FALSE(Args(std::vector<std::string>{}).save_path());
    EXPECT_EQ(*Args({"--save=/x/s.json"}).save_path(), "/x/s.json");
    // Missing or zero width, missing or negative height, stray letters and an empty value: both
    // sides must be positive whole numbers.
    for (const char* bad : {"--css=390", "--css=x844", "--css=0x10", "--css=10x-4", "--css=ax b", "--css="})
        EXPECT_FALSE(Args({bad}).css()) << bad;
    EXPECT_FALSE(Args({"--css=390x844", "--css=bad"}).css());
}
