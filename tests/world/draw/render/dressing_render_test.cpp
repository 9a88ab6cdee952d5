// The dressings drawn on Mesa's software GL: the harbour from the battle's default camera and
// from above the quay (cranes, containers, terminal, ferry); the emergency district's mast,
// planters and mountain ring from a high view.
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
