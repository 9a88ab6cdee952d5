// The battle's effects on Mesa's software GL: a tear-gas cloud, a dust burst at an impact, the
// water-cannon truck with its jet, over a plain ground.
#include <cmath>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>

#include "../../../engine/render/gl_fixture.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/material.h"
#include "engine/gfx/primitive_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/gfx/view_3d.h"
#include "engine/res/model_file.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "sim/game_sim.h"
#include "sim/gc.h"
#include "sim/names.h"
#include "sim/ops_ctl.h"
#include "sim/water_cannon.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/game_root.h"
#include "sim/scene/fx_particles.h"
#include "sim/scene/fx_view.h"
#include "sim/scene/smoke_cloud.h"
#include "sim/scene/truck_model.h"

namespace zk {
namespace {

using engine::test::GlFixture;
using engine::test::luma;

class FxRender : public GlFixture {
protected:
    // A battle without its HUD in tree, five ticks in, seen through a W x H view.
    GameRoot* start_battle(engine::SceneTree& tree) {
        auto node = std::make_unique<GameRoot>();
        GameRoot* root = node.get();
        root->with_hud = false;
        tree.set_current_scene(std::move(node));
        root->rig()->set_view_size({W, H});
        for (int i = 0; i < 5; i++) tree.iterate(GameRoot::TICK);
        return root;
    }
};

TEST_F(FxRender, GasCloudDustAndTruckDraw) {
    ASSERT_TRUE(dev);
    engine::RenderWorld world;
    world.environment = std::make_shared<engine::Environment>();
    world.environment->background_color = {0.1f, 0.12f, 0.2f};
    world.environment->ambient_color = {0.5f, 0.5f, 0.55f};
    world.sun = std::make_shared<engine::DirectionalLight>();
    world.sun->direction = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.3f));
    auto ground_mat = std::make_shared<engine::StandardMaterial>();
    ground_mat->albedo_color = {0.22f, 0.22f, 0.24f, 1.0f};
    auto ground = std::make_shared<engine::MeshInstance>();
    ground->mesh = std::make_shared<engine::Mesh>();
    ground->mesh->add_surface(engine::PrimitiveMesh::plane({80.0f, 80.0f}), ground_mat);
    world.add(ground);

    // The truck, turret turned and barrel raised, its jet running for a second.
    auto truck = TruckModel::build(&world);
    ASSERT_TRUE(truck);
    truck->set_visible(true);
    truck->place(glm::rotate(glm::mat4(1.0f), 0.4f, glm::vec3(0, 1, 0)), 0.6, 0.2);
    truck->strobe(0.0);
    FxParticles jet(FxView::jet_params(1), 3);
    const glm::vec3 muzzle = glm::vec3(truck->pitch * glm::vec4(0, 0, 1.6f, 1));
    jet.place(muzzle, glm::normalize(glm::vec3(truck->pitch[2])));
    jet.set_emitting(true);
    for (int i = 0; i < 60; i++) jet.update(1.0 / 60.0);
    world.add(jet.instance());

    // A dust burst where a missile struck.
    FxParticles::Params dp;
    dp.color = {0.55f, 0.5f, 0.45f, 0.7f};
    FxParticles dust(dp, 5);
    dust.place({4.0f, 0.3f, 6.0f}, {0, 1, 0});
    dust.burst();
    for (int i = 0; i < 9; i++) dust.update(1.0 / 60.0);
    world.add(dust.instance());

    // A tear-gas cloud six seconds old.
    auto cloud = SmokeCloud::create(nm::teargas, V3(-7.0, 0.0, 3.0), 2, &world);
    cloud->update(6.5, 1.0, V2(0.0));
    world.add(std::const_pointer_cast<engine::MultiMeshInstance>(
        std::shared_ptr<const engine::MultiMeshInstance>(&cloud->instance(), [](const auto*) {})));

    engine::Camera3D cam;
    cam.look_at_from({5.0f, 9.0f, 17.0f}, {-1.0f, 1.0f, 1.0f});
    renderer->render(world, cam, view());
    EXPECT_EQ(renderer->program_failures(), 0);
    const engine::Image img = read(target, W, H);
    save(img, "fx_effects.png");

    auto px = [&](const glm::vec3& p) {
        const glm::vec2 s = cam.unproject_position(p, glm::vec2(W, H));
        return img.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The mean colour of a 21 x 13 pixel window (puff places are random; a window evens them out).
    auto mean_at = [&](const glm::vec3& p) {
        const glm::vec2 s = cam.unproject_position(p, glm::vec2(W, H));
        glm::vec4 sum(0.0f);
        for (int dy = -6; dy <= 6; dy++)
            for (int dx = -10; dx <= 10; dx++) sum += img.get_pixel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
        return sum / (21.0f * 13.0f);
    };
    const glm::vec4 bare = mean_at({2.0f, 0.0f, 9.0f});
    // The gas is pale yellow over the dark ground.
    const glm::vec4 gas = mean_at({-7.0f, 1.2f, 3.0f});
    EXPECT_GT(luma(gas), luma(bare) + 0.06f);
    EXPECT_GT(gas.r, gas.b + 0.02f);
    // The truck's light body stands out; the dust is a brownish haze.
    EXPECT_GT(luma(px(glm::vec3(truck->root * glm::vec4(0, 2.9f, -1.0f, 1)))), luma(bare) + 0.2f);
    EXPECT_GT(luma(px({4.0f, 0.45f, 6.0f})), luma(bare) + 0.03f);
}

// The effects layer in a battle: the key site's ring around site A, halos under the selected
// squad and a marker ring, seen from above the site.
TEST_F(FxRender, SiteRingHalosAndMarkerInTheBattle) {
    ASSERT_TRUE(dev);
    engine::SceneTree tree;
    GameRoot* root = start_battle(tree);
    GameSim& sim = root->sim();
    const Site& a = sim.sites.front();
    sim.selected = {sim.squads.front()};
    root->fx()->on_marker(a.p + V2(2.0, 2.0), "#40c0ff");
    root->rig()->target = V3(a.p.x, CameraRig::TARGET_Y, a.p.y);
    root->rig()->set_zoom(9.0);
    root->rig()->pose();
    tree.iterate(0.1);

    engine::View3D& v = engine::View3D::main();
    renderer->render(v.world, v.camera, view());
    const engine::Image img = read(target, W, H);
    save(img, "fx_battle.png");
    auto px = [&](V2 g, double y) {
        const glm::vec2 s = v.camera.unproject_position(glm::vec3(g.x, y, g.y), glm::vec2(W, H));
        return img.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The amber rim stands out from the ground just inside it.
    const glm::vec4 rim = px(a.p + V2(GC::SITE_R - 0.08, 0.0), 0.06), in = px(a.p + V2(GC::SITE_R - 2.2, 0.0), 0.06);
    EXPECT_GT(rim.r - rim.b, in.r - in.b + 0.1f);
}

// A battle whose package holds the generated model files: the water-cannon truck and a road
// closure's barriers and cone are drawn from them.
TEST_F(FxRender, TruckAndRoadClosureFromTheModelFiles) {
    ASSERT_TRUE(dev);
    namespace fs = std::filesystem;
    const fs::path pkg = fs::temp_directory_path() / ("zk_models_render_" + std::to_string(::getpid()));
    fs::create_directories(pkg / "assets/models");
    for (const char* d : {"vehicles", "city"})
        fs::copy(fs::path(ZK_BINARY_DIR) / "assets/models" / d, pkg / "assets/models" / d, fs::copy_options::recursive);
    const std::vector<std::string> old_roots = engine::Resources::roots();
    engine::Resources::set_roots({pkg.string(), ZK_SOURCE_DIR});
    engine::Models::clear();
    {
        engine::SceneTree tree;
        GameRoot* root = start_battle(tree);
        GameSim& sim = root->sim();
        sim.wc->start();
        for (int i = 0; i < 3; i++) tree.iterate(GameRoot::TICK);
        ASSERT_TRUE(sim.wc->active());
        const V2 c = sim.wc->pos;
        const char* models[3] = {"jersey_barrier", "crowd_barrier", "traffic_cone"};
        // Across the road ahead of the truck.
        const V2 fwd(std::sin(sim.wc->yaw), std::cos(sim.wc->yaw)), side(fwd.y, -fwd.x);
        const V2 spots[3] = {c + fwd * 9.0 - side * 1.8, c + fwd * 9.5 + side * 1.6, c + fwd * 7.5 + side * 0.2};
        for (int i = 0; i < 3; i++) {
            auto prop = std::make_unique<Prop>();
            prop->model = Name(models[i]);
            prop->p = spots[i];
            prop->yaw = sim.wc->yaw + 1.5708;
            sim.ops->props.push_back(std::move(prop));
        }
        sim.ops->props_changed.emit();
        const V2 look = c + fwd * 5.0;
        root->rig()->target = V3(look.x, CameraRig::TARGET_Y, look.y);
        root->rig()->set_zoom(8.0);
        root->rig()->pose();
        tree.iterate(0.1);
        EXPECT_EQ(root->fx()->props_from_file(), 3);
        const TruckModel* t = root->fx()->truck_model();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->parts().front().node->mesh, engine::Models::cached(TruckModel::WC_GLB)->root.find("wc_body")->mesh);

        engine::View3D& v = engine::View3D::main();
        renderer->render(v.world, v.camera, view());
        EXPECT_EQ(renderer->program_failures(), 0);
        const engine::Image img = read(target, W, H);
        save(img, "fx_models.png");
        auto px = [&](V2 g, double y) {
            const glm::vec2 s = v.camera.unproject_position(glm::vec3(g.x, y, g.y), glm::vec2(W, H));
            return img.get_pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        };
        // The concrete barrier and the orange cone stand out from the ground beside them.
        const glm::vec4 ground = px(spots[0] - fwd * 1.5, 0.0);
        EXPECT_GT(std::abs(luma(px(spots[0], 0.6)) - luma(ground)), 0.04f);
        const glm::vec4 cone = px(spots[2], 0.3);
        EXPECT_GT(cone.r, cone.b + 0.15f);
    }
    engine::Models::clear();
    engine::Resources::set_roots(old_roots);
    fs::remove_all(pkg);
}

}  // namespace
}  // namespace zk
