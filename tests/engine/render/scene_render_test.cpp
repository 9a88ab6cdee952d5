// The renderer on Mesa's software GL: a lit scene with shadows, fog and tone mapping; the
// instanced set in one draw; the two exact 32-bit vertex channels; a sub-view drawn once.
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/sub_view.h"
#include "gl_fixture.h"

namespace zk::engine::test {
namespace {

// Returns the concrete StandardMaterial pointer, not a base Material, so that box_field() can
// still set the vertex-colour flag on the result.
std::shared_ptr<StandardMaterial> lit(const glm::vec4& c) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = c;
    m->roughness = 0.9f;
    return m;
}

// Takes the mesh data by value and moves it into a new Mesh. A temporary is passed on without a
// copy, while a named MeshData stays intact for the caller. Each call builds its own Mesh, so two
// instances made here share none.
std::shared_ptr<MeshInstance> instance(MeshData d, std::shared_ptr<Material> m, const glm::mat4& xf) {
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(d), std::move(m));
    auto mi = std::make_shared<MeshInstance>();
    mi->mesh = mesh;
    mi->transform = xf;
    return mi;
}

// 1,000 boxes on a 50 x 20 grid, each with its own colour.
std::shared_ptr<MultiMeshInstance> box_field() {
    auto mm = std::make_shared<MultiMesh>();
    mm->mesh = std::make_shared<Mesh>();
    auto mat = lit(glm::vec4(1.0f));
    mat->vertex_color_use_as_albedo = true;
    mm->mesh->add_surface(PrimitiveMesh::box(glm::vec3(0.5f)), mat);
    mm->use_colors = true;
    mm->set_instance_count(1000);
    for (int i = 0; i < 1000; i++) {
        // Columns run along x from -20 to 19.2 and rows along z from -6 to -21.2; a height of 0.25
        // rests the half-unit boxes on y = 0. Box 123 has gx = 23 and gz = 2, so it stands at x =
        // -1.6, z = -7.6.
        const int gx = i % 50, gz = i / 50;
        const glm::vec3 p(-20.0f + gx * 0.8f, 0.25f, -6.0f - gz * 0.8f);
        mm->set_instance_transform(i, glm::translate(glm::mat4(1.0f), p));
        // Red steps through 0.4, 0.7 and 1.0 by column, blue through 0.4, 0.6, 0.8 and 1.0 by row,
        // so direct neighbours always differ. Box 123 gets red 1.0 and blue 0.8.
        mm->set_instance_color(i, glm::vec4(0.4f + 0.6f * (gx % 3) / 2.0f, 0.5f, 0.4f + 0.6f * (gz % 4) / 3.0f, 1.0f));
    }
    auto inst = std::make_shared<MultiMeshInstance>();
    inst->multimesh = mm;
    return inst;
}

struct Scene {
    RenderWorld world;
    Camera3D cam;
    // World points whose pixels the tests compare. They are tied to the layout in build(): all
    // three lie on the ground plane, so moving the wall, the sun or the fog range means checking
    // them again.
    glm::vec3 lit_probe{-6.0f, 0.0f, 5.0f}, shadow_probe{5.0f, 0.0f, 5.0f}, far_probe{0.0f, 0.0f, -170.0f};
    // Not only sampled: build() centres the two quads on these points, so a quad and its probe
    // move together.
    glm::vec3 cw_probe{-4.0f, 4.0f, 12.0f}, mirrored_probe{0.0f, 4.0f, 12.0f};
};

void build(Scene& s) {
    s.cam.look_at_from({0.0f, 9.0f, 26.0f}, {0.0f, 2.0f, 0.0f});
    s.cam.fov = 55.0f;
    auto env = std::make_shared<Environment>();
    env->background_color = {0.62f, 0.7f, 0.8f};
    env->ambient_color = {0.55f, 0.6f, 0.7f};
    env->ambient_energy = 0.35f;
    env->tonemap = ToneMap::Agx;
    env->exposure = 1.0f;
    env->white = 16.0f;
    env->fog_enabled = true;
    // Copied from the background, so this must follow its assignment. The horizon check relies on
    // the two colours being equal.
    env->fog_color = env->background_color;
    // The near ground probes are about 23 units from the camera, before the fog begins. The far
    // probe is about 196 away, past its end, yet still on the ground, which reaches z = -200.
    env->fog_begin = 30.0f;
    env->fog_end = 160.0f;
    s.world.environment = env;
    auto sun = std::make_shared<DirectionalLight>();
    // Slopes at 45 degrees with no z part, so a shadow is as long as its caster is high and keeps
    // its z range. The wall spans x 8 to 9 and z 1 to 9 and is 6 high: its shadow reaches x = 2
    // and covers the probe at x = 5, z = 5. The boxes, all at negative z, cannot shade either near
    // probe.
    sun->direction = glm::normalize(glm::vec3(-1.0f, -1.0f, 0.0f));
    sun->energy = 2.0f;
    sun->color = {1.0f, 0.95f, 0.85f};
    sun->shadows = true;
    sun->shadow_max_distance = 80.0f;
    s.world.sun = sun;

    s.world.add(instance(PrimitiveMesh::plane({400.0f, 400.0f}), lit({0.6f, 0.6f, 0.58f, 1.0f}), glm::mat4(1.0f)));
    // A wall whose shadow falls towards -x over the shadow probe.
    s.world.add(instance(PrimitiveMesh::box({1.0f, 6.0f, 8.0f}), lit({0.7f, 0.5f, 0.4f, 1.0f}),
                         glm::translate(glm::mat4(1.0f), {8.5f, 3.0f, 5.0f})));
    s.world.add(box_field());
    // One-sided quads facing the camera: as built, and mirrored (its winding turns).
    auto red = std::make_shared<UnshadedMaterial>();
    red->color = {1.0f, 0.1f, 0.1f, 1.0f};
    auto green = std::make_shared<UnshadedMaterial>();
    green->color = {0.1f, 1.0f, 0.1f, 1.0f};
    s.world.add(instance(PrimitiveMesh::quad({2.0f, 2.0f}), red, glm::translate(glm::mat4(1.0f), s.cw_probe)));
    // The scale is applied before the translation, so the quad flips about its own centre and
    // stays on its probe. A negative determinant reverses the triangle winding, and back-face
    // culling would drop the quad unless the renderer allows for it.
    s.world.add(instance(PrimitiveMesh::quad({2.0f, 2.0f}), green,
                         glm::scale(glm::translate(glm::mat4(1.0f), s.mirrored_probe), {-1.0f, 1.0f, 1.0f})));
}

// Valid only for a W x H image drawn with this same camera, since the projection uses the
// fixture's size. The position is cut to whole pixels, and nothing here checks that the point is
// in view.
glm::vec4 probe(const Image& img, const Camera3D& cam, const glm::vec3& p) {
    const glm::vec2 px = cam.unproject_position(p, {GlFixture::W, GlFixture::H});
    return img.get_pixel(static_cast<int>(px.x), static_cast<int>(px.y));
}

TEST_F(GlFixture, LitSceneShowsShadowsFogAndBothWindings) {
    ASSERT_TRUE(dev);
    Scene s;
    build(s);
    renderer->render(s.world, s.cam, view());
    const Image img = read(target, W, H);
    save(img, "scene_boxes.png");

    const glm::vec4 lit_px = probe(img, s.cam, s.lit_probe), shadow_px = probe(img, s.cam, s.shadow_probe);
    EXPECT_GT(luma(lit_px), luma(shadow_px) + 0.15f) << "lit ground should be brighter than the wall's shadow";
    EXPECT_GT(luma(shadow_px), 0.02f) << "ambient light reaches the shadow";

    // Towards the horizon the ground takes the fog colour, which is the background's.
    const glm::vec4 sky = img.get_pixel(W / 2, 2), far_px = probe(img, s.cam, s.far_probe);
    EXPECT_LT(glm::length(glm::vec3(far_px - sky)), 0.06f);
    // Guards the check above: a picture that was fog colour all over would pass that one but fail
    // here.
    EXPECT_GT(glm::length(glm::vec3(lit_px - sky)), 0.1f);

    EXPECT_EQ(renderer->program_failures(), 0);
    const glm::vec4 cw = probe(img, s.cam, s.cw_probe), mir = probe(img, s.cam, s.mirrored_probe);
    EXPECT_GT(cw.r, 0.8f);
    EXPECT_LT(cw.g, 0.5f);
    EXPECT_GT(mir.g, 0.8f) << "a mirrored mesh must stay visible";
    EXPECT_LT(mir.r, 0.5f);
}

// The phone dialect: the same scene through an OpenGL ES 3.0 context compiles every shader
// (lit and instanced, shadow casters, post chain) and shows the same light and shadow.
TEST_F(GlFixture, SceneDrawsOnOpenGlEs) {
    ASSERT_TRUE(dev);
    std::unique_ptr<Window> es = open_gles();
    if (!es) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    {
        // The inner scope ends the ES renderer, then its device, while the ES context is still
        // current.
        GlDevice es_dev;
        ASSERT_TRUE(es_dev.is_gles());
        es_dev.set_window_size(W, H);
        Renderer es_renderer(es_dev);
        const TargetHandle t = color_target(es_dev, W, H);
        Scene s;
        build(s);
        // Built by hand because view() names the target of the fixture's own device; the read-back
        // below avoids read() for the same reason.
        ViewDesc v;
        v.target = t;
        v.width = W;
        v.height = H;
        es_renderer.render(s.world, s.cam, v);
        Image img(W, H);
        EXPECT_TRUE(es_dev.read_pixels(t, 0, 0, W, H, img.data().data()));
        save(img, "scene_boxes_gles.png");
        EXPECT_EQ(es_renderer.program_failures(), 0);
        // Without this, zero failures could also mean that no program was built at all.
        EXPECT_GT(es_renderer.program_count(), 0u);
        EXPECT_GT(luma(probe(img, s.cam, s.lit_probe)), luma(probe(img, s.cam, s.shadow_probe)) + 0.15f);
    }
    // TearDown() destroys the fixture's renderer and device, which belong to this window's
    // context.
    window()->make_current();
}

TEST_F(GlFixture, InstancedSetCostsOneDrawCall) {
    ASSERT_TRUE(dev);
    // No sun is set, so no shadow pass adds draws to the counts below.
    RenderWorld world;
    world.add(box_field());
    Camera3D cam;
    cam.look_at_from({0.0f, 9.0f, 26.0f}, {0.0f, 0.0f, -30.0f});
    dev->begin_frame();
    renderer->render(world, cam, view());
    dev->end_frame();
    // The multi-mesh, then the post pass's one triangle.
    EXPECT_EQ(dev->stats().draw_calls, 2);
    // Twelve triangles for each of 1,000 boxes plus the post triangle: 12,001.
    EXPECT_EQ(dev->stats().primitives, 1000 * 12 + 1);
    EXPECT_EQ(dev->stats().objects, 1);
}

TEST_F(GlFixture, CustomChannelsReachTheShaderBitForBit) {
    // Replaces the device, renderer and target that SetUp() made, so it has to come before any use
    // of them.
    open(RenderPath::Reduced);  // 8-bit picture without colour encoding: bytes survive exactly
    // A failed assertion inside open() returns only from open(), so the test has to stop itself
    // here.
    ASSERT_TRUE(dev);
    // Words whose float reading is a NaN with payload, a negative NaN, infinity and a denormal.
    const uint32_t c0 = 0x7FC00001u, c1 = 0xFFA5A5A5u;
    MeshData q = PrimitiveMesh::quad({2.0f, 2.0f});
    // Every vertex carries the same word, so the flat outputs do not depend on which vertex
    // supplies them. The corners at -1 and 1 go straight to clip space and fill the view.
    q.custom0.assign(q.positions.size(), c0);
    q.custom1.assign(q.positions.size(), c1);
    auto sh = std::make_shared<Shader>(R"(render_mode cull_none, unshaded, shadows_off;
#ifdef ZK_VERTEX
flat out uint v_c0;
flat out uint v_c1;
void main() {
    v_c0 = a_custom0;
    v_c1 = a_custom1;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
#endif
#ifdef ZK_FRAGMENT
flat in uint v_c0;
flat in uint v_c1;
void main() {
    uint w = gl_FragCoord.x < zk_viewport.x * 0.5 ? v_c0 : v_c1;
    zk_frag = vec4(float((w >> 24) & 255u), float((w >> 16) & 255u), float((w >> 8) & 255u), float(w & 255u)) / 255.0;
}
#endif
)");
    ASSERT_TRUE(sh->error().empty()) << sh->error();
    RenderWorld world;
    world.add(instance(q, std::make_shared<ShaderMaterial>(sh), glm::mat4(1.0f)));
    Camera3D cam;
    cam.position = {0, 0, 5};
    renderer->render(world, cam, view());
    const Image img = read(target, W, H);
    auto word = [&](int x) {
        // Puts the four channels back together, red as the highest byte, as the shader split them.
        // c0 travels as 127, 192, 0, 1; a float conversion or blending on the way could change
        // those bytes.
        const uint8_t* p = &img.data()[(static_cast<size_t>(H / 2) * W + x) * 4];
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    // The shader switches words at x = 240; columns 120 and 360 sit in the middle of each half.
    EXPECT_EQ(word(W / 4), c0);
    EXPECT_EQ(word(3 * W / 4), c1);
}

TEST_F(GlFixture, SubViewDrawnOnceKeepsItsPicture) {
    ASSERT_TRUE(dev);
    auto sv = std::make_shared<SubView>(64, 64);
    sv->update = SubView::Update::Once;
    sv->msaa = 4;
    sv->transparent_bg = true;
    auto mat = std::make_shared<UnshadedMaterial>();
    mat->color = {1.0f, 0.0f, 0.0f, 1.0f};
    sv->world.add(instance(PrimitiveMesh::box({1.0f, 1.0f, 1.0f}), mat, glm::mat4(1.0f)));
    sv->camera.look_at_from({0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f});
    renderer->add_sub_view(sv);
    renderer->render_sub_views();
    // Recolouring between the two calls makes an unwanted redraw visible: the centre would turn
    // green, while a kept picture stays red.
    mat->color = {0.0f, 1.0f, 0.0f, 1.0f};
    renderer->render_sub_views();  // not asked again: nothing drawn
    EXPECT_EQ(sv->times_drawn(), 1);
    Image img = read(sv->target(), 64, 64);
    save(img, "sub_view_once.png");
    const glm::vec4 centre = img.get_pixel(32, 32), corner = img.get_pixel(1, 1);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_LT(corner.a, 0.01f) << "transparent background";
    // Asks for one more drawing, which now picks up the green set earlier. This shows that the red
    // picture was kept, not that the colour change was lost.
    sv->request_update();
    renderer->render_sub_views();
    EXPECT_GT(read(sv->target(), 64, 64).get_pixel(32, 32).g, 0.9f);
}

}  // namespace
}  // namespace zk::engine::test
