// What the drawn district hands its shaders: wetness uniforms after a splash or a soaking, the
// harbour's own water material, every lamp and fire light within the renderer's slots on the
// top tier, the post effects by quality, and the rain drop counts by device.
#include <gtest/gtest.h>

#include "engine/gfx/shader.h"
#include "engine/res/resources.h"
#include "world/draw/district_builder.h"
#include "world/draw/street_fires.h"
#include "world/world_data.h"

namespace zk {
namespace {

class DistrictFx : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
        engine::Shader::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    }
    engine::RenderWorld world;
};

const engine::UniformValue* param(const DistrictNode& n, const char* cls, const char* name) {
    return n.city_mats.at(cls)->param(name);
}

TEST_F(DistrictFx, SplashAndSoakingReachTheCityMaterialsAfterOneUpdate) {
    auto d = District::make_headless(StageLook{}, "base", 2);
    auto node = DistrictBuilder::build(*d, StageLook{}, &world);
    ASSERT_TRUE(node);
    ASSERT_TRUE(param(*node, "opaque", "cannon_tex")) << "the wet grid reaches the materials at build";
    const GroundRect c = *d->cam_limits();
    const glm::dvec3 at(c.x + 20.5, 0.0, c.z + 20.5);

    // A bottle splash: one patch entry with its centre, radius and full life.
    d->add_wet_source(at, 1.0, 14.0);
    d->update(1.0 / 30.0);
    for (const char* cls : DistrictNode::CLASSES) {
        const auto* p = param(*node, cls, "patches");
        ASSERT_TRUE(p && p->get<std::vector<glm::vec4>>()) << cls;
        const auto& v = *p->get<std::vector<glm::vec4>>();
        ASSERT_EQ(v.size(), 16u);
        EXPECT_NEAR(v[0].x, at.x, 1e-3);
        EXPECT_NEAR(v[0].y, at.z, 1e-3);
        EXPECT_FLOAT_EQ(v[0].z, 1.0f);
        EXPECT_GT(v[0].w, 0.99f);
        EXPECT_EQ(v[1], glm::vec4(0.0f));
    }

    // A water-cannon soaking: the grid turns on and its texture holds the wet cells.
    EXPECT_EQ(*param(*node, "glass", "cannon_on")->get<float>(), 0.0f);
    d->add_wet_source(at, 1.5, 90.0);
    d->update(0.3);
    EXPECT_EQ(*param(*node, "glass", "cannon_on")->get<float>(), 1.0f);
    const glm::vec4 rect = *param(*node, "opaque", "cannon_rect")->get<glm::vec4>();
    EXPECT_FLOAT_EQ(rect.z, static_cast<float>(d->cannon_w()));
    ASSERT_TRUE(node->cannon_tex);
    const int gx = static_cast<int>(at.x - c.x), gz = static_cast<int>(at.z - c.z);
    EXPECT_GT(node->cannon_tex->image().data()[static_cast<size_t>(gz * d->cannon_w() + gx)], 40);
}

TEST_F(DistrictFx, HarbourWaterHasItsOwnMaterialFedByThePreset) {
    StageLook look;
    look.time = "sunset";
    auto d = District::make_headless(look, "harbour", 2);
    auto node = DistrictBuilder::build(*d, look, &world);
    ASSERT_TRUE(node && node->water_node && node->water_mat);
    EXPECT_EQ(node->water_node->material_override, node->water_mat);
    for (const auto& [cls, m] : node->city_mats) EXPECT_NE(node->water_mat, m) << cls;
    ASSERT_TRUE(node->water_mat->shader());
    EXPECT_NE(node->water_mat->shader()->code().find("sky_tint"), std::string::npos);
    ASSERT_TRUE(node->water_mat->param("noise_tex"));
    EXPECT_EQ(*node->water_mat->param("sky_tint")->get<glm::vec3>(), node->light().water_sky_tint);
    EXPECT_EQ(*node->water_mat->param("sun_dir")->get<glm::vec3>(), node->light().dir);
    // The base district has no sea.
    auto b = District::make_headless(look, "base", 2);
    auto bn = DistrictBuilder::build(*b, look, &world);
    ASSERT_TRUE(bn);
    EXPECT_FALSE(bn->water_mat);
}

TEST_F(DistrictFx, TopTierLightsEveryLampLightAndFireLightWithinTheSlots) {
    StageLook look;
    look.time = "night";
    for (const char* id : {"harbour", "emergency"}) {
        engine::RenderWorld w;
        auto d = District::make_headless(look, id, 2);
        auto node = DistrictBuilder::build(*d, look, &w);
        ASSERT_TRUE(node) << id;
        node->attach();
        ASSERT_GT(node->fires->spot_count(), 0) << id;
        const size_t fire_lights = node->fires->lights().size();
        EXPECT_EQ(fire_lights, static_cast<size_t>(std::min(4, node->fires->spot_count()))) << id;
        EXPECT_EQ(node->lamp_lights.size(), 6u) << id;
        // Every light the district places has a slot of its own in the renderer.
        EXPECT_EQ(w.point_lights.size(), 6u) << id;
        EXPECT_LE(fire_lights + 6, static_cast<size_t>(engine::RenderWorld::MAX_POINT_LIGHTS)) << id;
        node->detach();
    }
}

TEST_F(DistrictFx, PostEffectsFollowTheQualityRecord) {
    for (const bool post : {true, false}) {
        engine::Json q = {{"post", post}};
        auto d = District::make_headless(StageLook{}, "base", 2, q);
        auto node = DistrictBuilder::build(*d, StageLook{}, &world);
        ASSERT_TRUE(node && node->env);
        const engine::Environment& e = *node->env;
        EXPECT_EQ(e.glow.enabled, post);
        EXPECT_EQ(e.adjust.enabled, post);
        EXPECT_EQ(e.ssao.enabled, post);  // no renderer: not the reduced one
        EXPECT_FLOAT_EQ(e.glow.hdr_threshold, 1.15f);
        EXPECT_FLOAT_EQ(e.glow.intensity, 0.55f);
        EXPECT_FLOAT_EQ(e.adjust.saturation, 1.04f);
        EXPECT_FLOAT_EQ(e.ssao.intensity, 1.6f);
        EXPECT_TRUE(e.sky_material);
        // The hemisphere: light from above is brighter than from the ground.
        ASSERT_TRUE(e.ambient_ground_color);
        EXPECT_GT(e.ambient_color.g, e.ambient_ground_color->g);
    }
}

TEST(DistrictRain, DropCountsByDeviceTierAndKind) {
    struct Case {
        const char* kind;
        bool mobile;
        int tier, drops;
    };
    for (const Case& c : {Case{"drizzle", false, 2, 2400}, Case{"thunder", false, 0, 3360},
                          Case{"heavy", false, 1, 5280}, Case{"drizzle", true, 0, 900},
                          Case{"thunder", true, 0, 1260}, Case{"heavy", true, 0, 1980},
                          Case{"drizzle", true, 1, 1500}, Case{"thunder", true, 2, 2100},
                          Case{"heavy", true, 2, 3300}})
        EXPECT_EQ(DistrictBuilder::rain_drops(c.kind, c.mobile, c.tier), c.drops) << c.kind << c.mobile << c.tier;
}

}  // namespace
}  // namespace zk
