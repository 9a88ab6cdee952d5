// Renderer logic on the null device: detail lists, visibility ranges, layer masks, instance
// counts, shader variants and their caching, uniform carry-over; plus shapes, camera and images.
#include <gtest/gtest.h>

#include <webp/encode.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/camera.h"
#include "engine/gfx/image.h"
#include "engine/gfx/null_device.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sub_view.h"

namespace zk::engine {
namespace {

// Every list holds the same single triangle, since choose_lod is tested here on the switch lengths
// alone. The lists stay in the order given, so pass the lengths in ascending order, as
// upload-ready surfaces have them.
Surface surface_with_lods(std::initializer_list<float> lens) {
    Surface s;
    for (float l : lens) s.data.lods.push_back({l, {0, 1, 2}});
    return s;
}

TEST(MeshLod, ListChosenByDistanceAndBias) {
    const Surface s = surface_with_lods({0.045f, 0.11f});
    // The accepted length grows with distance and shrinks with bias: 0.002 m per metre, divided by
    // the bias. At 23 m and bias 1 that is 0.046 m, past 0.045 and so list 0. At 3 m and bias 0.08
    // it is 0.075 m, still list 0; at 5 m it is 0.125 m, past 0.11 and so list 1. The result
    // indexes data.lods, with -1 for the main list.
    struct Case {
        float dist, bias;
        int want;
    } cases[] = {
        {1.0f, 1.0f, -1},    // close: the main list
        {22.0f, 1.0f, -1},   // accepts 0.044 m, just short of the reduced list
        {23.0f, 1.0f, 0},    // the reduced list
        {55.0f, 1.0f, 1},    // the far list
        {3.0f, 0.08f, 0},    // a low bias takes coarser lists much sooner
        {5.0f, 0.08f, 1},
        {1000.0f, 1.0f, 1},  // never past the coarsest
        {-5.0f, 1.0f, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Mesh::choose_lod(s, c.dist, c.bias), c.want) << c.dist << " " << c.bias;
    EXPECT_EQ(Mesh::choose_lod(surface_with_lods({}), 1000.0f, 1.0f), -1);
    EXPECT_EQ(Mesh::choose_lod(s, 1000.0f, 1.0f, 0.0f), -1) << "threshold 0 keeps full detail";
    // At threshold 0 the accepted length is 0 at any distance, and a plain comparison would let a
    // list of length 0 through. Threshold 0 therefore has to rule out the reduced lists by itself.
    EXPECT_EQ(Mesh::choose_lod(surface_with_lods({0.0f}), 1000.0f, 1.0f, 0.0f), -1) << "even a list of length 0";
}

TEST(MeshLod, ListsAreSortedAndRangesFollowTheMainList) {
    NullDevice dev;
    Mesh m;
    MeshData d = PrimitiveMesh::box(glm::vec3(1.0f));
    // The lists go in out of order, 0.11 before 0.045, so that the checks below fail if nothing
    // sorts them.
    d.lods.push_back({0.11f, {0, 1, 2}});
    d.lods.push_back({0.045f, {0, 1, 2, 0, 2, 3}});
    d.lods.push_back({0.2f, {0, 1, 99}});  // points past the vertices: never drawn
    m.add_surface(d);
    m.upload(dev);
    const Surface& s = m.surface(0);
    EXPECT_FLOAT_EQ(s.data.lods[0].switch_len, 0.045f);
    // One range for the main list plus one for each of the three reduced lists. Each pair is first
    // index and index count, laid end to end in one buffer: the box takes 12 x 3 = 36, the next
    // list starts at 36 with 6, the one after at 42 with 3.
    ASSERT_EQ(s.ranges.size(), 4u);
    EXPECT_EQ(s.ranges[0], (std::pair<int, int>{0, 36}));
    EXPECT_EQ(s.ranges[1], (std::pair<int, int>{36, 6}));
    EXPECT_EQ(s.ranges[2], (std::pair<int, int>{42, 3}));
    // The rejected list keeps its slot with a count of 0. Dropping the slot would break the rule
    // that lods[i] is drawn from ranges[i + 1].
    EXPECT_EQ(s.ranges[3].second, 0);
}

TEST(MeshTangents, FollowTheUvGradientAndFlipInMirroredCopies) {
    // One quad on the ground, u along +x and v along -z.
    MeshData d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}};
    d.normals.assign(4, glm::vec3(0, 1, 0));
    d.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Clockwise seen from above, the front side for these meshes, so the winding agrees with the
    // upward normals.
    d.indices = {0, 2, 1, 0, 3, 2};
    d.generate_tangents();
    ASSERT_EQ(d.tangents.size(), 4u);
    for (const glm::vec4& t : d.tangents) {
        EXPECT_NEAR(t.x, 1.0f, 1e-5f);
        EXPECT_NEAR(t.y, 0.0f, 1e-5f);
        EXPECT_NEAR(t.z, 0.0f, 1e-5f);
    }
    // Either handedness is accepted here; what matters is that the mirrored copy below has the
    // opposite one.
    const float w = d.tangents[0].w;
    EXPECT_TRUE(w == 1.0f || w == -1.0f);

    // A copy mirrored in x runs its tangent the other way with the other handedness; a mesh
    // without tangents gets the default beside it.
    MeshData out;
    // One vertex without tangents goes in first. append has to give it a default before adding the
    // four copied ones, or the tangents would no longer line up with the positions.
    out.positions = {{5, 0, 5}};
    // Mirroring turns the tangent to -x while v still runs along -z. The cross product of normal
    // and tangent is -z before and +z after, so w must change sign for the bitangent to keep
    // following v.
    out.append(d, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    ASSERT_EQ(out.tangents.size(), 5u);
    EXPECT_EQ(out.tangents[0], glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(out.tangents[1].x, -1.0f, 1e-5f);
    EXPECT_EQ(out.tangents[1].w, -w);
}

// The near limit is inclusive and the far limit exclusive, so an instance ending at 60 and another
// beginning at 60 hand over without a gap or an overlap. A vis_end of 0 means no far limit, which
// is also how a new instance starts.
TEST(Visibility, RangeLimits) {
    InstanceBase i;
    EXPECT_TRUE(i.in_visibility_range(0.0f));
    EXPECT_TRUE(i.in_visibility_range(1e6f));
    i.vis_end = 60.0f;
    EXPECT_TRUE(i.in_visibility_range(59.9f));
    EXPECT_FALSE(i.in_visibility_range(60.0f));
    i.vis_begin = 60.0f;
    i.vis_end = 0.0f;
    EXPECT_FALSE(i.in_visibility_range(59.9f));
    EXPECT_TRUE(i.in_visibility_range(60.0f));
}

// A fresh fixture is built for each test. The device is declared before the renderer that refers
// to it, so it is destroyed after it; keep that order.
struct NullScene : ::testing::Test {
    NullDevice dev;
    std::unique_ptr<Renderer> r;
    RenderWorld world;
    Camera3D cam;
    void SetUp() override {
        dev.set_window_size(320, 200);
        r = std::make_unique<Renderer>(dev);
        cam.look_at_from({0, 5, 20}, {0, 0, 0});
    }
    // Every box gets a mesh of its own, so a test can tell boxes apart by their vertex array. The
    // returned pointer is the instance the world draws, so changes made through it show in the
    // next frame.
    std::shared_ptr<MeshInstance> add_box(const glm::vec3& p) {
        auto mi = std::make_shared<MeshInstance>();
        mi->mesh = std::make_shared<Mesh>();
        mi->mesh->add_surface(PrimitiveMesh::box(glm::vec3(1.0f)));
        mi->transform = glm::translate(glm::mat4(1.0f), p);
        world.add(mi);
        return mi;
    }
    // Draws of one frame, the post pass excluded.
    int draws() {
        // Starts the device's draw list anew. Without it a second call would also count the draws
        // of the frame before.
        dev.begin_frame();
        r->render(world, cam, ViewDesc{});
        return static_cast<int>(dev.draws().size()) - 1;
    }
};

// Each condition is undone before the next is tried, so that a count of 0 has one possible cause.
TEST_F(NullScene, CullingByFrustumRangeAndLayers) {
    auto a = add_box({0, 0, 0});
    auto behind = add_box({0, 0, 60});
    EXPECT_EQ(draws(), 1) << "the box behind the camera is culled";
    a->vis_end = 10.0f;  // the camera is about 20.6 m away
    EXPECT_EQ(draws(), 0);
    // Back to 0, no far limit, so the next empty frame is down to the layers.
    a->vis_end = 0.0f;
    a->layers = 2;
    // An instance is drawn when its layers and the camera's mask share a bit: 2 & 1 is 0 and hides
    // the box, 2 & 3 is 2 and shows it.
    cam.cull_mask = 1;
    EXPECT_EQ(draws(), 0);
    cam.cull_mask = 3;
    EXPECT_EQ(draws(), 1);
    a->visible = false;
    EXPECT_EQ(draws(), 0);
    (void)behind;
}

TEST_F(NullScene, SunCullMaskAndCastShadowChooseShadowCasters) {
    auto a = add_box({0, 0, 0});
    auto b = add_box({2, 0, 0});
    world.sun = std::make_shared<DirectionalLight>();
    world.sun->shadows = true;
    EXPECT_EQ(draws(), 2 + 2 * 2) << "two cascades of two casters, then the two boxes";
    // The sun's mask affects shadows and not visibility: b is still drawn by the camera but casts
    // nothing, which leaves two boxes plus one caster in two cascades.
    b->layers = 2;
    world.sun->cull_mask = ALL_LAYERS & ~2u;  // the street layer gets no sun
    EXPECT_EQ(draws(), 2 + 2);
    a->cast_shadow = false;
    EXPECT_EQ(draws(), 2);
    // A second renderer on the same device. draws() renders through r, so the frame is counted by
    // hand here, post pass included.
    Renderer reduced(dev, RenderPath::Reduced);
    a->cast_shadow = true;
    dev.begin_frame();
    reduced.render(world, cam, ViewDesc{});
    EXPECT_EQ(dev.draws().size(), 1u + 2u + 1u) << "one cascade on the reduced path";
    EXPECT_TRUE(reduced.is_compatibility());
}

// Each cascade draws the casters whose shadows can fall on what it shades, on screen or off it:
// with the sun overhead, the first cascade shades the view up to 25 m from the eye, the second
// beyond.
TEST_F(NullScene, CascadesDrawOnlyTheCastersWhoseShadowsTheyShade) {
    world.sun = std::make_shared<DirectionalLight>();
    world.sun->shadows = true;
    const glm::vec3 eye = cam.position, fwd = cam.forward();
    struct Case {
        const char* what;
        glm::vec3 at;
        // Each case has its own tag, which lets one frame hold all four boxes and still be counted
        // box by box.
        DrawTag tag;
        int main, near_cascade, far_cascade;
    };
    // The third box is off screen, yet its shadow falls straight down to z = -20, 40 m in front of
    // the eye at z = 20, so the second cascade needs it. The fourth drops its shadow at z = 40,
    // behind the eye, where nothing is shaded.
    const Case cases[] = {
        {"in view 8 m out", eye + fwd * 8.0f, DrawTag::Props, 1, 1, 0},
        {"in view 50 m out", {0, 0, -30}, DrawTag::CityChunks, 1, 0, 1},
        {"above the view, over ground 40 m out", {0, 40, -20}, DrawTag::Effects, 0, 0, 1},
        {"behind the eye", {0, 0, 40}, DrawTag::Characters, 0, 0, 0},
    };
    for (const Case& c : cases) add_box(c.at)->tag = c.tag;
    dev.begin_frame();
    r->render(world, cam, ViewDesc{});
    for (const Case& c : cases) {
        EXPECT_EQ(dev.stats().calls_of(DrawPass::Main, c.tag), c.main) << c.what;
        EXPECT_EQ(dev.stats().calls_of(DrawPass::Cascade0, c.tag), c.near_cascade) << c.what;
        EXPECT_EQ(dev.stats().calls_of(DrawPass::Cascade1, c.tag), c.far_cascade) << c.what;
    }
    EXPECT_EQ(dev.stats().calls_of(DrawPass::Post, DrawTag::Other), 1);
}

// The whole set is one draw call and is culled as one, so the instance count in that call is what
// shows how many boxes are drawn.
TEST_F(NullScene, MultiMeshDrawsVisibleInstancesInOneCall) {
    auto mm = std::make_shared<MultiMesh>();
    mm->mesh = std::make_shared<Mesh>();
    mm->mesh->add_surface(PrimitiveMesh::box(glm::vec3(1.0f)));
    mm->set_instance_count(10);
    for (int i = 0; i < 10; i++) mm->set_instance_transform(i, glm::translate(glm::mat4(1.0f), {i * 1.0f, 0, 0}));
    auto inst = std::make_shared<MultiMeshInstance>();
    inst->multimesh = mm;
    world.add(inst);
    ASSERT_EQ(draws(), 1);
    EXPECT_EQ(dev.draws()[0].instances, 10);
    mm->set_visible_instance_count(4);
    ASSERT_EQ(draws(), 1);
    EXPECT_EQ(dev.draws()[0].instances, 4);
    // Counts above the number of instances are clamped to it, here from 99 to 10.
    mm->set_visible_instance_count(99);
    EXPECT_EQ(mm->visible_instance_count(), 10);
    // No visible instances means no call at all, not a call with zero instances.
    mm->set_visible_instance_count(0);
    EXPECT_EQ(draws(), 0);
    // A fixed box far away culls the whole set even though the instances are in view.
    mm->set_visible_instance_count(-1);
    // The count of 0 would give an empty frame by itself, so it is lifted first and the box is
    // left as the reason.
    mm->set_custom_aabb(Aabb{{500, 0, 500}, {501, 1, 501}, true});
    EXPECT_EQ(draws(), 0);
    // Column 3 of a glm matrix is the translation, so instance 3 reads back x = 3. An index past
    // the end gives the identity instead of reading outside the array.
    EXPECT_EQ(mm->instance_transform(3)[3].x, 3.0f);
    EXPECT_EQ(mm->instance_transform(42), glm::mat4(1.0f));
}

TEST_F(NullScene, MirroredTransformTurnsTheWinding) {
    auto a = add_box({0, 0, 0});
    ASSERT_EQ(draws(), 1);
    EXPECT_TRUE(dev.draws()[0].state.front_cw);
    // A negative determinant reverses the winding on screen. If front_cw stayed as it was,
    // back-face culling would remove the outside of the box and show its inside.
    a->transform = glm::scale(a->transform, {-1, 1, 1});
    ASSERT_EQ(draws(), 1);
    EXPECT_FALSE(dev.draws()[0].state.front_cw);
}

// Seen from (0, 5, 20), the near box is about 15.8 m away and the far one about 25.5 m.
TEST_F(NullScene, TransparentDrawsFollowOpaqueBackToFront) {
    auto near_box = add_box({0, 0, 5});
    auto far_box = add_box({0, 0, -5});
    auto opaque = add_box({3, 0, 0});
    for (auto* b : {&near_box, &far_box}) {
        auto m = std::make_shared<StandardMaterial>();
        m->transparency = StandardMaterial::Transparency::Alpha;
        (*b)->material_override = m;
    }
    ASSERT_EQ(draws(), 3);
    EXPECT_EQ(dev.draws()[0].state.blend, BlendMode::None);
    // A blended surface that wrote depth would hide whatever is drawn after it and lies behind.
    EXPECT_FALSE(dev.draws()[1].state.depth_write);
    // The far one first; a sort offset can bring it in front.
    const auto far_vao = far_box->mesh->surface(0).vao;
    // The vertex array is created when the mesh is first drawn, so its name can be read only after
    // the first frame.
    EXPECT_EQ(dev.draws()[1].vao, far_vao);
    // An offset of 20 outweighs the gap of about 10 m between the two, so the far box now sorts as
    // the nearer and is drawn last.
    far_box->sort_offset = 20.0f;
    ASSERT_EQ(draws(), 3);
    EXPECT_EQ(dev.draws()[2].vao, far_vao);
    // A material changed after it was drawn is drawn the new way.
    auto m = std::make_shared<StandardMaterial>();
    opaque->material_override = m;
    ASSERT_EQ(draws(), 3);
    EXPECT_EQ(dev.draws()[0].state.blend, BlendMode::None);
    // The material is altered in place and the pointer stays the same, so draw state remembered
    // per material has to notice the change.
    m->transparency = StandardMaterial::Transparency::Additive;
    ASSERT_EQ(draws(), 3);
    // With all three blended, the first draw is the one sorted farthest. That is now this box at
    // about 20.8 m, as the far box counts as nearer through its offset.
    EXPECT_EQ(dev.draws()[0].state.blend, BlendMode::Additive);
}

TEST_F(NullScene, LineSurfacesDrawAsLines) {
    auto a = add_box({0, 0, 0});
    MeshData lines;
    // No indices are given, so the points are taken in pairs: four points, two lines.
    lines.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    lines.primitive = Primitive::Lines;
    a->mesh->add_surface(lines);
    ASSERT_EQ(draws(), 2);
    // The test does not depend on which of the two surfaces is drawn first.
    EXPECT_TRUE(dev.draws()[0].primitive == Primitive::Lines || dev.draws()[1].primitive == Primitive::Lines);
    EXPECT_EQ(dev.stats().primitives, 12 + 2 + 1) << "12 box triangles, 2 lines, the post triangle";
}

TEST_F(NullScene, DestroyedSubViewFreesItsPictures) {
    // The renderer may hold targets of its own, so the checks compare against this count and not
    // against zero.
    const int before = dev.live_targets();
    {
        auto sv = std::make_shared<SubView>(64, 64);
        sv->msaa = 4;
        sv->world.add(add_box({0, 0, 0}));
        sv->camera = cam;
        r->add_sub_view(sv);
        r->render_sub_views();
        EXPECT_EQ(dev.live_targets(), before + 3) << "its picture, the linear picture and the multisampled one";
    }
    // The scope held the last outside reference, so the count falls back only if the renderer's
    // list does not keep the view alive. The call after it has to cope with the entry that is
    // gone.
    EXPECT_EQ(dev.live_targets(), before);
    r->render_sub_views();
}

// Update::Once draws again after a resize or a request, Disabled draws on request only, and Always
// draws every time. A request is used up by one drawing, so the second frame after it adds
// nothing.
TEST_F(NullScene, SubViewUpdateModes) {
    auto once = std::make_shared<SubView>(32, 32), asked = std::make_shared<SubView>(32, 32);
    once->update = SubView::Update::Once;
    asked->update = SubView::Update::Disabled;
    r->add_sub_view(once);
    r->add_sub_view(asked);
    auto frames = [&](int n) {
        for (int i = 0; i < n; i++) r->render_sub_views();
    };
    frames(3);
    EXPECT_EQ(once->times_drawn(), 1) << "drawn on its first frame only";
    EXPECT_EQ(asked->times_drawn(), 0) << "not drawn unless asked";
    once->set_size(48, 32);
    // For a disabled view a resize is not a request, so its count stays at 0.
    asked->set_size(48, 32);
    once->request_update();
    frames(2);
    EXPECT_EQ(once->times_drawn(), 2) << "a resize and a request in one frame make one drawing";
    EXPECT_EQ(asked->times_drawn(), 0);
    asked->request_update();
    frames(2);
    EXPECT_EQ(asked->times_drawn(), 1);
    once->update = SubView::Update::Always;
    frames(2);
    EXPECT_EQ(once->times_drawn(), 4);
}

TEST(ShaderVariants, AssembledCachedAndCompiledOnce) {
    // The defines come before the include because the preprocessor works from top to bottom: a
    // define placed after it would not reach the included text.
    const std::string a = Shader::assemble("render_mode cull_none;", {"CITY_CUT", "NO_NRM"}, "zk/standard.glsl");
    EXPECT_EQ(a, "render_mode cull_none;\n#define CITY_CUT\n#define NO_NRM\n#include \"zk/standard.glsl\"\n");
    // The cache is shared by the whole process and other tests may have filled it, so the test
    // checks growth by one and not a total.
    const size_t before = Shader::cache_size();
    auto s1 = Shader::cached(a);
    auto s2 = Shader::cached(a);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(Shader::cache_size(), before + 1);
    EXPECT_EQ(s1->modes().cull, CullMode::None);
    EXPECT_TRUE(s1->error().empty()) << s1->error();
    // The assembled text declares no uniform itself. This one comes from the included file, so
    // includes are expanded before the uniforms are collected.
    EXPECT_NE(s1->find_uniform("albedo_texture"), nullptr);
    EXPECT_EQ(s1->find_uniform("albedo_texture")->type, "sampler2D");
    // render_mode is not GLSL, so it is read into modes() and taken out of the code.
    EXPECT_EQ(s1->code().find("render_mode"), std::string::npos);
    EXPECT_EQ(s1->code().find("#include"), std::string::npos);

    NullDevice dev;
    dev.set_window_size(64, 64);
    Renderer r(dev);
    RenderWorld world;
    for (int i = 0; i < 3; i++) {
        auto mi = std::make_shared<MeshInstance>();
        mi->mesh = std::make_shared<Mesh>();
        // Three materials share one shader, which should give one program and not three.
        mi->mesh->add_surface(PrimitiveMesh::box(glm::vec3(1.0f)), std::make_shared<ShaderMaterial>(s1));
        world.add(mi);
    }
    Camera3D cam;
    cam.position = {0, 0, 5};
    r.render(world, cam, ViewDesc{});
    // A baseline and not an exact number; the point is that a second frame of the same scene
    // creates no further programs.
    const int made = dev.programs_created();
    EXPECT_EQ(r.program_count(), 1u);
    r.render(world, cam, ViewDesc{});
    EXPECT_EQ(dev.programs_created(), made);
}

TEST(ShaderVariants, RenderModesAndBadIncludes) {
    Shader s("render_mode cull_back, blend_add, depth_write_off, unshaded, shadows_off;\nuniform vec4 tint[16];\n");
    EXPECT_EQ(s.modes().blend, BlendMode::Additive);
    EXPECT_FALSE(s.modes().depth_write);
    EXPECT_TRUE(s.modes().unshaded);
    EXPECT_FALSE(s.modes().cast_shadows);
    ASSERT_NE(s.find_uniform("tint"), nullptr);
    EXPECT_EQ(s.find_uniform("tint")->array, 16);
    Shader bad("render_mode wobble;\n#include \"no/such/file.glsl\"\n");
    // Both problems must appear in one error text, so the unknown mode does not end the parsing
    // before the include is tried.
    EXPECT_NE(bad.error().find("wobble"), std::string::npos);
    EXPECT_NE(bad.error().find("no/such/file.glsl"), std::string::npos);
    // An include of itself stops at the depth limit instead of recursing forever.
    const std::string dir = std::filesystem::temp_directory_path().string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // shader reads it.
    std::ofstream(dir + "/zk_loop.glsl") << "#include \"zk_loop.glsl\"\n";
    Shader::set_roots({dir});
    Shader loop("#include \"zk_loop.glsl\"\n");
    EXPECT_NE(loop.error().find("too deep"), std::string::npos);
    // The roots are static and outlive this test, so they are put back for the shaders loaded
    // after it.
    Shader::set_roots({});
}

TEST(ShaderVariants, UniformsCarriedOverOnShaderSwap) {
    auto a = std::make_shared<Shader>("uniform float fog_max;\nuniform vec4 fog_col;\nuniform float only_a;\n");
    auto b = std::make_shared<Shader>("uniform float fog_max;\nuniform vec4 fog_col;\nuniform int use_nrm;\n");
    ShaderMaterial m(a);
    m.set_shader_parameter("fog_max", 0.5f);
    m.set_shader_parameter("only_a", 2.0f);
    m.set_shader_parameter("fog_col", UniformValue());  // empty: not carried
    // Values move over by name if the new shader declares them. fog_max is in both and stays;
    // only_a is unknown to b and is dropped.
    m.set_shader(b);
    ASSERT_NE(m.get_shader_parameter("fog_max"), nullptr);
    EXPECT_EQ(*m.get_shader_parameter("fog_max")->get<float>(), 0.5f);
    EXPECT_EQ(m.get_shader_parameter("only_a"), nullptr);
    EXPECT_EQ(m.get_shader_parameter("fog_col"), nullptr);
    // A value for an int uniform set as a bool; it must survive being handed the same shader
    // again, which a reload of the parameters could lose.
    m.set_shader_parameter("use_nrm", true);
    m.set_shader(b);  // the same shader: nothing changes
    EXPECT_NE(m.get_shader_parameter("use_nrm"), nullptr);
    auto d = m.duplicate();
    EXPECT_EQ(d->shader(), b);
    EXPECT_NE(d->param("fog_max"), nullptr);
}

TEST(PrimitiveMesh, AllShapesWoundClockwiseSeenFromOutside) {
    const std::pair<const char*, MeshData> shapes[] = {
        {"box", PrimitiveMesh::box({1, 2, 3})},
        {"cylinder", PrimitiveMesh::cylinder(0.5f, 1.0f, 2.0f)},
        {"capsule", PrimitiveMesh::capsule(0.5f, 2.0f)},
        {"sphere", PrimitiveMesh::sphere(1.0f)},
        {"hemisphere", PrimitiveMesh::sphere(1.0f, 16, 8, true)},
        {"torus", PrimitiveMesh::torus(0.5f, 1.0f)},
        {"plane", PrimitiveMesh::plane({2, 2}, 3)},
        {"quad", PrimitiveMesh::quad()},
    };
    for (const auto& [name, m] : shapes) {
        ASSERT_EQ(m.indices.size() % 3, 0u) << name;
        int wrong = 0, tris = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-7f) continue;  // the degenerate triangles at poles
            // The sum is left at its own length because only the sign of the dot product is used.
            const glm::vec3 vn = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            tris++;
            if (glm::dot(n, vn) >= 0.0f) wrong++;  // clockwise fronts: the right-hand normal points inwards
        }
        // Without this a shape with no usable triangles would pass with zero wrong ones.
        EXPECT_GT(tris, 0) << name;
        EXPECT_EQ(wrong, 0) << name;
    }
    // The height includes both caps: 3 gives 1.5 either way. If it meant the straight part alone,
    // the radius would add 0.5 at each end and the bounds would reach 2.
    const Aabb b = PrimitiveMesh::capsule(0.5f, 3.0f).bounds();
    EXPECT_NEAR(b.hi.y, 1.5f, 1e-4f);
    EXPECT_NEAR(b.lo.y, -1.5f, 1e-4f);
}

TEST(Camera, ProjectionRaysAndGround) {
    Camera3D cam;
    cam.look_at_from({0, 10, 10}, {0, 0, 0});
    cam.fov = 30.0f;
    const glm::vec2 vp(800, 600);
    // unproject_position goes from world to pixels. The camera looks at the origin, so that lands
    // in the middle of an 800 x 600 picture.
    const glm::vec2 centre = cam.unproject_position({0, 0, 0}, vp);
    EXPECT_NEAR(centre.x, 400.0f, 0.01f);
    EXPECT_NEAR(centre.y, 300.0f, 0.01f);
    EXPECT_FALSE(cam.is_position_behind({0, 0, 0}));
    EXPECT_TRUE(cam.is_position_behind({0, 20, 20}));
    // A round trip: the point is projected to a pixel and the ray through that pixel is met with
    // the ground. The points need y = 0, or the ray would land elsewhere.
    for (const glm::vec3 p : {glm::vec3(1, 0, -2), glm::vec3(-3, 0, 1.5f)}) {
        const auto hit = cam.ray_ground(cam.unproject_position(p, vp), vp);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(glm::length(*hit - p), 0.0f, 1e-3f);
    }
    // Above the horizon the ray never meets the ground.
    EXPECT_FALSE(cam.ray_ground({400, -5000}, vp).has_value());
    // An off-centre frustum moves the picture without turning the camera.
    cam.frustum_offset = {0.5f, 0.0f};
    EXPECT_LT(cam.unproject_position({0, 0, 0}, vp).x, 400.0f - 1.0f);
    // The ray has to apply the same offset as the projection, otherwise the hit would slide
    // sideways from the point.
    EXPECT_NEAR(glm::length(*cam.ray_ground(cam.unproject_position({1, 0, 1}, vp), vp) - glm::vec3(1, 0, 1)), 0.0f,
                1e-3f);
}

TEST(Images, PngAndWebpDecodeAndPixelAccess) {
    Image img(4, 2);
    img.set_pixel(1, 0, {1, 0, 0, 1});
    img.set_pixel(3, 1, {0, 0, 1, 0.5f});
    const std::string png = (std::filesystem::temp_directory_path() / "zk_img_test.png").string();
    ASSERT_TRUE(img.save_png(png));
    const Image back = Image::load(png);
    ASSERT_EQ(back.width(), 4);
    EXPECT_EQ(back.data(), img.data());
    uint8_t* webp = nullptr;
    // The stride is 16 bytes, 4 pixels of 4 bytes. The encoder allocates the output, which has to
    // be released with WebPFree.
    const size_t n = WebPEncodeLosslessRGBA(img.data().data(), 4, 2, 16, &webp);
    ASSERT_GT(n, 0u);
    const Image w = Image::decode(webp, n);
    WebPFree(webp);
    EXPECT_EQ(w.data(), img.data());
    // The container signature is right but the contents are not, so this gets past a check of the
    // first bytes and must fail in decoding, with an empty image as the result.
    EXPECT_TRUE(Image::decode(reinterpret_cast<const uint8_t*>("RIFF0000WEBPjunk"), 16).empty());
    EXPECT_TRUE(Image::load("/no/such.png").empty());
    EXPECT_EQ(img.get_pixel(-1, 0), glm::vec4(0.0f));
    Image grey = img.converted(ImageFormat::R8);
    EXPECT_EQ(grey.channels(), 1);
    // Pure red becomes full white, so the conversion takes the red channel and not a weighted
    // brightness, which would be lower.
    EXPECT_FLOAT_EQ(grey.get_pixel(1, 0).r, 1.0f);
}

TEST(Images, TextureUploadsAndArrays) {
    NullDevice dev;
    auto t = Texture::from_image(Image(2, 2, ImageFormat::R8));
    // Uploading is put off until a handle is asked for, and happens again only once the data has
    // changed.
    EXPECT_NE(t->handle(dev), 0u);
    t->handle(dev);
    EXPECT_EQ(t->uploads(), 1) << "unchanged: no upload";
    const uint8_t rows[4] = {1, 2, 3, 4};
    // A 2 x 2 image with one byte per pixel needs exactly 4 bytes.
    EXPECT_FALSE(t->set_data(rows, 3)) << "short buffers are refused";
    EXPECT_TRUE(t->set_data(rows, 4));
    t->handle(dev);
    EXPECT_EQ(t->uploads(), 2);
    EXPECT_EQ(t->image().data()[3], 4);
    // The picture is cut into 2 columns and 1 row, so 8 x 4 pixels become two layers 4 wide.
    auto arr = Texture::array_from_image(Image(8, 4), 2, 1);
    EXPECT_TRUE(arr->is_array());
    EXPECT_EQ(arr->layers(), 2);
    EXPECT_EQ(arr->width(), 4);
}

TEST(RenderPathFile, OverrideChoosesTheReducedPath) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string p = (dir / "zk_override.cfg").string();
    // A file that does not exist means the full path, so the override is optional.
    EXPECT_EQ(read_render_path((dir / "zk_missing.cfg").string()), RenderPath::Full);
    std::ofstream(p) << "[rendering]\nrenderer/rendering_method.mobile=\"gl_compatibility\"\n";
    EXPECT_EQ(read_render_path(p), RenderPath::Reduced);
    // Opening the stream again empties the file, so the earlier setting is gone. The key alone
    // does not select the reduced path; its value has to be gl_compatibility.
    std::ofstream(p) << "[rendering]\nrenderer/rendering_method.mobile=\"mobile\"\n";
    EXPECT_EQ(read_render_path(p), RenderPath::Full);
}

}  // namespace
}  // namespace zk::engine
