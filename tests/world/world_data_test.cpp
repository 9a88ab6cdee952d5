/*
 * Pins the world tables to literal values: district rectangles, stage looks, light presets and
 * sprite shapes, with the fallbacks taken when an id, a look or a JSON record is missing or
 * malformed. Lookups chain from a stage to its look, and from the look to a district and a light
 * preset, so one changed table row can fail several tests. The expected numbers are copies, not
 * derived from the tables, so an intended change to a row has to be repeated here.
 */
#include "world/world_data.h"

#include <gtest/gtest.h>

#include <set>

namespace zk {
namespace {

using engine::Json;

TEST(WorldData, MapRowReadsAsOriginThenFarCornerWithPixelsPerMetre) {
    struct Case {
        const char* id;
        double x, z, w, d;
        int px_w, px_h;
    };
    const Case cases[] = {
        {"base", -52, -64, 104, 140, 624, 840},
        {"emergency", -64, -48, 128, 136, 640, 680},
        {"harbour", -72, -50, 122, 152, 610, 760},
    };
    for (const Case& c : cases) {
        const DistrictDef& d = WorldData::district(c.id);
        const GroundRect r = d.map_rect();
        EXPECT_EQ(r.x, c.x) << c.id;
        EXPECT_EQ(r.z, c.z) << c.id;
        EXPECT_EQ(r.w, c.w) << c.id;
        EXPECT_EQ(r.d, c.d) << c.id;
        // The cast truncates, so a product that lands just under a whole number would come out one
        // pixel short. For base, 104 m at 6 pixels per metre is 624, and 140 m gives 840.
        EXPECT_EQ(static_cast<int>(r.w * d.map_ppm()), c.px_w) << c.id;
        EXPECT_EQ(static_cast<int>(r.d * d.map_ppm()), c.px_h) << c.id;
    }
    // The other rows run x0, x1, z0, z1.
    const GroundRect b = WorldData::district("base").bounds_rect();
    // The row behind this runs -44 to 44 and -56 to 68; the rectangle holds extents, so 44 - (-44)
    // = 88 and 68 - (-56) = 124.
    EXPECT_EQ(b.x, -44);
    EXPECT_EQ(b.z, -56);
    EXPECT_EQ(b.w, 88);
    EXPECT_EQ(b.d, 124);
    EXPECT_EQ(WorldData::district("nowhere").id, "base");
}

TEST(WorldData, StageRecordsWithoutALookFallBack) {
    // Stage 2 wears look 5: the harbour at sunset with four spawn points.
    StageRef two;
    two.id = 2;
    const StageLook l2 = WorldData::look_of(two);
    EXPECT_EQ(l2.file, "stage_05_sunset_harbor");
    EXPECT_EQ(WorldData::district_of(two), "harbour");
    EXPECT_EQ(WorldData::preset_of(l2), "sunset");
    EXPECT_EQ(l2.spawns.size(), 4u);
    // Fatal on purpose: the next check indexes the names.
    ASSERT_EQ(l2.site_names.size(), 3u);
    EXPECT_EQ(l2.site_names[1], WorldData::site_names("harbour")[1].fa);

    // Stage 1 gets its own wet night look, not its PICK entry.
    StageRef one;
    // No id is set, so the case relies on the one a new StageRef starts with.
    const StageLook l1 = WorldData::look_of(one);
    EXPECT_EQ(WorldData::district_of(one), "base");
    EXPECT_EQ(WorldData::preset_of(l1), "rain");
    EXPECT_EQ(l1.rain_kind(), "after");

    // Ids outside 1..14 clamp for the look (0 takes PICK[0], look 6) but keep their id.
    const StageRef zero = WorldData::fallback_stage(0);
    EXPECT_EQ(zero.id, 0);
    EXPECT_EQ(zero.look.file, "stage_06_sunset_railway");
    const StageRef big = WorldData::fallback_stage(99);
    EXPECT_EQ(big.id, 99);
    EXPECT_EQ(big.look.file, "stage_14_dawn_government_broadcast");

    // Stage 13 plays in the emergency district.
    EXPECT_EQ(WorldData::district_of(WorldData::fallback_stage(13)), "emergency");
}

TEST(WorldData, DistrictOfPrefersTheLookThenTheRecordThenBase) {
    StageRef s;
    s.id = 3;
    // A look with some content counts as the stage's own; an empty one would be replaced by the
    // table's, as the id 2 record below shows.
    s.look.time = "day";
    s.district = "harbour";
    EXPECT_EQ(WorldData::district_of(s), "harbour");
    s.look.district = "emergency";
    EXPECT_EQ(WorldData::district_of(s), "emergency");
    // An unknown district in the look goes straight to base; the record's valid harbour isn't
    // tried.
    s.look.district = "moon";
    EXPECT_EQ(WorldData::district_of(s), "base");

    // The same over JSON records.
    EXPECT_EQ(WorldData::district_of(Json{{"id", 4}, {"look", {{"time", "day"}}}, {"district", "harbour"}}),
              "harbour");
    EXPECT_EQ(WorldData::district_of(Json{{"id", 4}, {"look", {{"district", "x"}}}}), "base");
    // An empty look object counts as no look, so stage 2 gets the harbour from the table.
    EXPECT_EQ(WorldData::district_of(Json{{"id", 2}, {"look", Json::object()}}), "harbour");
    EXPECT_EQ(WorldData::district_of(Json::object()), "base");
}

// Rain decides before the hour, so a wet night is not "night"; a time outside the known ones, or
// none, ends at "game".
TEST(WorldData, PresetOfLooks) {
    struct Case {
        Json look;
        const char* preset;
    };
    const Case cases[] = {
        {{{"time", "night"}, {"weather", "rain"}}, "rain"},
        {{{"time", "day"}}, "game"},
        {{{"time", "sunset"}}, "sunset"},
        {{{"time", "dawn"}}, "dawn"},
        {{{"time", "night"}}, "night"},
        {{{"time", "noon"}}, "game"},
        {Json::object(), "game"},
    };
    for (const Case& c : cases) EXPECT_EQ(WorldData::preset_of(c.look), c.preset) << c.look.dump();
}

TEST(WorldData, LooksTableIsCompleteAndRoundTrips) {
    // Fourteen distinct numbers with 1 as the smallest and 14 as the largest can be nothing but 1
    // to 14, so these three checks show that every look is worn by some stage.
    std::set<int> worn(WorldData::PICK.begin(), WorldData::PICK.end());
    EXPECT_EQ(worn.size(), 14u);
    EXPECT_EQ(*worn.begin(), 1);
    EXPECT_EQ(*worn.rbegin(), 14);
    for (int n = 1; n <= 14; ++n) {
        const StageLook& l = WorldData::look(n);
        EXPECT_FALSE(l.file.empty());
        EXPECT_FALSE(l.place_fa.empty());
        EXPECT_EQ(StageLook::from_json(l.to_json()), l) << n;
    }
    EXPECT_TRUE(WorldData::look(11).snow);
    const Json keyed = WorldData::looks_json();
    ASSERT_EQ(keyed.size(), 14u);
    EXPECT_EQ(keyed.begin().key(), "1");
    EXPECT_EQ(keyed["5"]["district"], "harbour");
    EXPECT_EQ(keyed["11"]["spawns"][2], Json::array({52.0, 12.0}));
    EXPECT_EQ(WorldData::look(9).rain, "thunder");
    // A dry look has no weather key in its JSON form.
    EXPECT_FALSE(WorldData::look(1).to_json().contains("weather"));
    // Dumping the parsed literal again puts both sides through the same writer, so the spacing and
    // escapes of the literal don't matter.
    EXPECT_EQ(
        WorldData::STAGE01_LOOK.to_json().dump(),
        Json::parse(R"({"file":"stage01_header","time":"night","weather":"rain","rain":"after",)"
                    R"("place":["میدان ساختمان دولتی در غروب بارانی","government square, rainy dusk"]})")
            .dump());
}

TEST(WorldData, LookFromJsonSkipsBadEntries) {
    const StageLook l = StageLook::from_json(
        Json::parse(R"({"time": 3, "siteNames": ["a", null, "c"], "spawns": [[1, 2], "x", [3], [4, 5.5]]})"));
    EXPECT_EQ(l.time, "");
    // A null name keeps its place as an empty string, so "c" stays at index 2. Spawns are packed
    // instead: "x" and [3] vanish, and [4, 5.5] moves from index 3 to 1.
    EXPECT_EQ(l.site_names, (std::vector<std::string>{"a", "", "c"}));
    ASSERT_EQ(l.spawns.size(), 2u);
    EXPECT_EQ(l.spawns[1], V2(4, 5.5));
    EXPECT_TRUE(StageLook::from_json(Json("not a look")).empty());
}

TEST(WorldData, SpriteShapes) {
    const SpriteCfg over10 = WorldData::sprite_cfg("unrest_over_10");
    EXPECT_TRUE(over10.rigid);
    EXPECT_EQ(over10.solid, 0.0);
    EXPECT_EQ(over10.h, 0.35);
    const SpriteCfg a = WorldData::sprite_cfg("over_02"), b = WorldData::sprite_cfg("unrest_over_02");
    EXPECT_TRUE(a.rigid && b.rigid);
    // The prefixed and the plain name have to agree, and the literal on the next line stops both
    // from being wrong together.
    EXPECT_EQ(a.solid, b.solid);
    EXPECT_EQ(a.solid, 0.7);
    const SpriteCfg branch = WorldData::sprite_cfg("tree_branch");
    EXPECT_TRUE(branch.flat);
    EXPECT_EQ(branch.w, 1.6);
    const SpriteCfg tree = WorldData::sprite_cfg("plane_tree");
    EXPECT_FALSE(tree.flat || tree.rigid);
    EXPECT_EQ(tree.h, 7.2);
    const SpriteCfg lamp = WorldData::sprite_cfg("street_lamp");
    EXPECT_FALSE(lamp.flat || lamp.rigid);
    EXPECT_EQ(lamp.h, 1.0);
}

TEST(WorldData, LightPresetsAndNightFactor) {
    EXPECT_EQ(WorldData::light("nope").name, "game");
    EXPECT_EQ(WorldData::light("sunset").fog_near(), 25.0);
    EXPECT_FALSE(WorldData::light("sunset").agx());
    EXPECT_EQ(WorldData::light("dawn").fog_far(), 170.0);
    EXPECT_EQ(WorldData::int_night("rain"), 1.0);
    EXPECT_EQ(WorldData::int_night("day"), 0.0);
}

TEST(WorldData, PersianComparisonIgnoresZeroWidthNonJoiner) {
    EXPECT_TRUE(WorldData::same_fa("راه‌آهن", "راهآهن"));
    // Those three bytes are the non-joiner in UTF-8, so a text of nothing else equals the empty
    // one.
    EXPECT_TRUE(WorldData::same_fa("\xE2\x80\x8C", ""));
    EXPECT_FALSE(WorldData::same_fa("ساختمان", "خیابان و بلوار"));
    // The comparison has to reach the end of both texts; a shared beginning isn't enough.
    EXPECT_FALSE(WorldData::same_fa("ab", "a"));
}

}  // namespace
}  // namespace zk
