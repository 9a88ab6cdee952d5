// The dressings drawn on Mesa's software GL: the harbour from the battle's default camera and
// from above the quay (cranes, containers, terminal, ferry); the emergency district's mast,
// planters and mountain ring from a high view.
#include <algorithm>
#include <memory>

#include "district_shot.h"
#include "world/draw/district_builder.h"
#include "world/world_data.h"

namespace zk {
namespace {

class DressingRender : public test::DistrictGl {};

TEST_F(DressingRender, HarbourFromTheDefaultCameraAndOverTheQuay) {
    ASSERT_TRUE(dev);
    const StageLook look = WorldData::look(5);  // the sunset harbour
    auto d = District::make_headless(look, "harbour", 2);
    auto node = DistrictBuilder::build(*d, look, &world);
    ASSERT_TRUE(node);
    node->attach();
    if (node->rain_node) node->rain_node->visible = false;

    CameraRig rig;
    pose_opening(rig, *d);
    node->frame(1.0 / 60.0, &rig.cam);
    renderer->render(world, rig.cam, view());
    save(read(target, W, H), "harbour_default.png");

    // Over the quay: the cranes and the ferry stand out against the sea.
    engine::Camera3D cam = rig.cam;
    cam.look_at_from(glm::vec3(-10, 45, -20), glm::vec3(25, 5, 45));
    node->frame(1.0 / 60.0, &cam);
    renderer->render(world, cam, view());
    const engine::Image img = read(target, W, H);
    save(img, "harbour_quay.png");
    EXPECT_GT(test::luma_range(img), 0.25f);

    // Probe the picture where the layout puts the dressings: the open sea past the ferry, the
    // cranes' machinery houses (painted in the crane colours) and the ferry's white decks.
    ASSERT_TRUE(d->layout);
    const LayoutDressing& dr = d->layout->dressing;
    ASSERT_EQ(dr.cranes.size(), 2u);
    ASSERT_TRUE(dr.ferry && dr.qx);
    const auto at = [&](glm::dvec3 p) {
        const glm::vec2 px = cam.unproject_position(glm::vec3(p), glm::vec2(W, H));
        EXPECT_FALSE(cam.is_position_behind(glm::vec3(p)));
        EXPECT_TRUE(px.x >= 1 && px.y >= 1 && px.x < W - 1 && px.y < H - 1) << p.x << "," << p.z;
        glm::vec4 sum(0);  // a 3x3 mean, so one speck of foam or a seam does not decide
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                sum += img.get_pixel(std::clamp(int(px.x) + dx, 0, W - 1), std::clamp(int(px.y) + dy, 0, H - 1));
        return sum / 9.0f;
    };
    const auto apart = [](glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)); };
    // The water beside the quay, under the first crane's jib.
    const LayoutDressing::Crane& c0 = dr.cranes[0];
    const glm::vec4 sea = at({*dr.qx + 12, 0, c0.z + 6});
    // The first crane's machinery house is yellow: warm and bright over the dark water.
    const glm::vec4 yellow = at({c0.x, c0.height + 2.6, c0.z});
    EXPECT_GT(apart(yellow, sea), 0.3f);
    EXPECT_GT(yellow.r, yellow.b + 0.3f);
    EXPECT_GT(yellow.g, yellow.b + 0.2f);
    EXPECT_GT(engine::test::luma(yellow), engine::test::luma(sea) + 0.2f);
    // The ferry's white decks, brighter than the sea.
    const LayoutDressing::Ferry& f = *dr.ferry;
    const glm::vec4 deck = at({f.x, 6.0, f.z - 0.04 * f.L});
    EXPECT_GT(engine::test::luma(deck), engine::test::luma(sea) + 0.3f);
    node->detach();
}

TEST_F(DressingRender, EmergencyMastPlantersAndMountains) {
    ASSERT_TRUE(dev);
    const StageLook look = WorldData::look(11);  // the night emergency district
    auto d = District::make_headless(look, "emergency", 2);
    auto node = DistrictBuilder::build(*d, look, &world);
    ASSERT_TRUE(node);
    node->attach();
    if (node->rain_node) node->rain_node->visible = false;
    engine::Camera3D cam;
    cam.look_at_from(glm::vec3(-30, 40, -40), glm::vec3(20, 8, 20));
    node->frame(1.0 / 60.0, &cam);
    renderer->render(world, cam, view());
    save(read(target, W, H), "emergency_dressing.png");
    // Close by: the radio mast over the olive containers.
    cam.look_at_from(glm::vec3(22, 24, -8), glm::vec3(28, 5, 4));
    node->frame(1.0 / 60.0, &cam);
    renderer->render(world, cam, view());
    save(read(target, W, H), "emergency_mast.png");
    node->detach();
}

}  // namespace
}  // namespace zk
