// The character renderer on Mesa's software GL: a few characters of each kind under the sun,
// posed by their clips, coloured from their looks, with blob shadows.
#include <cmath>

#include "../../engine/render/gl_fixture.h"
#include "chars/crowd_renderer.h"
#include "engine/core/rng.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/res/resources.h"

namespace zk {
namespace {

using engine::test::GlFixture;

class CrowdRender : public GlFixture {};

float luma(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST_F(CrowdRender, EachKindDrawsPosedAndColoured) {
    ASSERT_TRUE(dev);
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    engine::RenderWorld world;
    auto env = std::make_shared<engine::Environment>();
    env->background_color = {0.55f, 0.65f, 0.8f};
    env->ambient_color = {0.6f, 0.65f, 0.75f};
    env->ambient_energy = 0.4f;
    env->tonemap = engine::ToneMap::Agx;
    env->white = 16.0f;
    world.environment = env;
    auto sun = std::make_shared<engine::DirectionalLight>();
    sun->direction = glm::normalize(glm::vec3(-0.5f, -1.0f, -0.6f));
    sun->energy = 2.2f;
    sun->shadows = true;
    sun->shadow_max_distance = 40.0f;
    world.sun = sun;
    auto ground_mat = std::make_shared<engine::StandardMaterial>();
    ground_mat->albedo_color = {0.5f, 0.5f, 0.48f, 1.0f};
    auto ground = std::make_shared<engine::MeshInstance>();
    ground->mesh = std::make_shared<engine::Mesh>();
    ground->mesh->add_surface(engine::PrimitiveMesh::plane({60.0f, 60.0f}), ground_mat);
    world.add(ground);

    engine::Camera3D cam;
    cam.look_at_from({0.0f, 4.0f, 9.0f}, {0.0f, 1.0f, 0.0f});
    cam.fov = 50.0f;
    CrowdRenderer crowd(&world);
    crowd.view_aspect = float(W) / H;
    crowd.ensure_loaded();
    crowd.setup(&cam, {{"lod", 2}});
    ASSERT_TRUE(crowd.kind_rt(0) && crowd.kind_rt(1) && crowd.kind_rt(2));

    // Officers in front, blue uniforms; protesters behind in bright tops, one throwing.
    engine::Rng rng(5);
    const engine::Json officer = CrowdRenderer::police_look(
        {{"officer", {{"variety", false}, {"uniform", "#2040c0"}, {"pants", "#2040c0"}}}}, rng, nullptr);
    std::vector<int> police;
    const char* police_anims[] = {"idle", "brace", "aim"};
    for (int i = 0; i < 3; i++) {
        const int id = crowd.spawn(Name("police"), officer);
        crowd.set_xform(id, V3(-2.0 + i * 2.0, 0.0, 2.0), 0.0);
        crowd.set_anim(id, Name(police_anims[i]), 0.5);
        police.push_back(id);
    }
    const char* kinds[] = {"protester_male", "protester_female"};
    const char* anims[] = {"walk", "throw", "chant"};
    for (int k = 0; k < 2; k++) {
        for (int i = 0; i < 3; i++) {
            engine::Json look = CrowdRenderer::random_protester_look_of(Name(kinds[k]), rng);
            look["tints"]["top"] = k == 0 ? "#e03020" : "#f0c020";
            const int id = crowd.spawn(Name(kinds[k]), look);
            crowd.set_xform(id, V3(-3.0 + i * 3.0, 0.0, -1.0 - k * 2.5), 3.14159 * (0.8 + 0.2 * i));
            crowd.set_anim(id, Name(anims[i]), 0.6);
        }
    }
    crowd.frame_step(1.0 / 60.0);
    renderer->render(world, cam, view());
    const engine::Image img = read(target, W, H);
    save(img, "crowd_kinds.png");
    EXPECT_EQ(renderer->program_failures(), 0);

    auto at = [&](glm::vec3 p) {
        const glm::vec2 px = cam.unproject_position(p, {W, H});
        return img.get_pixel(int(px.x), int(px.y));
    };
    // The officers' trousers are blue, not sky or ground.
    for (int i = 0; i < 3; i++) {
        const glm::vec4 c = at({-2.0f + i * 2.0f - 0.1f, 0.75f, 2.08f});
        EXPECT_GT(c.b, c.r + 0.05f) << "officer " << i;
    }
    // A red and a yellow top among the protesters.
    const glm::vec4 red = at({-3.0f, 1.25f, -1.0f}), yellow = at({0.0f, 1.25f, -3.5f});
    EXPECT_GT(red.r, red.b + 0.1f);
    EXPECT_GT(yellow.g, yellow.b + 0.1f);
    // The ground beside them stays lit.
    const glm::vec4 ground_far = at({2.5f, 0.0f, 3.5f});
    EXPECT_GT(luma(ground_far), 0.1f);
    EXPECT_GT(crowd.stats()["draw_calls"].get<int>(), 5);
}

}  // namespace
}  // namespace zk
