// Street-fire visuals: spot limit, per-level counts, putting out and flaring up, steam, and the
// lights that follow the fires nearest the camera.
#include "world/draw/street_fires.h"

#include <gtest/gtest.h>

#include "engine/gfx/camera.h"
#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/render_world.h"

namespace zk {
namespace {

engine::RenderWorld world;

std::vector<LayoutFire> row(int n, double gap = 10.0) {
    std::vector<LayoutFire> v;
    for (int i = 0; i < n; i++) v.push_back(LayoutFire{i * gap, 0.0, 0.3, 1.0, 0.0});
    return v;
}

TEST(StreetFires, NoSpotsMakeNoLayers) {
    StreetFires f(&world);
    f.setup({}, 2, true);
    EXPECT_EQ(f.layer(0), nullptr);
    EXPECT_TRUE(f.lights().empty());
    f.update(0.1, nullptr, 0.0);
    f.start_fire(V3(0.0));
    f.extinguish(V3(0.0), 0.8);
    EXPECT_FALSE(f.is_lit(0));
}

TEST(StreetFires, OnlySixteenSpotsAndCountsPerLevel) {
    struct Case {
        int fx, fl, em, pu;
    } cases[] = {{0, 4, 6, 10}, {-1, 4, 6, 10}, {1, 5, 12, 18}, {2, 5, 12, 18}};
    for (const Case& c : cases) {
        StreetFires f(&world);
        f.setup(row(20), c.fx, false);
        ASSERT_EQ(f.spot_count(), 16);
        EXPECT_EQ(f.layer(StreetFires::FLAMES)->multimesh->instance_count(), 16 * c.fl) << c.fx;
        EXPECT_EQ(f.layer(StreetFires::EMBERS)->multimesh->instance_count(), 16 * c.em);
        EXPECT_EQ(f.layer(StreetFires::SMOKE)->multimesh->instance_count(), 16 * c.pu);
        EXPECT_EQ(f.layer(StreetFires::GLOW)->multimesh->instance_count(), 16);
    }
    StreetFires f(&world);
    f.setup(row(20), 2, false);
    f.extinguish(V3(170.0, 0.0, 0.0), 0.8);  // the 18th record: not drawn, not reached
    for (int i = 0; i < 16; i++) EXPECT_TRUE(f.is_lit(i));
}

TEST(StreetFires, PutOutSteamsAndFlaresUpAtThirtyPercent) {
    StreetFires f(&world);
    f.setup({LayoutFire{0, 0, 0.3, 1, 0}, LayoutFire{1.3, 0, 0.3, 1, 0}, LayoutFire{1.5, 0, 0.3, 1, 0}}, 2,
            false);
    f.extinguish(V3(0.0), 0.8);  // reaches 1.4 m
    EXPECT_FALSE(f.is_lit(0));
    EXPECT_FALSE(f.is_lit(1));
    EXPECT_TRUE(f.is_lit(2));
    f.extinguish(V3(0.0), 0.8);
    EXPECT_FLOAT_EQ(f.steam(0), 1.0f);  // not 1.5
    f.update(1.0, nullptr, 0.0);
    EXPECT_NEAR(f.steam(0), 0.65f, 1e-6f);
    // Uploaded: the flame's strength and steam channels, the glow's strength.
    EXPECT_EQ(f.layer(StreetFires::FLAMES)->multimesh->instance_custom_data(0).y, 0.0f);
    EXPECT_NEAR(f.layer(StreetFires::SMOKE)->multimesh->instance_custom_data(0).z, 0.65f, 1e-6f);
    EXPECT_EQ(f.layer(StreetFires::GLOW)->multimesh->instance_custom_data(0).x, 0.0f);
    EXPECT_EQ(f.layer(StreetFires::GLOW)->multimesh->instance_custom_data(2).x, 1.0f);

    f.start_fire(V3(0.1, 5.0, 0.0));
    EXPECT_FLOAT_EQ(f.strength(0), 0.3f);
    f.start_fire(V3(1.5, 0.0, 0.0));  // a burning spot keeps its 1.0
    EXPECT_FLOAT_EQ(f.strength(2), 1.0f);
    f.start_fire(V3(10.0, 0.0, 0.0));  // 3 m or more from every spot: nothing
    EXPECT_FALSE(f.is_lit(1));
}

TEST(StreetFires, SetStrengthIgnoresSmallChangesAndSteamsOnlyWhenLowered) {
    StreetFires f(&world);
    f.setup(row(2), 2, false);
    f.set_strength(0, 0.99);
    EXPECT_FLOAT_EQ(f.strength(0), 1.0f);
    f.set_strength(0, 0.5);
    EXPECT_FLOAT_EQ(f.strength(0), 0.5f);
    EXPECT_FLOAT_EQ(f.steam(0), 0.5f);
    f.set_strength(1, 1.0);
    f.set_strength(0, 0.9);
    EXPECT_FLOAT_EQ(f.steam(0), 0.5f);  // raising adds none
    f.set_strength(7, 0.0);             // outside the spots
    f.set_strength(-1, 0.0);
    EXPECT_TRUE(f.is_lit(1));
}

TEST(StreetFires, LightsFollowTheNearestLitFires) {
    StreetFires f(&world);
    f.setup(row(6), 2, true);
    ASSERT_EQ(f.lights().size(), 4u);
    f.set_strength(0, 0.04);  // too weak to carry a light
    engine::Camera3D cam;
    cam.position = glm::vec3(0.0f, 5.0f, 0.0f);
    f.update(0.016, &cam, 0.0);
    // Lit spots 1..5 by distance from x = 0: 1, 2, 3, 4 carry the lights.
    for (int j = 0; j < 4; j++) {
        ASSERT_TRUE(f.lights()[static_cast<size_t>(j)]->visible);
        EXPECT_FLOAT_EQ(f.lights()[static_cast<size_t>(j)]->position.x, 10.0f * (j + 1));
        EXPECT_FLOAT_EQ(f.lights()[static_cast<size_t>(j)]->position.y, 1.1f);
    }
    // Not before 0.3 s has passed.
    cam.position = glm::vec3(50.0f, 5.0f, 0.0f);
    f.update(0.1, &cam, 0.0);
    EXPECT_FLOAT_EQ(f.lights()[0]->position.x, 10.0f);
    f.update(0.25, &cam, 0.0);
    EXPECT_FLOAT_EQ(f.lights()[0]->position.x, 50.0f);
}

}  // namespace
}  // namespace zk
