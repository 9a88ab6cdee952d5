// Textures in materials: a 2D target drawn once by a full-rect shader and sampled by a 3D
// material, a texture array in a custom shader, a point light, and a reduced render scale.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/sub_view.h"
#include "gl_fixture.h"

namespace zk::engine::test {
namespace {

std::shared_ptr<MeshInstance> quad_at(const glm::vec3& p, std::shared_ptr<Material> m, float size = 2.0f) {
    auto mi = std::make_shared<MeshInstance>();
    mi->mesh = std::make_shared<Mesh>();
    mi->mesh->add_surface(PrimitiveMesh::quad({size, size}), std::move(m));
    mi->transform = glm::translate(glm::mat4(1.0f), p);
    return mi;
}

TEST_F(GlFixture, TargetsArraysAndPointLightsInMaterials) {
    ASSERT_TRUE(dev);
    // A 2D target: blue on the left, red on the right, drawn once.
    auto gradient = std::make_shared<SubView>(32, 32);
    gradient->update = SubView::Update::Once;
    gradient->full_rect_material = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(
        "#ifdef ZK_FRAGMENT\nvoid main() { zk_frag = v_uv.x < 0.5 ? vec4(0.0, 0.0, 1.0, 1.0) : vec4(1.0, 0.0, 0.0, 1.0); }\n#endif\n"));
    renderer->add_sub_view(gradient);
    renderer->render_sub_views();
    auto shown = std::make_shared<StandardMaterial>();
    shown->unshaded = true;
    shown->albedo_texture = gradient->texture();

    // Layer 1 of an array cut from a red | green image.
    Image cells(4, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++) cells.set_pixel(x, y, x < 2 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1));
    auto layered = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(R"(render_mode unshaded;
uniform sampler2DArray layers;
uniform int layer;
#ifdef ZK_VERTEX
void main() { vec3 p, n; gl_Position = zk_transform(a_position, a_normal, p, n); }
#endif
#ifdef ZK_FRAGMENT
void main() { zk_frag = texture(layers, vec3(0.5, 0.5, float(layer))); }
#endif
)"));
    layered->set_shader_parameter("layers", Texture::array_from_image(cells, 2, 1));
    layered->set_shader_parameter("layer", 1);

    RenderWorld world;
    world.add(quad_at({-2.5f, 1.5f, 0.0f}, shown));
    world.add(quad_at({2.5f, 1.5f, 0.0f}, layered));
    // A dark ground lit only by a point light on the left.
    auto ground = std::make_shared<MeshInstance>();
    ground->mesh = std::make_shared<Mesh>();
    auto grey = std::make_shared<StandardMaterial>();
    grey->albedo_color = {0.8f, 0.8f, 0.8f, 1.0f};
    ground->mesh->add_surface(PrimitiveMesh::plane({40.0f, 40.0f}), grey);
    ground->transform = glm::translate(glm::mat4(1.0f), {0.0f, -1.0f, 0.0f});
    world.add(ground);
    auto lamp = std::make_shared<PointLight>();
    lamp->position = {-4.0f, 0.0f, 2.0f};
    lamp->range = 3.0f;
    lamp->energy = 3.0f;
    world.add(lamp);

    Camera3D cam;
    cam.look_at_from({0.0f, 1.0f, 8.0f}, {0.0f, 0.5f, 0.0f});
    renderer->set_render_scale(0.5f);  // the picture stays whole, at half the pixels
    ViewDesc v = view();
    v.target = 0;  // the render scale applies to the main view only
    renderer->render(world, cam, v);
    Image img = read(0, W, H);
    save(img, "materials.png");

    auto px = [&](const glm::vec3& p) {
        const glm::vec2 s = cam.unproject_position(p, {W, H});
        return img.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const glm::vec4 left = px({-3.2f, 1.5f, 0.0f}), right = px({-1.8f, 1.5f, 0.0f});
    EXPECT_GT(left.b, 0.8f);
    EXPECT_LT(left.r, 0.2f);
    EXPECT_GT(right.r, 0.8f);
    EXPECT_LT(right.b, 0.2f);
    const glm::vec4 layer = px({2.5f, 1.5f, 0.0f});
    EXPECT_GT(layer.g, 0.8f);
    EXPECT_LT(layer.r, 0.2f);
    EXPECT_GT(luma(px({-4.0f, -1.0f, 2.0f})), luma(px({4.0f, -1.0f, 2.0f})) + 0.2f) << "the lamp lights its side";
    lamp->visible = false;
    renderer->render(world, cam, v);
    img = read(0, W, H);
    EXPECT_LT(luma(px({-4.0f, -1.0f, 2.0f})), 0.05f) << "a hidden lamp gives no light";
    renderer->set_render_scale(1.0f);
}

// A 2D target's picture is sampled at the coordinates its full-rect shader wrote it at: a
// second target that copies the first through a sampler gets the same picture.
TEST_F(GlFixture, FullRectPictureReadsBackAtItsOwnCoordinates) {
    ASSERT_TRUE(dev);
    auto paint = std::make_shared<SubView>(16, 8), copy = std::make_shared<SubView>(16, 8);
    paint->update = copy->update = SubView::Update::Once;
    paint->full_rect_material = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(
        "#ifdef ZK_FRAGMENT\nvoid main() { zk_frag = vec4(v_uv.x, v_uv.y < 0.25 ? 1.0 : 0.0, v_uv.y, 1.0); }\n#endif\n"));
    auto m = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(
        "uniform sampler2D src;\n#ifdef ZK_FRAGMENT\nvoid main() { zk_frag = texture(src, v_uv); }\n#endif\n"));
    m->set_shader_parameter("src", paint->texture());
    copy->full_rect_material = m;
    renderer->add_sub_view(paint);
    renderer->add_sub_view(copy);
    renderer->render_sub_views();
    const Image a = read(paint->target(), 16, 8), b = read(copy->target(), 16, 8);
    EXPECT_EQ(a.data(), b.data());
}

// Every uniform kind a material can carry reaches the shader, also when given as a neighbouring
// type (an int for a float, a colour for a vec3); one pixel column per check, green when it holds.
TEST_F(GlFixture, UniformKindsReachTheShader) {
    ASSERT_TRUE(dev);
    constexpr int CHECKS = 9;
    auto m = std::make_shared<ShaderMaterial>(std::make_shared<Shader>(R"(uniform float f;
uniform int i;
uniform bool b;
uniform vec2 v2;
uniform vec3 c3;
uniform vec4 c4;
uniform ivec4 iv;
uniform vec4 small[16];
uniform vec4 table[144];
#ifdef ZK_FRAGMENT
void main() {
    int k = int(gl_FragCoord.x);
    bool ok = false;
    if (k == 0) ok = f == 3.0;
    else if (k == 1) ok = i == 7;
    else if (k == 2) ok = b;
    else if (k == 3) ok = v2 == vec2(0.5, 2.0);
    else if (k == 4) ok = c3 == vec3(0.25, 0.5, 0.75);
    else if (k == 5) ok = c4 == vec4(0.25, 0.5, 0.75, 1.0);
    else if (k == 6) ok = iv == ivec4(1, -2, 3, 4);
    else if (k == 7) ok = small[15] == vec4(5.0) && small[0] == vec4(1.0);
    else if (k == 8) ok = table[143] == vec4(9.0, 8.0, 7.0, 6.0) && table[70] == vec4(70.0);
    zk_frag = ok ? vec4(0.0, 1.0, 0.0, 1.0) : vec4(1.0, 0.0, 0.0, 1.0);
}
#endif
)"));
    m->set_shader_parameter("f", 3);  // an int for a float
    m->set_shader_parameter("i", 7.0f);
    m->set_shader_parameter("b", true);
    m->set_shader_parameter("v2", glm::vec2(0.5f, 2.0f));
    m->set_shader_parameter("c3", glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));  // a colour for a vec3
    m->set_shader_parameter("c4", glm::vec3(0.25f, 0.5f, 0.75f));
    m->set_shader_parameter("iv", glm::ivec4(1, -2, 3, 4));
    std::vector<glm::vec4> small(16, glm::vec4(1.0f)), table(144);
    small[15] = glm::vec4(5.0f);
    for (int k = 0; k < 144; k++) table[k] = glm::vec4(static_cast<float>(k));
    table[143] = {9.0f, 8.0f, 7.0f, 6.0f};
    m->set_shader_parameter("small", small);
    m->set_shader_parameter("table", table);
    auto sv = std::make_shared<SubView>(CHECKS, 1);
    sv->update = SubView::Update::Once;
    sv->full_rect_material = m;
    renderer->add_sub_view(sv);
    renderer->render_sub_views();
    const Image img = read(sv->target(), CHECKS, 1);
    for (int k = 0; k < CHECKS; k++) EXPECT_GT(img.get_pixel(k, 0).g, 0.9f) << "check " << k;
}

// A preview-style sub-view: transparent, multisampled, an off-centre frustum, a key and a rim
// light besides the (absent) sun.
TEST_F(GlFixture, SubViewWithTwoDirectionalLightsAndOffCentreFrustum) {
    ASSERT_TRUE(dev);
    constexpr int S = 96;
    auto sv = std::make_shared<SubView>(S, S);
    sv->msaa = 4;
    sv->transparent_bg = true;
    auto ball = std::make_shared<MeshInstance>();
    ball->mesh = std::make_shared<Mesh>();
    auto white = std::make_shared<StandardMaterial>();
    ball->mesh->add_surface(PrimitiveMesh::sphere(0.6f, 32, 16), white);
    sv->world.add(ball);
    auto key = std::make_shared<DirectionalLight>(), rim = std::make_shared<DirectionalLight>();
    key->direction = {1.0f, 0.0f, -0.2f};  // from the left
    key->color = {1.0f, 0.2f, 0.2f};
    key->energy = 2.0f;
    rim->direction = {-1.0f, 0.0f, -0.2f};  // from the right
    rim->color = {0.2f, 0.2f, 1.0f};
    rim->energy = 2.0f;
    sv->world.directional_lights = {key, rim};
    sv->camera.look_at_from({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    sv->camera.fov = 30.0f;
    sv->camera.frustum_offset = {0.0f, -0.5f};  // the subject sits higher in the picture
    renderer->add_sub_view(sv);
    renderer->render_sub_views();
    Image img = read(sv->target(), S, S);
    save(img, "preview_sub_view.png");

    const glm::vec2 c = sv->camera.unproject_position({0.0f, 0.0f, 0.0f}, {S, S});
    EXPECT_NEAR(c.y, S / 2 - S / 4, 1.0f) << "half a half-height up";
    EXPECT_GT(img.get_pixel(static_cast<int>(c.x), static_cast<int>(c.y)).a, 0.99f);
    EXPECT_LT(img.get_pixel(static_cast<int>(c.x), S - 4).a, 0.01f) << "transparent below the subject";
    const glm::vec2 left = sv->camera.unproject_position({-0.45f, 0.0f, 0.35f}, {S, S});
    const glm::vec2 right = sv->camera.unproject_position({0.45f, 0.0f, 0.35f}, {S, S});
    auto at = [&](const Image& i, glm::vec2 p) { return i.get_pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    EXPECT_GT(at(img, left).r, at(img, left).b + 0.3f) << "the key light's side";
    EXPECT_GT(at(img, right).b, at(img, right).r + 0.3f) << "the rim light's side";
    key->visible = false;
    renderer->render_sub_views();
    img = read(sv->target(), S, S);
    EXPECT_LT(at(img, left).r, 0.05f) << "a hidden light adds nothing";
    EXPECT_GT(at(img, right).b, 0.3f);
}

// A flat emitter of a known linear value filling the view, through each curve of the post chain.
TEST_F(GlFixture, ToneMapCurvesExposureAndWhite) {
    ASSERT_TRUE(dev);
    auto glow = std::make_shared<StandardMaterial>();
    glow->unshaded = true;
    glow->albedo_color = {0.0f, 0.0f, 0.0f, 1.0f};
    glow->emission = glm::vec3(1.0f);
    RenderWorld world;
    world.add(quad_at({0.0f, 0.0f, 0.0f}, glow, 20.0f));
    auto env = std::make_shared<Environment>();
    world.environment = env;
    Camera3D cam;
    cam.look_at_from({0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f});

    auto aces = [](float x) { return (x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f); };
    auto srgb = [](float x) { return std::pow(std::clamp(x, 0.0f, 1.0f), 1.0f / 2.2f); };
    struct Case {
        ToneMap curve;
        float value, exposure, white, expected;  // expected < 0: checked below
    };
    const Case cases[] = {
        {ToneMap::Linear, 0.5f, 1.0f, 1.0f, srgb(0.5f)},
        {ToneMap::Linear, 4.0f, 1.0f, 1.0f, 1.0f},
        {ToneMap::Linear, 0.25f, 2.0f, 1.0f, srgb(0.5f)},  // exposure before the curve
        {ToneMap::Aces, 0.5f, 1.0f, 1.0f, srgb(aces(0.5f) / aces(1.0f))},
        {ToneMap::Aces, 0.5f, 1.0f, 6.0f, srgb(aces(0.5f) / aces(6.0f))},
        {ToneMap::Aces, 6.0f, 1.0f, 6.0f, 1.0f},  // the white point maps to white
        {ToneMap::Agx, 16.0f, 1.0f, 16.0f, 1.0f},
        {ToneMap::Agx, 0.18f, 1.0f, 16.0f, -1.0f},
    };
    float agx_grey = 0.0f;
    for (const Case& c : cases) {
        env->tonemap = c.curve;
        env->exposure = c.exposure;
        env->white = c.white;
        glow->emission_energy = c.value;
        renderer->render(world, cam, view());
        const float got = read(target, W, H).get_pixel(W / 2, H / 2).g;
        if (c.expected >= 0.0f)
            EXPECT_NEAR(got, c.expected, 2.5f / 255.0f) << "curve " << static_cast<int>(c.curve) << " value " << c.value;
        else
            agx_grey = got;
    }
    // AgX keeps mid grey in the middle and apart from the plain curve's reading.
    EXPECT_GT(agx_grey, 0.25f);
    EXPECT_LT(agx_grey, 0.65f);
    EXPECT_GT(std::abs(agx_grey - srgb(0.18f)), 0.02f);
}

}  // namespace
}  // namespace zk::engine::test
