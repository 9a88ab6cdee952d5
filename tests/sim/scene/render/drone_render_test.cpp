// The armory's drone on Mesa's software GL: body painted from a look, lights, blades and the
// rotor blur discs, seen from above the nose.
#include <glm/gtc/matrix_transform.hpp>

#include "../../../engine/render/gl_fixture.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_world.h"
#include "engine/res/resources.h"
#include "sim/scene/drone_model.h"

namespace zk {
namespace {

using engine::test::GlFixture;

class DroneRender : public GlFixture {};

TEST_F(DroneRender, PaintedBodyDrawsUnderTheLights) {
    ASSERT_TRUE(dev);
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    engine::RenderWorld world;
    auto env = std::make_shared<engine::Environment>();
    env->background_color = {0.9f, 0.9f, 0.92f};
    env->ambient_color = {0.7f, 0.7f, 0.75f};
    env->ambient_energy = 0.5f;
    world.environment = env;
    auto sun = std::make_shared<engine::DirectionalLight>();
    sun->direction = glm::normalize(glm::vec3(-0.3f, -1.0f, -0.4f));
    sun->energy = 2.0f;
    world.sun = sun;
    auto drone = DroneModel::build(2, &world);
    drone->paint({{"body", "#c02020"}, {"finish", "gloss"}});
    drone->spin(0.3);
    drone->mesh_instance->transform = glm::scale(glm::mat4(1.0f), glm::vec3(DroneModel::SCALE));
    world.add(drone->mesh_instance);
    engine::Camera3D cam;
    cam.look_at_from({1.6f, 1.3f, 1.2f}, {0.0f, 0.0f, 0.0f});
    cam.fov = 40.0f;
    renderer->render(world, cam, view());
    const engine::Image img = read(target, W, H);
    save(img, "drone.png");
    EXPECT_EQ(renderer->program_failures(), 0);
    // The hull at the centre is the painted red.
    const glm::vec2 px = cam.unproject_position({0.0f, 0.09f, 0.0f}, {W, H});
    const glm::vec4 c = img.get_pixel(int(px.x), int(px.y));
    EXPECT_GT(c.r, c.g + 0.15f);
    EXPECT_GT(c.r, c.b + 0.15f);
}

}  // namespace
}  // namespace zk
