// Characters' real shadows on Mesa's software GL: each kind casts from one mesh per level, drawn
// once per shadow cascade, keeping only the pieces each character wears, so the picture is the
// one every piece group casting on its own gives.
#include <cmath>

#include "../../engine/render/gl_fixture.h"
#include "chars/crowd_renderer.h"
#include "engine/core/rng.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/res/resources.h"

namespace zk {
namespace {

using engine::DrawPass;
using engine::DrawTag;
using engine::test::GlFixture;
using engine::test::luma;

// A pale ground under a low sun seen from above, characters at a fixed level: five officers in
// a line (shields as asked, not glass, so that they cast) and two protesters of each kind beside
// them.
struct Stage {
    engine::RenderWorld world;
    engine::Camera3D cam;
    std::unique_ptr<CrowdRenderer> crowd;
};

void build(Stage& st, int level, bool shields) {
    engine::Resources::set_roots({ZK_BINARY_DIR, ZK_SOURCE_DIR});
    auto env = std::make_shared<engine::Environment>();
    env->background_color = {0.55f, 0.65f, 0.8f};
    env->ambient_color = {0.6f, 0.65f, 0.75f};
    env->ambient_energy = 0.3f;
    st.world.environment = env;
    auto sun = std::make_shared<engine::DirectionalLight>();
    sun->direction = glm::normalize(glm::vec3(0.35f, -0.5f, -1.0f));
    sun->energy = 2.5f;
    sun->shadows = true;
    sun->shadow_max_distance = 40.0f;
    st.world.sun = sun;
    auto ground_mat = std::make_shared<engine::StandardMaterial>();
    ground_mat->albedo_color = {0.7f, 0.7f, 0.68f, 1.0f};
    auto ground = std::make_shared<engine::MeshInstance>();
    ground->mesh = std::make_shared<engine::Mesh>();
    ground->mesh->add_surface(engine::PrimitiveMesh::plane({60.0f, 60.0f}), ground_mat);
    st.world.add(ground);

    st.cam.look_at_from({0.0f, 10.0f, 6.0f}, {0.0f, 0.0f, -1.5f});
    st.cam.fov = 50.0f;
    st.crowd = std::make_unique<CrowdRenderer>(&st.world);
    CrowdRenderer& crowd = *st.crowd;
    crowd.view_aspect = float(GlFixture::W) / GlFixture::H;
    crowd.ensure_loaded();
    crowd.setup(&st.cam, {{"lod", level}});
    crowd.apply_quality({{"shadows", true}, {"blob_shadows", false}});
    ASSERT_TRUE(crowd.kind_rt(0) && crowd.kind_rt(1) && crowd.kind_rt(2));

    engine::Rng rng(9);
    engine::Json officer = CrowdRenderer::police_look({{"officer", {{"variety", false}}}}, rng, nullptr);
    officer.erase("glass");
    if (shields) {
        ASSERT_NE(officer["slots"].value("held_shield", "none"), "none");
    } else {
        officer["slots"]["held_shield"] = "none";
    }
    for (int i = 0; i < 5; i++) {
        const int id = crowd.spawn(Name("police"), officer);
        crowd.set_xform(id, V3(-3.0 + i * 1.5, 0.0, 1.0), 0.0);
        crowd.set_anim(id, Name(i % 2 ? "brace" : "idle"), 0.4);
    }
    const char* kinds[] = {"protester_male", "protester_female"};
    for (int k = 0; k < 2; k++)
        for (int i = 0; i < 2; i++) {
            const int id = crowd.spawn(Name(kinds[k]), CrowdRenderer::random_protester_look_of(Name(kinds[k]), rng));
            crowd.set_xform(id, V3(k ? 4.5 : -4.5, 0.0, -1.0 - i * 2.0), 0.5);
            crowd.set_anim(id, Name(i ? "throw" : "walk"), 0.6);
        }
    crowd.frame_step(1.0 / 60.0);
}

// Pixels whose brightness differs by more than a couple of levels.
int differing(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); y++)
        for (int x = 0; x < a.width(); x++)
            if (std::abs(luma(a.get_pixel(x, y)) - luma(b.get_pixel(x, y))) > 2.5f / 255.0f) n++;
    return n;
}

struct Shot {
    engine::Image img;
    int cascade_calls[2];
};

class CrowdShadow : public GlFixture {
protected:
    // The draws are counted by cascade in a frame drawn to the window; the picture comes from
    // an off-screen target.
    Shot shoot(Stage& st) {
        engine::ViewDesc win;
        win.width = W;
        win.height = H;
        dev->begin_frame();
        renderer->render(st.world, st.cam, win);
        const engine::FrameStats& s = dev->stats();
        const int calls[2] = {s.calls_of(DrawPass::Cascade0, DrawTag::Characters),
                              s.calls_of(DrawPass::Cascade1, DrawTag::Characters)};
        renderer->render(st.world, st.cam, view());
        return {read(target, W, H), {calls[0], calls[1]}};
    }
};

// At every level, with and without shields: one caster draw per kind in each cascade, the
// picture of the groups casting on their own, and no shadow of a piece a character lacks.
TEST_F(CrowdShadow, EachKindCastsOncePerCascadeAsItsGroupsWould) {
    ASSERT_TRUE(dev);
    for (int level = 0; level < 3; level++) {
        int shaded[2] = {0, 0};  // pixels the characters' shadows darken: shields held, none
        for (const bool shields : {true, false}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (shields ? ", shields held" : ", no shields"));
            Stage st;
            build(st, level, shields);
            const Shot mesh = shoot(st);
            if (level == 2) save(mesh.img, shields ? "crowd_shadow_shields.png" : "crowd_shadow_bare.png");
            EXPECT_EQ(renderer->program_failures(), 0);
            // Three kinds at one level: at most three character draws in each cascade.
            EXPECT_GE(mesh.cascade_calls[0], 1);
            EXPECT_LE(mesh.cascade_calls[0], 3);
            EXPECT_LE(mesh.cascade_calls[1], 3);
            for (int k = 0; k < 3; k++) EXPECT_EQ(st.crowd->caster_count(k, level), k == 0 ? 5 : 2) << "kind " << k;

            // The same picture when every piece group casts on its own.
            st.crowd->set_shadow_casters(false);
            st.crowd->frame_step(0.0);
            const Shot groups = shoot(st);
            EXPECT_GT(groups.cascade_calls[0], mesh.cascade_calls[0]);
            EXPECT_LE(differing(mesh.img, groups.img), W * H / 2000);

            // Without real shadows nothing of the characters reaches a shadow map.
            st.crowd->set_shadow_casters(true);
            st.crowd->apply_quality({{"shadows", false}, {"blob_shadows", false}});
            st.crowd->frame_step(0.0);
            const Shot none = shoot(st);
            EXPECT_EQ(none.cascade_calls[0] + none.cascade_calls[1], 0);
            EXPECT_EQ(st.crowd->caster_count(0, level), 0);
            shaded[shields ? 0 : 1] = differing(mesh.img, none.img);
        }
        // Officers without shields cast no shields' shadows.
        EXPECT_GT(shaded[0], shaded[1] + W * H / 200) << "level " << level << ": " << shaded[0] << " vs " << shaded[1];
    }
}

}  // namespace
}  // namespace zk
