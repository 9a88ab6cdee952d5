// The character renderer on Mesa's software GL: a few characters of each kind under the sun,
// posed by their clips, coloured from their looks, with blob shadows.
#include <algorithm>
#include <cmath>

#include "../../engine/render/gl_fixture.h"
#include "chars/crowd_renderer.h"
#include "engine/core/rng.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/res/resources.h"

namespace zk {
namespace {

using engine::test::GlFixture;
using engine::test::luma;

class CrowdRender : public GlFixture {};

// A lit ground with three officers in front and three protesters of each kind behind them.
struct Stage {
    engine::RenderWorld world;
    engine::Camera3D cam;
    std::unique_ptr<CrowdRenderer> crowd;
};

void build(Stage& st, float aspect) {
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    engine::RenderWorld& world = st.world;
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

    st.cam.look_at_from({0.0f, 4.0f, 9.0f}, {0.0f, 1.0f, 0.0f});
    st.cam.fov = 50.0f;
    st.crowd = std::make_unique<CrowdRenderer>(&world);
    CrowdRenderer& crowd = *st.crowd;
    crowd.view_aspect = aspect;
    crowd.ensure_loaded();
    crowd.setup(&st.cam, {{"lod", 2}});
    ASSERT_TRUE(crowd.kind_rt(0) && crowd.kind_rt(1) && crowd.kind_rt(2));

    // Officers in front, blue uniforms; protesters behind in bright tops, one throwing.
    engine::Rng rng(5);
    engine::Json officer = CrowdRenderer::police_look(
        {{"officer", {{"variety", false}, {"uniform", "#2040c0"}, {"pants", "#2040c0"}}}}, rng, nullptr);
    officer["slots"]["held_shield"] = "none";  // the shield would hide the trousers probed below
    const char* police_anims[] = {"idle", "brace", "aim"};
    for (int i = 0; i < 3; i++) {
        const int id = crowd.spawn(Name("police"), officer);
        crowd.set_xform(id, V3(-2.0 + i * 2.0, 0.0, 2.0), 0.0);
        crowd.set_anim(id, Name(police_anims[i]), 0.5);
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
}

void check(const engine::Image& img, const Stage& st) {
    const int W = img.width(), H = img.height();
    auto at = [&](glm::vec3 p) {
        const glm::vec2 px = st.cam.unproject_position(p, {W, H});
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
    EXPECT_GT(luma(at({2.5f, 0.0f, 3.5f})), 0.1f);
    EXPECT_GT(st.crowd->stats()["draw_calls"].get<int>(), 5);
}

// Close up a protester shows a face: warm skin, dark eyes and brows, and hair above it.
TEST_F(CrowdRender, CloseUpShowsAFace) {
    ASSERT_TRUE(dev);
    Stage st;
    build(st, float(W) / H);
    engine::Rng rng(2);
    engine::Json look = CrowdRenderer::random_protester_look_of(Name("protester_male"), rng);
    look["slots"]["face"] = "none";
    look["slots"]["headwear"] = "none";
    look["slots"]["hair"] = "short";
    look["skin"] = "skin_1";
    look["tints"]["hair"] = "#1a1410";
    const int id = st.crowd->spawn(Name("protester_male"), look);
    st.crowd->set_xform(id, V3(0.0, 0.0, 6.0), 0.0);
    st.crowd->set_anim(id, Name("idle"), 0.0);
    st.crowd->frame_step(1.0 / 60.0);
    st.cam.look_at_from({0.0f, 1.64f, 6.9f}, {0.0f, 1.62f, 6.0f});
    st.cam.fov = 30.0f;
    renderer->render(st.world, st.cam, view());
    const engine::Image img = read(target, W, H);
    save(img, "crowd_face.png");
    auto at = [&](glm::vec3 p) {
        const glm::vec2 px = st.cam.unproject_position(p, {W, H});
        return img.get_pixel(int(px.x), int(px.y));
    };
    const glm::vec4 cheek = at({0.045f, 1.625f, 6.1f}), hair = at({0.0f, 1.75f, 6.04f});
    // The darkest spot across the eyes and brows.
    const glm::vec2 lo = st.cam.unproject_position({-0.05f, 1.68f, 6.11f}, {W, H}),
                    hi = st.cam.unproject_position({0.05f, 1.64f, 6.11f}, {W, H});
    float eyes = 1.0f;
    for (int y = int(lo.y); y <= int(hi.y); y++)
        for (int x = int(lo.x); x <= int(hi.x); x++) eyes = std::min(eyes, luma(img.get_pixel(x, y)));
    EXPECT_GT(cheek.r, cheek.b + 0.05f) << "skin is warm";
    EXPECT_LT(eyes, luma(cheek) * 0.5f) << "eyes and brows stand out from the skin";
    EXPECT_LT(luma(hair), luma(cheek) * 0.6f) << "dark hair above the face";
}

TEST_F(CrowdRender, EachKindDrawsPosedAndColoured) {
    ASSERT_TRUE(dev);
    Stage st;
    build(st, float(W) / H);
    renderer->render(st.world, st.cam, view());
    const engine::Image img = read(target, W, H);
    save(img, "crowd_kinds.png");
    EXPECT_EQ(renderer->program_failures(), 0);
    check(img, st);
}

// The phone dialect: the character shaders (shadow casters too) compile on OpenGL ES 3.0 and
// draw the same picture.
TEST_F(CrowdRender, KindsDrawOnOpenGlEs) {
    ASSERT_TRUE(dev);
    engine::WindowOptions o;
    o.width = W;
    o.height = H;
    o.hidden = true;
    o.vsync = false;
    o.gles = true;
    std::unique_ptr<engine::Window> es = engine::Window::open(o);
    if (!es || !es->is_gles()) {
        window()->make_current();
        GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    }
    {
        engine::GlDevice es_dev;
        es_dev.set_window_size(W, H);
        engine::Renderer es_renderer(es_dev);
        engine::TargetDesc d;
        d.w = W;
        d.h = H;
        d.depth = false;
        const engine::TargetHandle t = es_dev.create_target(d);
        Stage st;
        build(st, float(W) / H);
        // Real shadows too, so that the shadow casters' shader compiles in this dialect as well.
        st.crowd->apply_quality({{"shadows", true}});
        st.crowd->frame_step(0.0);
        engine::ViewDesc v;
        v.target = t;
        v.width = W;
        v.height = H;
        es_renderer.render(st.world, st.cam, v);
        engine::Image img(W, H);
        EXPECT_TRUE(es_dev.read_pixels(t, 0, 0, W, H, img.data().data()));
        save(img, "crowd_kinds_gles.png");
        EXPECT_EQ(es_renderer.program_failures(), 0);
        check(img, st);
    }
    window()->make_current();
}

}  // namespace
}  // namespace zk
