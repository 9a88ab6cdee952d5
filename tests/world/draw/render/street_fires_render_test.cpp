// Street fires at night on Mesa's software GL: two burning heaps over a dark ground, one just
// put out and steaming.
#include <memory>

#include "../../../engine/render/gl_fixture.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/shader.h"
#include "engine/res/resources.h"
#include "world/draw/street_fires.h"

namespace zk {
namespace {

using engine::test::GlFixture;
using engine::test::luma;

class StreetFiresRender : public GlFixture {};

TEST_F(StreetFiresRender, BurningHeapsGlowAndTheDousedOneDoesNot) {
    ASSERT_TRUE(dev);
    // The plain GL fixture sets no roots, so they are set here, ahead of the render that needs the
    // shaders.
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    engine::Shader::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    engine::RenderWorld world;
    world.environment = std::make_shared<engine::Environment>();
    world.environment->background_color = {0.02f, 0.02f, 0.05f};
    world.environment->ambient_color = {0.08f, 0.08f, 0.1f};
    auto ground_mat = std::make_shared<engine::StandardMaterial>();
    ground_mat->albedo_color = {0.2f, 0.2f, 0.2f, 1.0f};
    auto ground = std::make_shared<engine::MeshInstance>();
    ground->mesh = std::make_shared<engine::Mesh>();
    ground->mesh->add_surface(engine::PrimitiveMesh::plane({60.0f, 60.0f}), ground_mat);
    world.add(ground);

    StreetFires fires(&world);
    fires.setup({LayoutFire{-3.0, 0.0, 0.3, 1.2, 0.0}, LayoutFire{3.0, 0.0, 0.3, 1.0, 0.0},
                 LayoutFire{0.0, -6.0, 0.3, 1.0, 0.0}},
                2, true);
    // Hits only the third heap: the other two stand about 6.7 m away (3 across, 6 along). It comes
    // before update(), which uploads the new strength and steam to the layers.
    fires.extinguish(V3(0.0, 0.0, -6.0), 0.8);
    engine::Camera3D cam;
    cam.look_at_from({0.0f, 5.0f, 11.0f}, {0.0f, 1.0f, -1.0f});
    fires.update(0.016, &cam, 1000.0);
    // The empty deleter keeps the world from freeing layers it does not own, so `fires` has to
    // stay alive until the render is done.
    for (int l = 0; l < 4; l++) world.add(std::const_pointer_cast<engine::MultiMeshInstance>(
        std::shared_ptr<const engine::MultiMeshInstance>(fires.layer(l), [](const auto*) {})));
    for (const auto& l : fires.lights()) world.add(l);
    world.time = 1.0;

    renderer->render(world, cam, view());
    EXPECT_EQ(renderer->program_failures(), 0);
    const engine::Image img = read(target, W, H);
    save(img, "street_fires.png");
    // Colour of the pixel a world point falls on. There is no bounds check, so points must lie
    // within this camera's view.
    auto px = [&](const glm::vec3& p) {
        const glm::vec2 s = cam.unproject_position(p, glm::vec2(W, H));
        return img.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const glm::vec4 flame = px({-3.0f, 0.7f, 0.0f}), dark = px({0.0f, 0.0f, 6.0f});
    EXPECT_GT(luma(flame), luma(dark) + 0.3f);
    // This point is 2.5 m from the first heap's centre. The ground is grey and the ambient
    // slightly blue, so red above blue has to come from the fire.
    const glm::vec4 glow = px({-1.5f, 0.0f, 2.0f});  // the ground lit around the heap
    EXPECT_GT(glow.r, glow.b + 0.05f);
    // Measured against the flame, not the dark ground, which leaves room for steam to show here.
    EXPECT_LT(luma(px({0.0f, 0.5f, -6.0f})), luma(flame) - 0.2f);
}

}  // namespace
}  // namespace zk
