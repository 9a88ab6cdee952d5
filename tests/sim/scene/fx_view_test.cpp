// The effects layer against a live battle: pools, tracers, rings, halos, clouds, the truck and
// the warm-up. Events are fed through the layer's handlers; frames through its update.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/gfx/multi_mesh.h"
#include "engine/gfx/render_world.h"
#include "engine/res/model_file.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "sim/agent.h"
#include "sim/names.h"
#include "sim/ops_ctl.h"
#include "sim/proj.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/fx_particles.h"
#include "sim/scene/fx_view.h"
#include "sim/scene/game_root.h"
#include "sim/scene/smoke_cloud.h"
#include "sim/scene/truck_model.h"
#include "sim/squad.h"
#include "sim/water_cannon.h"
#include "sim/scene/input_ctl.h"

namespace zk {
namespace {

class FxViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto node = std::make_unique<GameRoot>();
        root = node.get();
        root->with_hud = false;
        tree.set_current_scene(std::move(node));
        root->rig()->set_view_size({1280.0, 720.0});
        for (int i = 0; i < FxView::WARM_FRAMES + 1; i++) tree.iterate(GameRoot::TICK);
        fx = root->fx();
        ASSERT_NE(fx, nullptr);
        ASSERT_FALSE(fx->warming());
    }
    GameSim& sim() { return root->sim(); }
    void step(double dt, int n = 1) {
        for (int i = 0; i < n; i++) fx->update(dt, 0.0);
    }
    glm::vec3 at(int pool, int i) const { return glm::vec3(fx->pool(pool).instance_transform(i)[3]); }

    engine::RenderWorld world;  // of the layers a test adds to the tree; outlives the tree
    engine::SceneTree tree;
    GameRoot* root = nullptr;
    FxView* fx = nullptr;
};

TEST_F(FxViewTest, LitterKeepsTheLast260Pieces) {
    for (int i = 0; i < FxView::LITTER; i++) fx->on_fx(Name("litter"), V3(i * 0.1, 0.0, 1.0), V3(0.0), 0.0);
    EXPECT_EQ(fx->visible(FxView::LITTER_POOL), 260);
    fx->on_fx(Name("litter"), V3(-7.0, 0.0, 4.0), V3(0.0), 0.0);
    EXPECT_EQ(fx->visible(FxView::LITTER_POOL), 260);
    EXPECT_EQ(at(FxView::LITTER_POOL, 0), glm::vec3(-7.0f, 0.03f, 4.0f));  // the first piece gave way
}

TEST_F(FxViewTest, TracersShowBrieflyAndAreDroppedWhenAllAreBusy) {
    for (int i = 0; i < 3; i++) {
        fx->on_fx(Name("tracer"), V3(0.0, 1.0, 0.0), V3(0.0, 1.0, 10.0), 0.0);
        step(0.03);
    }
    EXPECT_EQ(fx->tracers_shown(), 3);
    fx->on_fx(Name("tracer"), V3(0.0, 1.0, 0.0), V3(0.0, 1.0, 10.0), 0.0);
    fx->on_fx(Name("tracer"), V3(0.0, 1.0, 0.0), V3(5.0, 1.0, 0.0), 0.0);  // a fifth: none free
    EXPECT_EQ(fx->tracers_shown(), 4);
    step(0.13, 2);
    EXPECT_EQ(fx->tracers_shown(), 0);
}

TEST_F(FxViewTest, RingsGrowFadeEndAndTheOldestIsReused) {
    fx->on_marker(V2(1.0, 2.0), "#ff0000");
    fx->on_fx(Name("bang"), V3(3.0, 0.0, 3.0), V3(0.0), 0.0);
    step(0.7 - 1e-3);
    EXPECT_NEAR(fx->ring_scale(0).x, 3.5f, 0.01f);  // marker ring at the end of its 0.7 s
    EXPECT_NEAR(fx->ring_alpha(0), 0.0f, 0.01f);
    step(0.002);
    EXPECT_FALSE(fx->ring_shown(0));
    step(1.3 - 0.7 - 2e-3);
    EXPECT_NEAR(fx->ring_scale(1).x, 14.0f, 0.02f);  // shock wave, 14 times as wide
    EXPECT_NEAR(fx->ring_scale(1).y, 0.3f, 1e-4f);
    step(0.01);
    EXPECT_FALSE(fx->ring_shown(1));
    // Eleven at once: the eleventh restarts the first of them.
    for (int i = 0; i < 11; i++) fx->on_marker(V2(i, 0.0), "#00ff00");
    for (int i = 0; i < FxView::RINGS; i++) EXPECT_TRUE(fx->ring_shown(i));
}

TEST_F(FxViewTest, MissilesLootAndHalos) {
    Proj smoke, bottle;
    smoke.kind = nm::smoke;
    bottle.kind = Name("bottle");
    bottle.pos = V3(2.0, 1.0, 3.0);
    sim().projectiles = {smoke, bottle};
    step(0.016);
    EXPECT_EQ(fx->visible(FxView::CANISTER_POOL), 1);
    EXPECT_EQ(fx->visible(FxView::STONE_POOL), 1);
    EXPECT_EQ(fx->pool(FxView::STONE_POOL).instance_color(0), glm::vec4(0.35f, 0.6f, 0.4f, 0.9f));
    sim().projectiles.clear();

    // A hovered squad that is also selected shows full halos only; hover alone shows 0.4.
    Squad* s = sim().squad_by_id(1);
    ASSERT_TRUE(s);
    sim().selected = {s};
    root->input()->hover = s;
    step(0.016);
    int live = 0;
    for (const Agent* a : s->units) live += a->live() ? 1 : 0;
    ASSERT_GT(live, 0);
    EXPECT_EQ(fx->visible(FxView::HALO_POOL), live);
    for (int i = 0; i < live; i++) EXPECT_EQ(fx->pool(FxView::HALO_POOL).instance_color(i).a, 1.0f);
    sim().selected.clear();
    step(0.016);
    EXPECT_EQ(fx->pool(FxView::HALO_POOL).instance_color(0).a, 0.4f);
    root->input()->hover = nullptr;

    // The water-cannon squad selected while the truck is off: no halo at all.
    Squad wc_squad;
    wc_squad.vehicle = true;
    sim().squads.push_back(&wc_squad);
    sim().selected = {&wc_squad};
    step(0.016);
    EXPECT_EQ(fx->visible(FxView::HALO_POOL), 0);
    sim().squads.pop_back();
    sim().selected.clear();
}

TEST_F(FxViewTest, CloudsFadeInAndOutAndAreFreedWhenDropped) {
    Cloud c;
    c.kind = nm::smoke;
    c.p0 = V2(4.0, 5.0);
    c.t0 = sim().now;
    c.until = sim().now + 20.0;
    sim().clouds = {c};
    step(0.016);
    ASSERT_EQ(fx->clouds(), 1);
    const SmokeCloud* node = fx->cloud_node(0);
    EXPECT_EQ(node->count(), 190);  // desktop: full quality
    EXPECT_EQ(node->base, V3(4.0, 0.0, 5.0));
    // Fade: the puffs born at once are still transparent right at the start.
    EXPECT_EQ(node->multimesh().instance_color(0).a, 0.0f);
    sim().clouds.clear();
    step(0.016);
    EXPECT_EQ(fx->clouds(), 0);
}

TEST_F(FxViewTest, DustPuffsBurstAndExpire) {
    fx->on_fx(Name("puff"), V3(1.0, 0.5, 1.0), V3(0.0), 0.0);
    step(0.061);  // a tenth of the 0.6 s life: the whole burst has left
    EXPECT_EQ(fx->dust(0).alive(), 10);
    EXPECT_EQ(fx->dust(0).pending(), 0);
    step(0.6);
    EXPECT_EQ(fx->dust(0).alive(), 0);
    fx->on_fx(Name("glass"), V3(0.0), V3(0.0), 0.0);
    EXPECT_EQ(fx->dust(1).params().color, glm::vec4(0.8f, 0.9f, 1.0f, 0.8f));
}

TEST_F(FxViewTest, QualityFollowsDeviceAndLevel) {
    engine::RenderWorld w;
    FxView low(&w);
    low.mobile = true;
    low.setup(&sim(), root->rig(), root->input(), 0);
    EXPECT_EQ(low.cloud_quality(), 0);
    EXPECT_EQ(low.jet_particles(), 70);
    EXPECT_EQ(fx->cloud_quality(), 2);
    FxView high(&w);
    high.setup(&sim(), root->rig(), root->input(), 7);
    EXPECT_EQ(high.jet_particles(), 240);
}

TEST_F(FxViewTest, WarmUpLeavesThePoolsAsTheyWereAndKeepsItsEvents) {
    auto* v = root->emplace_child<FxView>(&world);
    v->setup(&sim(), root->rig(), root->input(), 1);
    v->on_fx(Name("litter"), V3(2.0, 0.0, 2.0), V3(0.0), 0.0);
    const int litter = v->visible(FxView::LITTER_POOL);
    sim().projectiles.clear();
    for (int i = 0; i < FxView::WARM_FRAMES; i++) {
        EXPECT_TRUE(v->warming());
        v->update(0.016, 0.0);
    }
    EXPECT_FALSE(v->warming());
    EXPECT_EQ(v->visible(FxView::LITTER_POOL), litter);
    EXPECT_EQ(v->visible(FxView::STONE_POOL), 0);
    EXPECT_EQ(v->tracers_shown(), 0);
    EXPECT_EQ(v->ghosts_shown(), 0);
    for (int i = 0; i < FxView::DUST; i++) EXPECT_EQ(v->dust(i).alive(), 0);
}

TEST_F(FxViewTest, TruckFollowsTheWaterCannonWithItsJet) {
    sim().wc->start();
    for (int i = 0; i < 5; i++) tree.iterate(GameRoot::TICK);
    ASSERT_TRUE(sim().wc->active());
    ASSERT_TRUE(fx->truck_shown());
    const TruckModel* t = fx->truck_model();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->root[3].x, sim().wc->pos.x, 1e-4);
    EXPECT_NEAR(t->root[3].z, sim().wc->pos.y, 1e-4);
    EXPECT_EQ(fx->jet().params().n, 160);
    EXPECT_EQ(fx->jet().emitting(), sim().wc->firing);
}

// With the generated model files in the package the props and the truck come from them; every
// other test here runs without them and sees the plain boxes and the truck built in code.
TEST_F(FxViewTest, PropsAndTruckComeFromTheModelFiles) {
    const std::vector<std::string> old_roots = engine::Resources::roots();
    engine::Resources::set_roots({ZK_BINARY_DIR});
    engine::Models::clear();
    OpsCtl& ops = *sim().ops;
    for (const char* m : {"jersey_barrier", "crowd_barrier", "traffic_cone", "sandbag_wall"}) {
        auto prop = std::make_unique<Prop>();
        prop->model = Name(m);
        ops.props.push_back(std::move(prop));
    }
    fx->on_props_changed();
    EXPECT_EQ(fx->props(), 4);
    EXPECT_EQ(fx->props_from_file(), 3);  // no node for the fourth: a plain box
    sim().wc->start();
    for (int i = 0; i < 3; i++) tree.iterate(GameRoot::TICK);
    const TruckModel* t = fx->truck_model();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parts().size(), 9u);
    EXPECT_EQ(t->mats.size(), TruckModel::PAINTED().size());
    EXPECT_EQ(t->parts().front().node->mesh, engine::Models::cached(TruckModel::WC_GLB)->root.find("wc_body")->mesh);
    ops.props.clear();
    fx->on_props_changed();
    engine::Models::clear();
    engine::Resources::set_roots(old_roots);
}

TEST_F(FxViewTest, PropsGhostsDronesAndSiteRingsFollowTheOperations) {
    OpsCtl& ops = *sim().ops;
    auto prop = std::make_unique<Prop>();
    prop->model = Name("jersey_barrier");
    prop->p = V2(3.0, 4.0);
    ops.props.push_back(std::move(prop));
    fx->on_props_changed();
    EXPECT_EQ(fx->props(), 1);
    fx->on_props_changed();  // matched by identity: no second node
    EXPECT_EQ(fx->props(), 1);
    ops.props.clear();
    fx->on_props_changed();
    EXPECT_EQ(fx->props(), 0);

    ops.placing = true;
    ops.place_pts = {PlaceSpot{0.0, 0.0, 1}, PlaceSpot{3.0, 0.0, 0}};
    step(0.016);
    EXPECT_EQ(fx->ghosts_shown(), 2);
    ops.placing = false;
    step(0.016);
    EXPECT_EQ(fx->ghosts_shown(), 0);
    ops.place_pts.clear();

    ops.drones.resize(2);
    step(0.016);
    EXPECT_EQ(fx->drones_shown(), 2);
    ops.drones.resize(1);
    step(0.016);
    EXPECT_EQ(fx->drones_shown(), 1);  // the second node is only hidden
    ops.drones.clear();
}

}  // namespace
}  // namespace zk
