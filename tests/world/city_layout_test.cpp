/*
 * Checks the city layout generator at two levels. The small tests make a layout without building
 * it, fill its lists by hand or call single steps on it, and compare the results with numbers
 * worked out from the inputs. The district tests run the whole build for "base", "emergency" and
 * "harbour" through one helper and then only read the finished lists: placements, buildings,
 * roads, spots, fires and dressing. Many values are compared exactly, so they also pin the seeds
 * and the order in which the random streams are drawn.
 */
#include "world/city_layout.h"

#include <gtest/gtest.h>

#include <map>

#include "world/kit_tables.h"
#include "world/world_data.h"

namespace zk {
namespace {

using engine::Json;

// The foot table stays complete even when a reduced kit is passed, so a test can take a piece out
// of the kit alone. The layout is returned by value and owns its lists.
CityLayout built(const char* district, const Json& kit = KitTables::info()) {
    CityLayout l(district, kit, KitTables::foot());
    l.build();
    return l;
}

// Returns the first match in placement order, or nullptr when there is none. Both axes must be
// strictly within the tolerance. The pointer refers into the layout's own list, so the layout has
// to outlive it; do not call this on a temporary.
const LayoutPlacement* find_at(const CityLayout& l, const std::string& id, double x, double z,
                               double tol = 1e-9) {
    for (const LayoutPlacement& p : l.placements)
        if (p.id == id && std::abs(p.x - x) < tol && std::abs(p.z - z) < tol) return &p;
    return nullptr;
}

// Compares the whole id, so variants with a suffix such as "_b" are not counted.
int count_id(const CityLayout& l, const std::string& id) {
    int n = 0;
    for (const LayoutPlacement& p : l.placements) n += p.id == id;
    return n;
}

// Tallies the road map by cell code. Callers compare the whole map, so an unexpected extra code
// fails as surely as a wrong count.
std::map<std::string, int> code_counts(const CityLayout& l) {
    std::map<std::string, int> n;
    for (const auto& cell : l.road_map.cells()) ++n[cell.second];
    return n;
}

// True for the whole vehicle category, which is why callers sort out ambulances, police cars and
// the like themselves. It looks in the full kit, whatever kit the layout was built with.
bool is_car(const std::string& id) {
    const Json& e = KitTables::info()[id];
    return e["cat"] == std::string(KitTables::CAT_VEHICLE);
}

// Works on a copy: the shared table has to stay complete for the other tests in the same run.
Json kit_without(const std::string& id) {
    Json kit = KitTables::info();
    kit.erase(id);
    return kit;
}

TEST(CityLayout, StreamsAreParkMillerWithTheirSeeds) {
    CityLayout l("base", KitTables::info(), KitTables::foot());
    l._seed.set_seed(7);
    const double a = l.rnd();
    const double b = l.rnd();
    const double c = l.rnd();
    // From seed 7 the first state is 7 * 16807 = 117649, and the draw is (117649 - 1) / 2147483646
    // = 0.0000547841. Exact equality is intended, since a rounding difference here would shift
    // whatever is derived from the stream.
    EXPECT_EQ(a, 5.4784119180202595e-05);
    EXPECT_EQ(b, 0.9207645169652668);
    EXPECT_EQ(c, 0.2892372550342579);
    // The state after three draws; it agrees with c, as (621132276 - 1) / 2147483646 = 0.289237.
    EXPECT_EQ(l._seed.state(), 621132276u);
    // The variation stream is separate and untouched by the three draws above. It starts at 1234,
    // so its first state is 1234 * 16807 = 20739838, which gives 0.0096577.
    EXPECT_EQ(l._vary(), 0.009657739204967151);
}

TEST(CityLayout, PutRecordsJitterAndObstacles) {
    // The steps below share one layout and one variation stream, so their order matters: a piece
    // put in earlier would change the draws of the later ones.
    CityLayout l("base", KitTables::info(), KitTables::foot());

    // A missing piece changes nothing, not even the variation stream.
    EXPECT_FALSE(l.put("no_such_piece", 1, 2));
    EXPECT_TRUE(l.placements.empty() && l.obstacles.empty() && l.roads.empty());
    // Still the start seed, so the refused piece made no draw. The replay for the tree below
    // depends on this.
    EXPECT_EQ(l._vary_seed.state(), 1234u);

    // A planter tree draws yaw then scale; its obstacle takes the scale but not the jittered yaw.
    ASSERT_TRUE(l.put("planter_tree", 3, 4, 0.5));
    // Read this reference only before the next put, which adds to the list and may move its
    // elements.
    const LayoutPlacement& tree = l.placements.back();
    // A second generator with the same seed replays the draws that put has just made, yaw first
    // and scale second.
    engine::ParkMiller vary(1234);
    const double v_yaw = vary.next();
    const double v_scale = vary.next();
    // The jitter spans 0.15 rad to either side. Here the first draw is 0.00966, so the yaw becomes
    // 0.5 + (0.00966 - 0.5) * 0.3 = 0.3529.
    EXPECT_DOUBLE_EQ(tree.ry, 0.5 + (v_yaw - 0.5) * 0.3);
    // The scale runs from 0.85 to 1.15. The second draw is about 0.3176, which gives 0.945 and an
    // obstacle half width of 0.6 * 0.945 = 0.567.
    EXPECT_DOUBLE_EQ(tree.s, 0.85 + v_scale * 0.3);
    const LayoutObstacle& o = l.obstacles.back();
    EXPECT_DOUBLE_EQ(o.hx, 0.6 * tree.s);
    EXPECT_DOUBLE_EQ(o.c, std::cos(0.5));
    EXPECT_FALSE(o.building);

    // A lamp turned by its jittered yaw and stretched by its height scale.
    ASSERT_TRUE(l.put("street_lamp", 10, 20, PI / 2));
    const LayoutPlacement& lamp = l.placements.back();
    EXPECT_NEAR(lamp.ry, PI / 2, 0.03);
    EXPECT_GE(lamp.sy, 0.93);
    EXPECT_LE(lamp.sy, 1.05);
    ASSERT_EQ(l.lamps.size(), 1u);
    // The light sits 2.15 m out from the pole in the direction the lamp faces, where yaw 0 is +z
    // and PI / 2 is +x. Its height follows the vertical stretch.
    EXPECT_DOUBLE_EQ(l.lamps[0].x, 10 + 2.15 * std::sin(lamp.ry));
    EXPECT_DOUBLE_EQ(l.lamps[0].y, 8.18 * lamp.sy);
    EXPECT_DOUBLE_EQ(l.lamps[0].z, 20 + 2.15 * std::cos(lamp.ry));
    // Guards the sign of the turn: at a yaw near PI / 2 the light is at about 10 + 2.15 = 12.15,
    // while a turn the other way would put it near 7.85.
    EXPECT_GT(l.lamps[0].x, 12.1);

    // Street pieces give road records, buildings the next building id.
    ASSERT_TRUE(l.put("road_straight", 0, 12, PI / 2));
    // Compared exactly because a street piece keeps the yaw it was given, without jitter.
    EXPECT_EQ(l.roads.back().rot, PI / 2);
    ASSERT_TRUE(l.put("bank", 0, 0));
    ASSERT_TRUE(l.put("tower_8f", 0, 0));
    // Building ids start at 1: the bank took 1 and the road took none, so the tower gets 2.
    // Sharing the bank's position does not stop it.
    EXPECT_EQ(l.placements.back().bid, 2);
    EXPECT_EQ(l.buildings.back().bid, 2);
    EXPECT_TRUE(l.obstacles.back().building);
}

TEST(CityLayout, CategoriesIgnoreZeroWidthNonJoiners) {
    // The joiner stands inside the first two category names, so a plain string comparison would
    // miss both. The third category is neither building nor street.
    const Json kit{{"shop", {{"cat", "ساخت\u200cمان"}, {"size", {10, 10, 8}}}},
                   {"lane", {{"cat", "خیابان\u200c و بلوار"}, {"size", {12, 12, 0.1}}}},
                   {"kiosk", {{"cat", "کیوسک"}}}};
    CityLayout l("base", kit, Json{{"shop", {0, 0, 4, 4}}, {"kiosk", {0, 0, 1, 1}}});
    ASSERT_TRUE(l.put("shop", 0, 0));
    ASSERT_TRUE(l.put("lane", 0, 12));
    ASSERT_TRUE(l.put("kiosk", 0, 24));
    EXPECT_EQ(l.placements[0].bid, 1);
    EXPECT_TRUE(l.obstacles[0].building);
    EXPECT_EQ(l.roads.size(), 1u);
    EXPECT_FALSE(l.obstacles[1].building);
    // Id 0 marks a placement that is not a building.
    EXPECT_EQ(l.placements[2].bid, 0);
}

TEST(CityLayout, BlockedGrowsBuildingsByTheWallPad) {
    CityLayout l("base", Json::object(), Json::object());
    // With c = 1 and s = 0 both boxes are unturned, so along x their edge is the centre plus the
    // half width 2, plus the margins. They differ in position and in the building flag.
    l.obstacles.push_back({0, 0, 2, 1, 1, 0, true, false});
    l.obstacles.push_back({10, 0, 2, 1, 1, 0, false, false});
    EXPECT_TRUE(l.blocked(2.36, 0, 0.25));   // building: 2 + 0.25 + 0.12
    EXPECT_FALSE(l.blocked(2.37, 0, 0.25));  // strict
    // No wall pad here: the edge is 10 + 2 + 0.25 = 12.25. With the pad it would be 12.37, and the
    // 12.26 below would count as blocked.
    EXPECT_TRUE(l.blocked(12.24, 0, 0.25));
    EXPECT_FALSE(l.blocked(12.26, 0, 0.25));
    EXPECT_FALSE(l.blocked(12.26, 0, 0.25, 1));  // only the first obstacle takes part
}

TEST(CityLayout, SpritePassKeepsFreeForcedAndFlatSprites) {
    CityLayout l("base", Json::object(), Json::object());
    l.obstacles.push_back({0, 0, 1, 1, 1, 0, false, false});                    // a prop box
    l.spots.push_back({"plane_tree", 1.4, 0, 1.0, std::nullopt, false});        // 0.4 m off: dropped
    l.spots.push_back({"unrest_clutter_06", 0, 0, 1.0, 0.02, true});            // forced: kept
    l.spots.push_back({"cardboard_debris", 0.5, 0, 1.0, std::nullopt, false});  // flat: kept
    l.spots.push_back({"young_street_tree", 5, 5, 1.0, std::nullopt, false});
    // It stands 0.1 m from the tree before it, inside that tree's 0.16 m post. Posts added during
    // the pass therefore do not drop later spots.
    l.spots.push_back({"young_street_tree", 5.1, 5, 1.0, std::nullopt, false});  // overlapping: kept
    l.spots.push_back({"tree_branch", 0.2, 0.2, 1.0, std::nullopt, false});      // flat, but a tree
    l._sprite_pass();

    // Six spots go in and only the plane tree is lost, so the indices below follow spot order
    // without it.
    ASSERT_EQ(l.sprites.size(), 5u);
    EXPECT_EQ(l.sprites[0].k, "unrest_clutter_06");
    // A spot's own height wins; the next sprite has none and falls back to the sidewalk height.
    EXPECT_EQ(l.sprites[0].y, 0.02);
    EXPECT_EQ(l.sprites[1].y, WorldData::SIDEWALK_Y);
    for (const LayoutSprite& s : l.sprites) {
        EXPECT_TRUE(s.flip == 1.0 || s.flip == -1.0);
        if (!WorldData::sprite_cfg(s.k).flat) {
            EXPECT_NEAR(s.yaw, PI / 4, 0.06);
        }
    }
    // The clutter's rigid square, two tree posts and the branch's post.
    ASSERT_EQ(l.obstacles.size(), 5u);
    EXPECT_DOUBLE_EQ(l.obstacles[1].hx, 0.6);
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(l.obstacles[i].hx, 0.16);
    // Obstacles are added in spot order, so the branch's post comes last. It gets one although the
    // branch is flat and lies inside the prop box.
    EXPECT_EQ(l.obstacles[4].cx, 0.2);
}

TEST(CityLayout, EmptyKitStillGivesSpotsFiresAndDressing) {
    // With no pieces in the kit each put is refused, yet fires, sprites and containers do not come
    // from the kit. The ground tiles do depend on it: the full kit gives 36 in this district.
    const CityLayout l = built("emergency", Json::object());
    EXPECT_TRUE(l.placements.empty());
    EXPECT_TRUE(l.roads.empty() && l.buildings.empty() && l.lamps.empty());
    EXPECT_EQ(l.fires.size(), 6u);
    EXPECT_FALSE(l.sprites.empty());
    EXPECT_EQ(l.dressing.containers.size(), 3u);
    EXPECT_TRUE(l.dressing.tiles.empty());
}

TEST(CityLayout, BaseDistrictRoadsLandmarksAndPlots) {
    const CityLayout l = built("base");
    EXPECT_EQ(l.road_map.size(), 28u);
    EXPECT_EQ(code_counts(l),
              (std::map<std::string, int>{{"z", 14}, {"x", 8}, {"x+", 2}, {"t+", 2}, {"t-", 2}}));
    EXPECT_EQ(l.roads.size(), 28u);

    struct Mark {
        const char* id;
        double x, z, ry;
    };
    const Mark marks[] = {
        {"gov_building", -12.4, -12, PI / 2},
        {"telecom_center", -12.4, -36, PI / 2},
        {"military_base", 18, -36.4, 0},
        {"hospital", -12.4, 12, PI / 2},
        {"ambulance", -12.2, 7.85, PI / 2},
        {"bank", 12, 11.6, 0},
        {"restaurant", -12.4, 36, PI / 2},
        {"city_square", 12.4, 0, -PI / 2},
        {"bench", 13.8, -4.4, 0},
        {"bench", 10.8, -4.4, 0},
        {"bench", 13.8, 4.4, -PI},
        {"bench", 10.8, 4.4, -PI},
    };
    for (const Mark& m : marks) {
        const LayoutPlacement* p = find_at(l, m.id, m.x, m.z);
        ASSERT_NE(p, nullptr) << m.id << " " << m.x << "," << m.z;
        // Landmarks keep their exact yaw, while benches are jittered by up to 0.15 rad. Yaws are
        // compared raw, without wrapping, so PI would not pass for -PI.
        EXPECT_NEAR(p->ry, m.ry, m.id == std::string("bench") ? 0.151 : 1e-12) << m.id;
    }
    ASSERT_TRUE(l.dressing.fountain.has_value());
    EXPECT_NEAR(l.dressing.fountain->x, 12.4, 1e-12);
    EXPECT_NE(find_at(l, "street_lamp", 7.2, -5.3), nullptr);
    EXPECT_NE(find_at(l, "street_lamp", 7.2, 5.3), nullptr);
    // The military base at x = 18 stands over two plots; nothing may be placed on the second one,
    // near (24, -36).
    for (const LayoutPlacement& p : l.placements)
        EXPECT_FALSE(p.x > 23 && p.x < 25 && std::abs(p.z + 36) < 1);

    // The first plot takes the first main value, index 0 of the building kinds.
    EXPECT_EQ(l.buildings[0].id, "apartment_stone_4f");
    EXPECT_EQ(l.buildings[0].x, -48.4);
    EXPECT_EQ(l.buildings[0].z, -24);
    EXPECT_DOUBLE_EQ(l.buildings[0].ry, PI / 2);
    // 35 plots; the city square counts as a building too.
    EXPECT_EQ(l.buildings.size(), 35u);
    // The pointer can be used unchecked because the landmark loop above has already asserted that
    // the square exists.
    EXPECT_GT(find_at(l, "city_square", 12.4, 0)->bid, 0);

    // Plots beside the avenue face it, the avenue's south end faces +z.
    bool faces_avenue = false, south_end = false;
    for (const LayoutBuilding& b : l.buildings) {
        faces_avenue |= b.x == -12.4 && b.z == 0 && std::abs(b.ry - PI / 2) < 1e-12;
        south_end |= b.x == 0 && b.z == -60.4 && b.ry == 0;
    }
    EXPECT_TRUE(faces_avenue);
    EXPECT_TRUE(south_end);

    // Low cells get low buildings.
    for (const LayoutBuilding& b : l.buildings) {
        if (b.z == -12 && (b.x == 12.4 || b.x == 36.4)) {
            EXPECT_TRUE(b.id.starts_with("shops_row_2f") || b.id.starts_with("old_brick_house") ||
                        b.id == "apartment_plaster_3f" || b.id.starts_with("gen_house_"))
                << b.id;
        }
    }
}

TEST(CityLayout, BaseDistrictStreetsAndKeepClearZones) {
    const CityLayout l = built("base");
    EXPECT_EQ(count_id(l, "traffic_light"), 4);
    EXPECT_EQ(count_id(l, "street_lamp"), 46);
    EXPECT_TRUE(l.fires.empty());
    for (const LayoutPlacement& p : l.placements) {
        if (is_car(p.id) && std::abs(p.x) < 3 && std::abs(p.z + 48) <= 3.0)
            ADD_FAILURE() << "car on the first cell";
    }

    const char* const staged[] = {"police_car", "police_pickup", "car_wreck", "hatchback_wreck",
                                  "bus",        "garbage_truck", "tow_truck"};
    // Each circle pairs with the radius at the same index, so both lists must keep the same order
    // and length. The sixth, around (2.55, 44), has radius 9.
    const V2 circles[] = {{-2.6, -16.5}, {-2.6, -40}, {-2.3, 22.5}, {1.8, 16.5},
                          {1.6, -8.5},   {2.55, 44},  {-15, 26.55}, {15, -26.55}};
    const double radii[] = {5.5, 5.5, 5.5, 5.5, 5.5, 9, 7.5, 7};
    int parked = 0;
    for (size_t i = 0; i < l.placements.size(); ++i) {
        const LayoutPlacement& p = l.placements[i];
        const bool in_zone = std::abs(p.x) < 7 && p.z > -5 && p.z < 15;
        // Vehicles set at fixed places are exempt from the parking rules. An ambulance is exempt
        // only at its two known z values; anywhere else it counts as parked.
        const bool staged_piece = std::find(std::begin(staged), std::end(staged), p.id) != std::end(staged) ||
                                  (p.id == "ambulance" && (p.z == -40 || p.z == 7.85)) ||
                                  p.id == "tire_stack";
        if (is_car(p.id) && !staged_piece) {
            ++parked;
            EXPECT_FALSE(in_zone) << p.id;
            for (size_t c = 0; c < 8; ++c) EXPECT_GE(distance(V2(p.x, p.z), circles[c]), radii[c]) << p.id;
        }
        if ((p.id == "bench" || p.id == "planter_tree" || p.id == "dumpster") && in_zone)
            ADD_FAILURE() << p.id << " in the keep-clear zone at " << p.x << "," << p.z;
    }
    // Without a parked car the checks in the loop would pass without testing anything.
    EXPECT_GT(parked, 0);
    for (const SpriteSpot& s : l.spots) {
        if (s.k.find("tree") != std::string::npos && s.k != "tree_branch") {
            EXPECT_FALSE(std::abs(s.x) < 7 && s.z > -5 && s.z < 15) << s.k;
        }
    }
}

// Grass clumps grow only at the foot of a tree that was planted: every clump is either a
// weed of the weed step (4.33 m to the side of a road) or stands beside a tree.
TEST(CityLayout, BaseDistrictClumpsGrowOnlyUnderTrees) {
    const CityLayout l = built("base");
    int at_trees = 0;
    for (size_t i = 0; i < l.spots.size(); ++i) {
        const SpriteSpot& s = l.spots[i];
        if (s.k != "grass_clump" && s.k != "weed_cluster") continue;
        bool weed_step = false;
        for (const LayoutRoad& r : l.roads) {
            // Roads keep their yaw unjittered, so exact 0 identifies one running along z; others
            // are taken to run along x.
            const bool along_z = r.rot == 0.0;
            const double across = along_z ? std::abs(s.x - r.x) : std::abs(s.z - r.z);
            const double along = along_z ? std::abs(s.z - r.z) : std::abs(s.x - r.x);
            // For a road at (0, 12) along z, a weed at (4.33, 9) is 4.33 across and 3 along, so it
            // belongs to the weed step.
            weed_step |= std::abs(across - 4.33) < 1e-9 && along <= 5.5;
        }
        if (weed_step) continue;
        bool by_tree = false;
        // A clump's tree is looked for among the two spots just before it. The index is unsigned,
        // so the start is clamped: without that, i = 1 would wrap round to a huge number.
        for (size_t j = i >= 2 ? i - 2 : 0; j < i; ++j) {
            const SpriteSpot& t = l.spots[j];
            by_tree |= t.k.ends_with("_tree") && distance(V2(s.x, s.z), V2(t.x, t.z)) < 0.52;
        }
        EXPECT_TRUE(by_tree) << s.k << " at " << s.x << "," << s.z;
        at_trees += by_tree;
    }
    EXPECT_GT(at_trees, 0);
}

TEST(CityLayout, BaseDistrictMissingLandmarks) {
    // A missing landmark's plot gets a generic building and no extras.
    const CityLayout no_hospital = built("base", kit_without("hospital"));
    // The ambulance is still in the kit, but it comes with the hospital and must go when the
    // hospital does.
    EXPECT_EQ(find_at(no_hospital, "ambulance", -12.2, 7.85), nullptr);
    bool generic = false;
    for (const LayoutBuilding& b : no_hospital.buildings) generic |= b.x == -12.4 && b.z == 12;
    EXPECT_TRUE(generic);

    // In place of a missing military base a generic building takes its place and facing; the
    // base's second plot stays empty all the same.
    const CityLayout no_base = built("base", kit_without("military_base"));
    bool on_covered = false, on_own = false;
    for (const LayoutBuilding& b : no_base.buildings) {
        on_covered |= std::abs(b.x - 24) < 1 && std::abs(b.z + 36) < 1;
        on_own |= b.x == 18 && b.z == -36.4 && b.ry == 0 && b.id != "military_base";
    }
    EXPECT_FALSE(on_covered);
    EXPECT_TRUE(on_own);
    // Same count as with the full kit: the generic building replaces the base one for one.
    EXPECT_EQ(no_base.buildings.size(), 35u);
}

TEST(CityLayout, EmergencyDistrict) {
    const CityLayout l = built("emergency");
    EXPECT_EQ(l.road_map.size(), 56u);
    EXPECT_EQ(code_counts(l),
              (std::map<std::string, int>{{"x", 24}, {"z", 12}, {"x+", 11}, {"t+", 1}, {"p", 8}}));
    EXPECT_EQ(l.buildings.size(), 53u);
    EXPECT_NE(find_at(l, "hospital", -23.9, -12), nullptr);
    EXPECT_NE(find_at(l, "telecom_center", 24.4, -12), nullptr);
    EXPECT_EQ(l.buildings[0].id, "office_block_6f");
    EXPECT_EQ(l.buildings[0].x, -60.4);
    EXPECT_EQ(l.buildings[0].z, -24);
    EXPECT_EQ(count_id(l, "street_lamp"), 77);
    EXPECT_EQ(count_id(l, "traffic_light"), 0);
    EXPECT_EQ(l.dressing.tiles.size(), 36u);

    const std::vector<std::string> low{"shops_row_2f",    "shops_row_2f_b",    "shops_row_2f_c",
                                       "old_brick_house", "old_brick_house_b", "old_brick_house_c"};
    for (const LayoutBuilding& b : l.buildings) {
        // Here the list is exact, without prefixes, so a generated house in this row fails.
        if (std::abs(b.z - 24) < 0.5 && std::abs(b.x) <= 36.5) {
            EXPECT_NE(std::find(low.begin(), low.end(), b.id), low.end()) << b.id << " at " << b.x;
        }
    }
    for (const LayoutPlacement& p : l.placements) {
        if (!is_car(p.id) || p.id == "ambulance" || p.id.starts_with("police")) continue;
        EXPECT_GT(std::abs(p.z + 24), 3.01) << p.id;
        EXPECT_FALSE(std::abs(p.x) < 8 && p.z > -6 && p.z < 17) << p.id;
    }
    for (const SpriteSpot& s : l.spots) {
        // Forced spots may stand in the keep-clear zone, and so may flat clutter.
        if (s.force || !s.k.starts_with("unrest_") || WorldData::sprite_cfg(s.k).flat) continue;
        EXPECT_FALSE(std::abs(s.x) < 8 && s.z > -6 && s.z < 17) << s.k;
    }

    struct Fire {
        double x, z, y, s, ground;
    };
    // The columns are x, z, y, scale and ground height. The flames start a set height above their
    // ground: 0.895 - 0.145 = 0.75, 0.745 - 0.145 = 0.6 and 0.17 - 0.02 = 0.15.
    const Fire fires[] = {{-14, 17.2, 0.895, 0.9, 0.145}, {17.5, 7.2, 0.745, 0.8, 0.145},
                          {-4.7, 40, 0.895, 0.9, 0.145},  {4.6, 55, 0.745, 0.85, 0.145},
                          {-30, 12.6, 0.17, 1.15, 0.02},  {30, 36.6, 0.17, 1.0, 0.02}};
    ASSERT_EQ(l.fires.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(l.fires[i].x, fires[i].x);
        EXPECT_NEAR(l.fires[i].y, fires[i].y, 1e-12);
        EXPECT_EQ(l.fires[i].s, fires[i].s);
        EXPECT_EQ(l.fires[i].ground, fires[i].ground);
    }
}

TEST(CityLayout, HarbourDistrict) {
    const CityLayout l = built("harbour");
    EXPECT_EQ(l.road_map.size(), 56u);
    EXPECT_EQ(code_counts(l),
              (std::map<std::string, int>{{"z", 17}, {"x", 9}, {"tw", 3}, {"x+", 3}, {"p", 24}}));
    EXPECT_EQ(l.buildings[0].id, "apartment_stone_4f");
    EXPECT_EQ(l.buildings[0].x, -60.4);
    EXPECT_EQ(count_id(l, "street_lamp"), 52);

    // 36 plots, then the cranes and the ferry numbered after the kit buildings.
    ASSERT_EQ(l.buildings.size(), 39u);
    EXPECT_EQ(l.buildings[36].id, "crane0");
    // Ids run on without a gap: index 36 has id 37, and the ferry at index 38 has 39.
    EXPECT_EQ(l.buildings[36].bid, 37);
    EXPECT_TRUE(l.buildings[36].extra);
    EXPECT_EQ(l.buildings[38].id, "ferry");
    EXPECT_EQ(l.buildings[38].bid, 39);
    EXPECT_EQ(l.buildings[38].x, 37.9);

    for (const LayoutPlacement& p : l.placements) {
        if (!is_car(p.id)) continue;
        EXPECT_GT(p.z, -33) << p.id;  // the southernmost avenue cell carries none
        // Picks out cars beside the two roads along z, at x = 0 and x = -48, each with lanes 2.55
        // m to either side.
        const bool on_z_road = std::abs(std::abs(p.x) - 2.55) < 1e-9 || std::abs(p.x + 48 + 2.55) < 1e-9 ||
                               std::abs(p.x + 48 - 2.55) < 1e-9;
        if (on_z_road) {
            // Only the lane on the smaller x side may hold cars: -2.55, or -48 - 2.55 = -50.55.
            EXPECT_TRUE(p.x == -2.55 || std::abs(p.x + 50.55) < 1e-9) << p.id << " at " << p.x;
        }
    }

    ASSERT_EQ(l.fires.size(), 3u);
    EXPECT_NEAR(l.fires[0].y, 0.895, 1e-12);
    EXPECT_NEAR(l.fires[1].y, 1.045, 1e-12);
    EXPECT_NEAR(l.fires[2].y, 0.3, 1e-12);
    EXPECT_EQ(l.fires[2].ground, 0.15);

    int containers = 0;
    // Each entry is a pile, so the 14 entries add up to 27 containers.
    for (const LayoutDressing::Container& c : l.dressing.containers) containers += c.stack;
    EXPECT_EQ(l.dressing.containers.size(), 14u);
    EXPECT_EQ(containers, 27);
    bool strip = false;
    // One single obstacle must hold both far corners. A box is convex, so it then covers the line
    // between them as well, which two separate boxes would not prove.
    for (const LayoutObstacle& o : l.obstacles)
        strip |= o.contains(30.01, -109.9, 0) && o.contains(35.99, 169.9, 0);
    EXPECT_TRUE(strip);
}

}  // namespace
}  // namespace zk
