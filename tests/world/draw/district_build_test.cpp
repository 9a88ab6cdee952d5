// The district build on the real generated layouts and the stand-in kit of the build tree:
// chunks, far boxes, ground heights, cut boxes and the cutaway, the light table and the
// per-frame view rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/gfx/shader.h"
#include "engine/res/resources.h"
#include "world/draw/district_builder.h"
#include "world/kit_tables.h"
#include "world/world_data.h"

namespace zk {
namespace {

class DistrictBuild : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
        engine::Shader::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    }
    struct Built {
        std::unique_ptr<District> d;
        std::unique_ptr<DistrictNode> node;
    };
    static Built make(const StageLook& look, const std::string& id, int tier, engine::RenderWorld* world) {
        Built b;
        b.d = District::make_headless(look, id, tier);
        b.node = DistrictBuilder::build(*b.d, look, world);
        return b;
    }
    engine::RenderWorld world;
};

TEST_F(DistrictBuild, BaseDistrictChunksGroundAndCutBoxesByTier) {
    const StageLook look = WorldData::STAGE01_LOOK;
    Built hi = make(look, "base", 2, &world);
    ASSERT_TRUE(hi.node) << "stand-in kit missing under " << ZK_BINARY_DIR;
    const CityStats& s = hi.node->stats;
    EXPECT_GT(s.chunks, 10);
    EXPECT_EQ(s.far_boxes, 0);
    EXPECT_TRUE(hi.node->box_nodes.empty());
    EXPECT_FALSE(hi.node->street_nodes.empty());
    EXPECT_FALSE(hi.node->bld_nodes.empty());
    for (const auto& m : hi.node->street_nodes) EXPECT_EQ(m->layers, DistrictNode::STREET_LAYER);
    EXPECT_GT(s.tris, 0);
    EXPECT_LE(s.tris_lo, s.tris);

    // One cut box per placed building piece, grown 1.5 m.
    int buildings = 0;
    for (const LayoutPlacement& p : hi.d->layout->placements)
        if (p.bid > 0 && DistrictBuilder::_kit(p.id)) buildings++;
    EXPECT_EQ(static_cast<int>(hi.d->cut_boxes.size()), buildings);
    ASSERT_FALSE(hi.d->cut_boxes.empty());
    EXPECT_NEAR(hi.d->cut_boxes[0].aabb.lo.y, -1.5, 1e-6);

    // Ground heights: the raster covers the minimap rectangle; sidewalks are raised, roads at 0.
    EXPECT_EQ(hi.d->hg_w(), 208);
    EXPECT_EQ(hi.d->hg_h(), 280);
    int walk = 0, road = 0;
    for (const LayoutRoad& r : hi.d->layout->roads) {
        if (r.id != "road_straight") continue;
        // The middle of the tile is asphalt; its edges are sidewalk on one pair of sides.
        if (std::abs(hi.d->ground_y(r.x, r.z)) < 1e-6) road++;
        const double e1 = hi.d->ground_y(r.x + 5.5, r.z), e2 = hi.d->ground_y(r.x, r.z + 5.5);
        if (std::abs(std::max(e1, e2) - WorldData::SIDEWALK_Y) < 1e-4) walk++;
    }
    EXPECT_GT(road, 0);
    EXPECT_EQ(walk, road);
    EXPECT_EQ(hi.d->ground_y(-500, -500), 0.0);
    for (double x = -52; x < 52; x += 0.7)
        for (double z = -64; z < 76; z += 0.9) ASSERT_GE(hi.d->ground_y(x, z), 0.0);

    // The lowest tier drops the backs of buildings and adds far boxes.
    Built lo = make(look, "base", 0, &world);
    ASSERT_TRUE(lo.node);
    EXPECT_EQ(lo.node->stats.far_boxes, buildings);
    EXPECT_FALSE(lo.node->box_nodes.empty());
    EXPECT_LT(lo.node->stats.per_class["opaque"][1], hi.node->stats.per_class["opaque"][1]);
    for (const auto& m : lo.node->box_nodes) {
        EXPECT_FALSE(m->cast_shadow);
        EXPECT_FLOAT_EQ(m->vis_begin, DistrictNode::FAR_R);
    }
    for (const auto& m : lo.node->bld_nodes) EXPECT_FLOAT_EQ(m->vis_end, DistrictNode::FAR_R);
    for (const auto& m : hi.node->bld_nodes) EXPECT_FLOAT_EQ(m->vis_end, 0.0f);
}

TEST_F(DistrictBuild, ChunkKeysFollowTheFloorOfThePlacementPosition) {
    Built b = make({}, "base", 2, &world);
    ASSERT_TRUE(b.node);
    // Every chunk's vertices are stored relative to the centre of the chunk of their pieces.
    for (const auto& m : b.node->bld_nodes) {
        const glm::vec3 c(m->transform[3]);
        EXPECT_FLOAT_EQ(std::fmod(std::abs(c.x) - 16.0f, 32.0f), 0.0f);
        EXPECT_FLOAT_EQ(std::fmod(std::abs(c.z) - 16.0f, 32.0f), 0.0f);
    }
}

TEST_F(DistrictBuild, CutawayOnTheRealDistrictHidesTheBuildingInFront) {
    Built b = make({}, "base", 2, &world);
    ASSERT_TRUE(b.node);
    District& d = *b.d;
    const CutBox& box = d.cut_boxes.front();
    const glm::dvec3 mid = (box.aabb.lo + box.aabb.hi) * 0.5;
    // Target beyond the building on -x, -z; the camera up and behind it on +x, +z.
    const glm::dvec3 focus(box.aabb.lo.x - 3.0, 0.9, box.aabb.lo.z - 3.0);
    const glm::dvec3 cam = mid + glm::dvec3(30, 5, 30);
    d.set_cutaway(focus, cam);
    ASSERT_FALSE(d.cut().empty());
    EXPECT_LE(d.cut().size(), static_cast<size_t>(District::MAX_CUT));
    bool hid = false;
    for (int id : d.cut()) hid |= id == box.bid;
    EXPECT_TRUE(hid || d.cut().size() == District::MAX_CUT);
    const auto* a = b.node->city_mats["opaque"]->param("cut_a")->get<glm::ivec4>();
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[0], d.cut()[0]);
    // Focus inside the grown box: that building stays.
    d.set_cutaway(mid, mid + glm::dvec3(0, 40, 0));
    for (int id : d.cut()) EXPECT_NE(id, box.bid);
    // No camera shows everything again.
    d.set_cutaway(mid, std::nullopt);
    EXPECT_TRUE(d.cut().empty());
    EXPECT_EQ(*b.node->city_mats["glass"]->param("cut_a")->get<glm::ivec4>(), glm::ivec4(-1));
}

TEST_F(DistrictBuild, SecondBuildReusesTablesAndPieces) {
    Built first = make({}, "harbour", 2, &world);
    ASSERT_TRUE(first.node);
    const size_t loads = DistrictBuilder::kit_loads();
    Built second = make({}, "harbour", 2, &world);
    ASSERT_TRUE(second.node);
    EXPECT_EQ(DistrictBuilder::kit_loads(), loads);
    EXPECT_EQ(first.node->stats.chunks, second.node->stats.chunks);
    const KitMesh* k = DistrictBuilder::_kit("road_straight");
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->bit30);
    for (const auto& [cls, v] : k->data)
        for (uint32_t w : v.c0) ASSERT_TRUE(w & KitWord::BIT);
    EXPECT_EQ(DistrictBuilder::_kit("../kit_info"), nullptr);
    EXPECT_EQ(DistrictBuilder::_kit("no_such_piece"), nullptr);
}

TEST_F(DistrictBuild, NodeAppliesTheStagePresetAndRain) {
    StageLook after = WorldData::STAGE01_LOOK;  // base at night, wet after rain, nothing falling
    Built b = make(after, "base", 2, &world);
    ASSERT_TRUE(b.node);
    EXPECT_EQ(b.node->preset(), "rain");
    EXPECT_FLOAT_EQ(b.node->sun->energy, 0.0f);
    EXPECT_TRUE(b.node->lamps_lit());
    EXPECT_TRUE(b.d->rain_on());
    EXPECT_FALSE(b.d->falling());
    for (const auto& [cls, m] : b.node->city_mats) EXPECT_EQ(*m->param("rain")->get<float>(), 1.0f) << cls;
    ASSERT_TRUE(b.node->spill_node);  // lit windows throw light
    // Lamp glows: four sets, one halo, pool and streak per head, shown at night; streaks at 0.16.
    ASSERT_EQ(b.node->lamp_fx.size(), 4u);
    EXPECT_EQ(b.node->lamp_fx[0]->multimesh->instance_count(), static_cast<int>(b.d->lamps().size()));
    for (const auto& g : b.node->lamp_fx) EXPECT_TRUE(g->visible);
    EXPECT_FLOAT_EQ(*b.node->streak_mat->param("opacity")->get<float>(), 0.16f);
    EXPECT_FLOAT_EQ(*b.node->pool_mat->param("wet_boost")->get<float>(), 1.0f);
    EXPECT_EQ(b.node->spill_node->multimesh->instance_count() % 2, 0);
    EXPECT_EQ(b.node->env->tonemap, engine::ToneMap::Agx);
    EXPECT_EQ(b.node->sun->cull_mask & DistrictNode::STREET_LAYER, 0u);
    // Entering the tree puts the chunks, sun and environment into the world.
    b.node->attach();
    EXPECT_EQ(world.sun, b.node->sun);
    EXPECT_GE(world.meshes.size(), static_cast<size_t>(b.node->stats.chunks));
}

TEST_F(DistrictBuild, LampLightsFollowTheNearestHeadsAndGoOutInTheOverview) {
    engine::Camera3D cam;
    cam.position = glm::vec3(0, 20.9f, 20);
    cam.basis = glm::mat3(glm::vec3(1, 0, 0), glm::normalize(glm::vec3(0, 1, -1)),
                          glm::normalize(glm::vec3(0, 1, 1)));
    cam.fov = 30.0f;
    // A night street with two lamp heads: two lights on, four stay hidden.
    StageLook night;
    night.time = "night";
    auto d = std::make_unique<District>();
    CityLayout lay("base", KitTables::info(), KitTables::foot());
    lay.placements.push_back(LayoutPlacement{"road_straight", 0, 0, 0, 1, 1, 0});
    lay.lamps = {glm::dvec3(3, 8.18, 2), glm::dvec3(-40, 8.18, -40)};
    d->fill(std::move(lay), night);
    d->init_debug();
    auto node = DistrictBuilder::build(*d, night, &world);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->lamp_lights.size(), 6u);
    node->frame(0.02, &cam);
    EXPECT_TRUE(node->lamp_lights[0]->visible);
    EXPECT_TRUE(node->lamp_lights[1]->visible);
    for (size_t i = 2; i < 6; i++) EXPECT_FALSE(node->lamp_lights[i]->visible);
    // Nearest to the view point first, 0.35 m below the head.
    EXPECT_LT(glm::length(node->lamp_lights[0]->position - glm::vec3(3, 8.18f - 0.35f, 2)), 1e-4f);
    // The overview switches them off at the next re-sort.
    cam.fov = 7.0f;
    node->frame(0.1, &cam);
    EXPECT_TRUE(node->lamp_lights[0]->visible);  // not yet 0.25 s
    node->frame(0.2, &cam);
    EXPECT_FALSE(node->lamp_lights[0]->visible);

    // Lower tiers have none; by day the lights stay dark.
    Built mid = make(night, "base", 1, &world);
    ASSERT_TRUE(mid.node);
    EXPECT_TRUE(mid.node->lamp_lights.empty());
    Built day = make(StageLook{}, "base", 2, &world);
    ASSERT_TRUE(day.node);
    EXPECT_FALSE(day.node->lamps_lit());
    day.node->frame(0.3, &cam);
    for (const auto& l : day.node->lamp_lights) EXPECT_FALSE(l->visible);
}

TEST_F(DistrictBuild, RainFallsOnlyWhenTheLookRainsAndFollowsTheViewPoint) {
    EXPECT_FALSE(
        make(WorldData::STAGE01_LOOK, "base", 2, &world).node->rain_node);  // "after": wet, nothing falls
    StageLook storm;
    storm.time = "night";
    storm.weather = "rain";
    storm.rain = "thunder";
    Built b = make(storm, "base", 2, &world);
    ASSERT_TRUE(b.node && b.node->rain_node);
    EXPECT_EQ(b.node->rain_node->multimesh->instance_count(), 3360);
    EXPECT_EQ(b.node->preset(), "rain");
    EXPECT_FLOAT_EQ(*b.node->rain_mat->param("opacity")->get<float>(), 0.26f);
    engine::Camera3D cam;
    cam.position = glm::vec3(10, 40.9f, 40);
    cam.basis = glm::mat3(glm::vec3(1, 0, 0), glm::normalize(glm::vec3(0, 1, -1)),
                          glm::normalize(glm::vec3(0, 1, 1)));
    cam.fov = 30.0f;
    b.node->frame(0.02, &cam);
    const auto v = b.node->last_view();
    EXPECT_TRUE(b.node->rain_node->visible);
    EXPECT_NEAR(b.node->rain_node->transform[3].x, v.target.x, 1e-4);
    EXPECT_NEAR(b.node->rain_node->transform[0].x, v.rain_scale, 1e-5);
    EXPECT_GT(v.rain_scale, 1.0f);
    cam.fov = 7.0f;  // the overview hides it
    b.node->frame(0.02, &cam);
    EXPECT_FALSE(b.node->rain_node->visible);
}

TEST_F(DistrictBuild, SpritesKeepTreesAndBlockersAndThinTheRestByDensity) {
    auto count = [&](double density, int& always, int& ordinary) {
        engine::Json q{{"shadows", false}, {"props_density", density}, {"post", true}, {"interiors", true}};
        auto d = District::make_headless({}, "base", 2, q);
        auto node = DistrictBuilder::build(*d, {}, &world);
        always = ordinary = 0;
        for (const LayoutSprite& s : d->layout->sprites)
            (s.k.find("tree") != std::string::npos || WorldData::sprite_cfg(s.k).solid > 0.0 ? always
                                                                                             : ordinary)++;
        return node ? node->sprite_count : -1;
    };
    int always = 0, ordinary = 0;
    const int all = count(1.0, always, ordinary);
    EXPECT_EQ(all, always + ordinary);
    ASSERT_GT(ordinary, 20);
    const int thinned = count(0.45, always, ordinary);
    EXPECT_GE(thinned, always);
    EXPECT_NEAR(static_cast<double>(thinned - always) / ordinary, 0.45, 0.15);
}

TEST_F(DistrictBuild, FountainParticlesByTierOnlyWhereTheSquareHasOne) {
    struct Row {
        int tier;
        std::array<int, 4> groups;
    };
    for (const Row& r :
         {Row{0, {66, 84, 96, 54}}, Row{1, {121, 154, 176, 99}}, Row{2, {198, 252, 288, 162}}}) {
        Built b = make({}, "base", r.tier, &world);
        ASSERT_TRUE(b.node);
        if (!b.d->layout->dressing.fountain) GTEST_SKIP() << "this base layout has no fountain";
        ASSERT_TRUE(b.node->fountain_node);
        EXPECT_EQ(b.node->fountain_groups, r.groups) << "tier " << r.tier;
    }
    Built h = make({}, "harbour", 2, &world);
    ASSERT_TRUE(h.node);
    EXPECT_EQ(static_cast<bool>(h.node->fountain_node), static_cast<bool>(h.d->layout->dressing.fountain));
}

TEST(DistrictOutskirts, RingCountsAndTheFirstBoxPerDistrict) {
    struct Row {
        const char* id;
        size_t streets, boxes;
    };
    const double INF = std::numeric_limits<double>::infinity();
    for (const Row& r : {Row{"base", 118, 197}, Row{"emergency", 112, 204}}) {
        const auto plan = DistrictBuilder::outskirts_plan(r.id, INF);
        EXPECT_EQ(plan.streets.size(), r.streets) << r.id;
        EXPECT_EQ(plan.boxes.size(), r.boxes) << r.id;
    }
    const auto base = DistrictBuilder::outskirts_plan("base", INF);
    const auto& b = base.boxes.front();
    EXPECT_NEAR(b.x, -84.007, 1e-3);
    EXPECT_NEAR(b.z, -95.830, 1e-3);
    EXPECT_NEAR(b.w, 10.201, 1e-3);
    EXPECT_NEAR(b.d, 11.752, 1e-3);
    EXPECT_NEAR(b.h, 14.284, 1e-3);
    EXPECT_NEAR(b.turn, 3.14159265 / 2, 1e-6);
}

TEST_F(DistrictBuild, HarbourStopsGroundAndOutskirtsAtTheQuay) {
    Built h = make({}, "harbour", 2, &world);
    ASSERT_TRUE(h.node);
    ASSERT_TRUE(h.d->layout->dressing.qx);
    const double qx = *h.d->layout->dressing.qx;
    const auto plan = DistrictBuilder::outskirts_plan("harbour", qx);
    EXPECT_EQ(plan.streets.size(), 71u);
    EXPECT_EQ(plan.boxes.size(), 114u);
    for (const auto& s : plan.streets) EXPECT_LE(s.x + 6, qx);
    EXPECT_EQ(h.node->outskirts_streets, 71);
    EXPECT_TRUE(h.node->water_node);
    // The ground disc stops at the quay line.
    const auto& disc = h.node->other_nodes.front()->mesh->surface(0).data;
    for (const glm::vec3& p : disc.positions) EXPECT_LE(p.x, qx + 1e-4);
    // The base has no sea; its outskirts stay hidden in the game view and show in the overview.
    Built b = make({}, "base", 2, &world);
    ASSERT_TRUE(b.node && b.node->outskirts);
    EXPECT_FALSE(b.node->water_node);
    EXPECT_FALSE(b.node->outskirts->visible);
    engine::Camera3D cam;
    cam.position = glm::vec3(0, 200.9f, 0);
    cam.basis = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    cam.fov = 7.0f;
    b.node->frame(0.02, &cam);
    EXPECT_TRUE(b.node->outskirts->visible);
}

TEST(DistrictLight, PresetTable) {
    struct Row {
        const char* preset;
        engine::ToneMap tone;
        float exp_compat, exp_other, white;
        bool sun, lamps;
    };
    const Row rows[] = {
        {"game", engine::ToneMap::Agx, 1.08f, 0.648f, 16, true, false},
        {"sunset", engine::ToneMap::Aces, 0.69444f, 0.41667f, 6, true, true},
        {"dawn", engine::ToneMap::Agx, 1.02f, 0.612f, 16, true, true},
        {"night", engine::ToneMap::Agx, 1.12f, 0.672f, 16, true, true},
        {"rain", engine::ToneMap::Agx, 2.16f, 0.864f, 16, false, true},
        {"no such preset", engine::ToneMap::Agx, 1.08f, 0.648f, 16, true, false},
    };
    for (const Row& r : rows) {
        const LightSetup c = DistrictLight::setup(r.preset, true, true),
                         o = DistrictLight::setup(r.preset, false, true);
        EXPECT_EQ(c.tone, r.tone) << r.preset;
        EXPECT_NEAR(c.exposure, r.exp_compat, 1e-4) << r.preset;
        EXPECT_NEAR(o.exposure, r.exp_other, 1e-4) << r.preset;
        EXPECT_FLOAT_EQ(c.white, r.white) << r.preset;
        EXPECT_EQ(c.sun_energy > 0.0f, r.sun) << r.preset;
        EXPECT_EQ(c.lamps_lit, r.lamps) << r.preset;
        EXPECT_FALSE(o.ssao && !o.glow);
        EXPECT_FALSE(c.ssao);  // never on the compatibility renderer
    }
    // Sunset: puddles take 0.8 of the top sky colour; the water the same by day.
    const LightSetup s = DistrictLight::setup("sunset", false, true);
    EXPECT_NEAR(s.puddle_sky.r, 0.8f * hex_rgb("#f3b27a").r, 1e-5);
    EXPECT_EQ(s.water_sky_tint, s.puddle_sky);
    EXPECT_EQ(s.water_sun_col, hex_rgb("#ffc48a"));
    // Night: the water's tint and sun are damped; post effects off halve the fog.
    const LightSetup n = DistrictLight::setup("night", false, false);
    EXPECT_NEAR(n.water_sky_tint.b, 0.26f * 0.8f, 1e-6);
    EXPECT_FLOAT_EQ(n.fog_density, 0.5f);
    EXPECT_FLOAT_EQ(n.fog_begin, 30.0f);
    EXPECT_FLOAT_EQ(DistrictLight::setup("sunset", false, true).fog_end, 90.0f);  // no fogF: 90 m
}

TEST(DistrictLight, ViewRulesForGameViewOverviewAndLevelCamera) {
    // A level camera: the view point is 30 m ahead.
    auto level = DistrictLight::view(glm::vec3(0, 10, 0), glm::vec3(0, 0, -1), 30.0f, true);
    EXPECT_NEAR(level.dist, 30.0f, 1e-4);
    EXPECT_NEAR(level.target.z, -30.0f, 1e-4);
    // The tilted game view: fog from 0.9 dist to dist + 115, rain shown, overview parts off.
    const glm::vec3 down = glm::normalize(glm::vec3(0, -1, -1));
    auto game = DistrictLight::view(glm::vec3(0, 20.9f, 20), down, 30.0f, true);
    EXPECT_NEAR(game.target.y, 0.9f, 1e-4);
    EXPECT_NEAR(game.fog_begin, 0.9f * game.dist, 1e-3);
    EXPECT_NEAR(game.fog_end, game.dist + 115.0f, 1e-3);
    EXPECT_TRUE(game.rain_shown);
    EXPECT_FALSE(game.outskirts);
    EXPECT_TRUE(game.lamp_lights);
    // The full overview: fog spans 2 to 3 view distances; rain and lamp lights hidden.
    auto top = DistrictLight::view(glm::vec3(0, 200.9f, 0), glm::vec3(0, -1, 0), 7.0f, true);
    EXPECT_NEAR(top.fog_begin, 2.0f * top.dist, 1e-2);
    EXPECT_NEAR(top.fog_end, 3.0f * top.dist, 1e-2);
    EXPECT_FALSE(top.rain_shown);
    EXPECT_FALSE(top.lamp_lights);
    EXPECT_TRUE(top.outskirts);
}

TEST(DistrictLight, ShadowRangeUsesTheViewHeightAlsoWhenNoRainFalls) {
    const glm::vec3 down = glm::normalize(glm::vec3(0, -1, -1));
    const auto dry = DistrictLight::view(glm::vec3(0, 40.9f, 40), down, 30.0f, false);
    const auto wet = DistrictLight::view(glm::vec3(0, 40.9f, 40), down, 30.0f, true);
    // The view meets the ground 40 m below at 45 degrees: 56.57 m away, a half-height of
    // 56.57 tan 15 = 15.16 m there, so the shadows reach 56.57 + 2.6 x 15.16 = 95.98 m.
    EXPECT_NEAR(dry.dist, 56.569f, 1e-3);
    EXPECT_NEAR(dry.z, 15.157f, 1e-3);
    EXPECT_NEAR(dry.shadow_range, 95.978f, 1e-3);
    // Close up and far away the range stays within its bounds.
    EXPECT_FLOAT_EQ(DistrictLight::view(glm::vec3(0, 2.9f, 2), down, 30.0f, false).shadow_range, 40.0f);
    EXPECT_FLOAT_EQ(DistrictLight::view(glm::vec3(0, 200.9f, 200), down, 30.0f, false).shadow_range, 220.0f);
    EXPECT_FLOAT_EQ(dry.shadow_range, wet.shadow_range);
    EXPECT_GT(dry.shadow_range, dry.dist + 1.0f);
    EXPECT_FALSE(dry.rain_shown);
}

TEST_F(DistrictBuild, FrameSetsShadowRangeAndFogFromTheCameraInDryWeather) {
    engine::Json q{{"shadows", true}, {"post", true}, {"interiors", true}};
    auto d = District::make_headless(StageLook{}, "base", 2, q);
    auto node = DistrictBuilder::build(*d, StageLook{}, &world);
    ASSERT_TRUE(node);
    ASSERT_TRUE(node->sun->shadows);
    EXPECT_FALSE(d->falling());
    engine::Camera3D cam;
    cam.position = glm::vec3(0, 40.9f, 40);
    cam.basis = glm::mat3(glm::vec3(1, 0, 0), glm::normalize(glm::vec3(0, 1, -1)),
                          glm::normalize(glm::vec3(0, 1, 1)));
    cam.fov = 30.0f;
    node->frame(1.0 / 60.0, &cam);
    const auto expect = DistrictLight::view(cam.position, cam.forward(), cam.fov, false);
    EXPECT_FLOAT_EQ(node->sun->shadow_max_distance, expect.shadow_range);
    EXPECT_GT(node->sun->shadow_max_distance, 40.0f);
    EXPECT_FLOAT_EQ(node->env->fog_begin, expect.fog_begin);
    EXPECT_NEAR(node->wind_clock(), 1.0 / 60.0, 1e-12);
    const float speed = glm::length(node->wind());
    EXPECT_GE(speed, 0.55f - 1e-4f);
    EXPECT_LE(speed, 3.05f + 1e-4f);
}

}  // namespace
}  // namespace zk
