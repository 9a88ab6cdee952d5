// The game scene without a window: the root's set-up and per-frame drawing rules, and the input
// controller's gestures, clicks and keys on a real battle of stage 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/core/user_files.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/viewport.h"
#include "sim/agent.h"
#include "sim/names.h"
#include "sim/ops_ctl.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/game_root.h"
#include "sim/scene/input_ctl.h"
#include "sim/scene/fx_view.h"
#include "sim/scene/stand_in_crowd.h"
#include "sim/scene/stand_in_district.h"
#include "sim/scene/world_district_source.h"
#include "services/sfx.h"
#include "sim/water_cannon.h"
#include "sim/squad.h"

namespace zk {
namespace {

using engine::UiEvent;
using engine::UiEventKind;

constexpr glm::dvec2 VIEW{1280.0, 720.0};

class GameScene : public ::testing::Test {
protected:
    void SetUp() override {
        auto node = std::make_unique<GameRoot>();
        root = node.get();
        root->with_hud = false;
        root->use_stub_world = true;  // the stand-in district, whatever content is at hand
        tree.set_current_scene(std::move(node));
        rig = root->rig();
        input = root->input();
        rig->set_view_size(VIEW);
        frame();  // the live lists fill on the first tick
        sim().marker.connect([this](V2, std::string) { moves++; });
    }

    GameSim& sim() { return root->sim(); }
    void frame() { tree.iterate(GameRoot::TICK); }

    // Where an officer of squad id shows on the screen (his chest).
    glm::dvec2 on_screen(int squad_id) {
        const Agent* a = sim().squad_by_id(squad_id)->units.front();
        return glm::dvec2(rig->cam.unproject_position(glm::vec3(a->pos.x, 0.9, a->pos.y), glm::vec2(VIEW)));
    }
    // A screen point with ground under it and no officer near it.
    glm::dvec2 open_ground() {
        for (double y = 700; y > 100; y -= 37)
            for (double x = 20; x < 1260; x += 41)
                if (!input->pick({x, y}) && !CameraRig::is_unset(rig->ground({x, y}))) return {x, y};
        ADD_FAILURE() << "no open ground on screen";
        return {0, 0};
    }
    std::vector<int> selected_ids() {
        std::vector<int> ids;
        for (const Squad* s : sim().selected) ids.push_back(s->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static UiEvent mouse(int button, bool pressed, glm::dvec2 p, bool shift = false) {
        UiEvent e;
        e.kind = UiEventKind::MouseButton;
        e.button = button;
        e.pressed = pressed;
        e.pos = glm::vec2(p);
        e.shift = shift;
        return e;
    }
    static UiEvent motion(glm::dvec2 p) {
        UiEvent e;
        e.kind = UiEventKind::MouseMotion;
        e.pos = glm::vec2(p);
        return e;
    }
    static UiEvent touch(int finger, bool pressed, glm::dvec2 p) {
        UiEvent e;
        e.kind = UiEventKind::Touch;
        e.finger = finger;
        e.pressed = pressed;
        e.pos = glm::vec2(p);
        return e;
    }
    static UiEvent drag(int finger, glm::dvec2 p) {
        UiEvent e;
        e.kind = UiEventKind::Drag;
        e.finger = finger;
        e.pos = glm::vec2(p);
        return e;
    }
    static UiEvent key(int k, bool pressed = true, bool shift = false, bool ctrl = false) {
        UiEvent e;
        e.kind = UiEventKind::Key;
        e.key = k;
        e.pressed = pressed;
        e.shift = shift;
        e.ctrl = ctrl;
        return e;
    }
    void send(UiEvent e) { input->input(e); }
    void left_click(glm::dvec2 p, bool shift = false) {
        send(mouse(engine::MOUSE_LEFT, true, p, shift));
        send(mouse(engine::MOUSE_LEFT, false, p, shift));
    }

    engine::SceneTree tree;
    GameRoot* root = nullptr;
    CameraRig* rig = nullptr;
    InputCtl* input = nullptr;
    int moves = 0;
};

// ---------------------------------------------------------------- the root

TEST_F(GameScene, BareBattlePlaysStageOneWithTheFallbackAllocation) {
    EXPECT_EQ(root->stage().id, 1);
    const ForceAllocation fb = GC::fallback_loadout(1);
    EXPECT_EQ(root->loadout().squads, fb.squads);
    EXPECT_EQ(root->loadout().bang, std::optional<int>(3));
    EXPECT_TRUE(sim().started);
    EXPECT_EQ(static_cast<int>(sim().squads.size()), fb.squads);
    EXPECT_NEAR(sim().zoom(), rig->zoom, 1e-12);
    // The stand-in renderer draws every officer and protester it was handed.
    auto* crowd = dynamic_cast<StandInCrowd*>(root->renderer());
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->live_slots(), static_cast<int>(sim().agents.size()));
    for (int i = 0; i < 10; i++) frame();
    EXPECT_GT(sim().tick, 0);
    // The view rectangle is the camera's footprint, not the whole world.
    EXPECT_LT(sim().view_rect.w, 1000.0);
    EXPECT_GT(sim().view_rect.w, 10.0);
    // Without the front end's sound node the root added its own, and the sim plays through it.
    const engine::Node* sfx = tree.root()->find_child("Sfx", false);
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(dynamic_cast<const engine::Node*>(dynamic_cast<Sfx*>(sim().sfx)), sfx);
}

TEST_F(GameScene, EffectsLayerShowsTheTruckWhileTheWaterCannonIsOn) {
    auto* fx = dynamic_cast<FxView*>(root->find_child("Fx"));
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx, root->fx());
    frame();
    EXPECT_FALSE(fx->truck_shown());
    sim().wc->start();
    for (int i = 0; i < 5; i++) frame();
    ASSERT_TRUE(sim().wc->active());
    EXPECT_TRUE(fx->truck_shown());
}

TEST_F(GameScene, StandInDistrictBuildingsFollowTheCutaway) {
    auto* view = dynamic_cast<StandInDistrict*>(root->find_child("District"));
    auto* source = dynamic_cast<WorldDistrictSource*>(root->district());
    ASSERT_TRUE(view && source);
    District& d = source->district();
    ASSERT_FALSE(d.cut_boxes.empty());
    EXPECT_GE(view->box_count(), static_cast<int>(d.cut_boxes.size()));
    // A camera looking through the first building from its far side hides it.
    const CutBox& b = d.cut_boxes.front();
    const glm::dvec3 c = (b.aabb.lo + b.aabb.hi) * 0.5;
    const double reach = b.aabb.hi.x - b.aabb.lo.x + 5.0;
    d.set_cutaway(glm::dvec3(c.x + reach, 0.9, c.z), glm::dvec3(c.x - reach, 1.0, c.z));
    view->apply_cut(d.cut());
    EXPECT_GE(view->hidden_count(), 1);
    d.set_cutaway(glm::dvec3(c.x + reach, 0.9, c.z), std::nullopt);
    view->apply_cut(d.cut());
    EXPECT_EQ(view->hidden_count(), 0);
}

TEST_F(GameScene, EffectsLayerShowsTheClouds) {
    FxView* fx = root->fx();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->clouds(), 0);
    sim().gas_land(V2(0.0, 10.0), nm::teargas);
    sim().gas_land(V2(5.0, 10.0), nm::smoke);
    frame();
    EXPECT_EQ(fx->clouds(), static_cast<int>(sim().clouds.size()));
    EXPECT_GE(fx->clouds(), 2);
}

TEST_F(GameScene, DrawnPlacesJumpOrEase) {
    Agent a;
    a.police = false;
    a.prev = V2(0.0, 0.0);
    a.pos = V2(0.0, 0.0);
    a.r_last = V2(1.5, 0.0);  // a jump of 1.5 m: drawn at the new place at once
    EXPECT_EQ(GameRoot::drawn_pos(a, 1.0, 0.0, 0.5, nullptr), V2(0.0, 0.0));
    a.r_last = V2(0.2, 0.0);  // 0.2 m: eased toward it
    EXPECT_NEAR(GameRoot::drawn_pos(a, 1.0, 0.0, 0.5, nullptr).x, 0.1, 1e-12);
    EXPECT_EQ(a.r_last, V2(0.1, 0.0));
    // Officers are interpolated only; yaw takes the shorter arc.
    Agent o;
    o.police = true;
    o.prev = V2(0.0, 0.0);
    o.pos = V2(2.0, 0.0);
    o.prev_yaw = 3.0;
    o.yaw = -3.0;
    double yaw = 0.0;
    EXPECT_EQ(GameRoot::drawn_pos(o, 0.5, 0.0, 0.5, &yaw), V2(1.0, 0.0));
    EXPECT_NEAR(std::abs(yaw), PI, 0.01);
}

TEST_F(GameScene, FlinchAndCoughOverlays) {
    struct Case {
        Name anim;
        bool police, down, knees;
        double flinch, cough;  // until, with now = 10
        Name shown;
    };
    const Case cases[] = {
        {nm::aim, true, false, false, 10.2, 0.0, nm::flinch},
        {nm::walk, true, false, false, 10.2, 0.0, nm::walk},
        {nm::run, false, false, false, 0.0, 12.0, nm::run},
        {nm::chant, false, false, false, 0.0, 12.0, nm::cough},
        {nm::chant, false, false, true, 0.0, 12.0, nm::cough_knees},
        {nm::lie, false, true, false, 10.2, 12.0, nm::lie},
    };
    for (const Case& c : cases) {
        Agent a;
        a.anim = c.anim;
        a.police = c.police;
        a.down = c.down;
        a.knees = c.knees;
        a.flinch_until = c.flinch;
        a.cough_until = c.cough;
        const auto [shown, t] = GameRoot::shown_anim(a, 10.0, 0.0);
        EXPECT_EQ(shown, c.shown) << c.anim.str();
        if (shown == nm::flinch) {
            EXPECT_NEAR(t, 0.3, 1e-12);  // the clip ends with the overlay
        }
    }
    Agent arrested;
    arrested.anim = nm::chant;
    arrested.ar_ph = Name("cuff");
    arrested.cough_until = 12.0;
    EXPECT_EQ(GameRoot::shown_anim(arrested, 10.0, 0.0).first, nm::chant);
}

TEST_F(GameScene, ViewAboveTheHorizonCountsTheWholeWorld) {
    rig->cam.look_at_from(glm::vec3(0, 10, 0), glm::vec3(0, 10, -10));
    const GroundRect r = GameRoot::view_rect_of(*rig);
    EXPECT_DOUBLE_EQ(r.x, -100000.0);
    EXPECT_DOUBLE_EQ(r.w, 200000.0);
    EXPECT_EQ(GameRoot::first_focus({}), V2(0.0, 3.0));
    EXPECT_EQ(GameRoot::first_focus({V3(2, 0, 2), V3(4, 0, 4)}), V2(3.0, 7.0));
}

TEST_F(GameScene, PauseTogglesTheTreeUntilTheStageEnds) {
    send(key(engine::KEY_ESCAPE));
    EXPECT_TRUE(tree.is_paused());
    const double now = sim().now;
    frame();
    EXPECT_DOUBLE_EQ(sim().now, now);  // sim time stands still
    root->toggle_pause();
    EXPECT_FALSE(tree.is_paused());
    sim().end_game(true, nullptr);
    root->toggle_pause();
    EXPECT_FALSE(tree.is_paused());
}

TEST(GameSceneScript, DebugConfigRunsItsActionsOnSimTime) {
    {
        std::ofstream f(engine::user_path("debug.cfg"));
        f << "[game]\nauto=\"10:teargas, 5:bang, x, 3:1:2\"\n";
    }
    engine::SceneTree tree;
    auto node = std::make_unique<GameRoot>();
    GameRoot* root = node.get();
    root->with_hud = false;
    tree.set_current_scene(std::move(node));
    ASSERT_EQ(root->script().actions().size(), 2u);
    EXPECT_EQ(root->script().actions()[0].action, "bang");
    Squad* s1 = root->sim().squad_by_id(1);
    const int bangs = s1->c_bang;
    while (root->sim().now < 5.2) tree.iterate(GameRoot::TICK);
    EXPECT_EQ(s1->c_bang, bangs - 1);
    ASSERT_EQ(root->sim().selected.size(), 1u);
    EXPECT_EQ(root->sim().selected[0], s1);
    EXPECT_FALSE(root->script().empty());
    std::remove(engine::user_path("debug.cfg").c_str());
}

// ---------------------------------------------------------------- the input controller

TEST_F(GameScene, ClicksSelectToggleAndMove) {
    left_click(on_screen(1));
    EXPECT_EQ(selected_ids(), std::vector<int>({1}));
    left_click(on_screen(2), true);
    EXPECT_EQ(selected_ids(), std::vector<int>({1, 2}));
    left_click(on_screen(1), true);
    EXPECT_EQ(selected_ids(), std::vector<int>({2}));
    left_click(on_screen(1));
    EXPECT_EQ(selected_ids(), std::vector<int>({1}));

    left_click(open_ground());
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(sim().selected.empty());  // a move order ends the selection
    left_click(open_ground());
    EXPECT_EQ(moves, 1);  // nothing selected: nothing happens
}

TEST_F(GameScene, TapsMoveAtMostSixPixels) {
    const glm::dvec2 p = on_screen(1);
    send(touch(0, true, p - glm::dvec2(5, 0)));
    send(drag(0, p));
    send(touch(0, false, p));
    EXPECT_EQ(selected_ids(), std::vector<int>({1}));
    sim().deselect();

    // 3 px, 3 px, then 1 px: only the last move pans, by the ground under its 1 px; no tap.
    const glm::dvec2 q = on_screen(2);
    send(touch(0, true, q));
    const V3 t0 = rig->target;
    send(drag(0, q + glm::dvec2(3, 0)));
    send(drag(0, q + glm::dvec2(6, 0)));
    EXPECT_EQ(rig->target, t0);
    const V3 a = rig->ground(q + glm::dvec2(6, 0)), b = rig->ground(q + glm::dvec2(7, 0));
    send(drag(0, q + glm::dvec2(7, 0)));
    EXPECT_NEAR(rig->target.x - t0.x, a.x - b.x, 1e-6);
    EXPECT_NEAR(rig->target.z - t0.z, a.z - b.z, 1e-6);
    send(touch(0, false, q + glm::dvec2(7, 0)));
    EXPECT_TRUE(sim().selected.empty());
}

TEST_F(GameScene, PinchZoomsAndNeverEndsInATap) {
    rig->set_zoom(5.0);
    const glm::dvec2 p = on_screen(1);
    send(touch(0, true, p));
    send(touch(1, true, p + glm::dvec2(100, 0)));
    send(drag(1, p + glm::dvec2(10, 0)));  // closer than 20 px counts as 20
    EXPECT_NEAR(rig->zoom, 5.0 * 100.0 / 20.0, 1e-9);
    send(touch(1, false, p + glm::dvec2(10, 0)));
    send(touch(0, false, p));
    EXPECT_TRUE(sim().selected.empty());
}

TEST_F(GameScene, LeftDragsSelectByBox) {
    std::vector<std::pair<engine::Rect2, bool>> boxes;
    input->box_changed.connect([&](engine::Rect2 r, bool v) { boxes.emplace_back(r, v); });
    // Wandering 10 px and coming back is a (here empty) box, not a click on the officer.
    const glm::dvec2 p = on_screen(1) + glm::dvec2(2, 2);
    send(mouse(engine::MOUSE_LEFT, true, p));
    send(motion(p + glm::dvec2(10, 0)));
    send(motion(p));
    send(mouse(engine::MOUSE_LEFT, false, p));
    EXPECT_TRUE(sim().selected.empty());
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_TRUE(boxes.front().second);
    EXPECT_FALSE(boxes.back().second);

    // A box around one officer of squad 1 selects that squad; one around everyone adds the rest.
    const glm::dvec2 c = on_screen(1);
    send(mouse(engine::MOUSE_LEFT, true, c - glm::dvec2(4)));
    send(motion(c + glm::dvec2(4)));
    send(mouse(engine::MOUSE_LEFT, false, c + glm::dvec2(4)));
    EXPECT_EQ(selected_ids(), std::vector<int>({1}));
    send(mouse(engine::MOUSE_LEFT, true, glm::dvec2(0, 0)));
    send(motion(VIEW));
    send(mouse(engine::MOUSE_LEFT, false, VIEW));
    EXPECT_EQ(selected_ids(), std::vector<int>({1, 2}));

    // A drag whose button is let go during a pause ends there: no frame follows the pointer after.
    send(mouse(engine::MOUSE_LEFT, true, glm::dvec2(100, 100)));
    tree.set_paused(true);
    engine::Viewport::main().push_input(mouse(engine::MOUSE_LEFT, false, glm::dvec2(100, 100)));
    tree.set_paused(false);
    boxes.clear();
    send(motion(glm::dvec2(300, 300)));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GameScene, RightAndMiddleButtons) {
    sim().ops->start_placing();
    send(mouse(engine::MOUSE_RIGHT, true, open_ground()));
    send(mouse(engine::MOUSE_RIGHT, false, open_ground()));
    EXPECT_FALSE(sim().ops->placing);
    EXPECT_EQ(moves, 0);
    left_click(on_screen(1));
    send(mouse(engine::MOUSE_MIDDLE, true, open_ground()));
    send(mouse(engine::MOUSE_MIDDLE, false, open_ground()));
    EXPECT_EQ(moves, 0);
    send(mouse(engine::MOUSE_RIGHT, true, open_ground()));
    send(mouse(engine::MOUSE_RIGHT, false, open_ground()));
    EXPECT_EQ(moves, 1);
}

TEST_F(GameScene, RoadClosureFollowsThePointerTurnsWithRAndIsPlacedOrCancelled) {
    OpsCtl& ops = *sim().ops;
    ASSERT_TRUE(ops.use_op(nm::road_closed));
    ASSERT_TRUE(ops.placing);
    const glm::dvec2 p = open_ground();
    send(motion(p));
    const V3 g = rig->ground(p);
    ASSERT_EQ(ops.place_pts.size(), 5u);
    EXPECT_NEAR(ops.place_pts[2].x, g.x, 1e-6);
    EXPECT_NEAR(ops.place_pts[2].z, g.z, 1e-6);
    const double yaw = ops.place_yaw;
    send(key('r'));
    send(key('r', false));
    EXPECT_NEAR(std::fabs(ops.place_yaw - yaw), PI / 2, 1e-9);
    // Escape cancels the tool, and only that: the battle does not pause.
    send(key(engine::KEY_ESCAPE));
    send(key(engine::KEY_ESCAPE, false));
    EXPECT_FALSE(ops.placing);
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(ops.state_of(nm::road_closed).state, nm::ready);

    // A click places it where the pointer is: the barriers stand and the operation runs.
    ASSERT_TRUE(ops.use_op(nm::road_closed));
    send(motion(p));
    ASSERT_TRUE(ops.place_ok);
    left_click(p);
    EXPECT_FALSE(ops.placing);
    EXPECT_FALSE(ops.props.empty());
    EXPECT_EQ(ops.state_of(nm::road_closed).state, nm::active);
    EXPECT_EQ(moves, 0);
}

TEST_F(GameScene, WheelZoomsAndARightDragKeepsTheGroundUnderThePointer) {
    rig->set_zoom(20.0);
    const glm::dvec2 p = open_ground();
    send(mouse(engine::MOUSE_WHEEL_UP, true, p));
    EXPECT_NEAR(rig->zoom, 18.0, 1e-9);
    send(mouse(engine::MOUSE_WHEEL_DOWN, true, p));
    EXPECT_NEAR(rig->zoom, 18.0 * 1.1, 1e-9);

    left_click(on_screen(1));
    // From the middle of the district, so no limit of the camera stops the pan.
    rig->pan_to(V2(0.0, 0.0));
    frame();
    const glm::dvec2 m = VIEW * 0.5;
    const V3 under = rig->ground(m);
    const glm::dvec2 q = m + glm::dvec2(60, -25);
    send(mouse(engine::MOUSE_RIGHT, true, m));
    send(motion(m + glm::dvec2(30, -12)));
    send(motion(q));
    // The point under the pointer follows it to within a hand's breadth over a 6 m pan.
    const V3 now = rig->ground(q);
    EXPECT_NEAR(now.x, under.x, 0.25);
    EXPECT_NEAR(now.z, under.z, 0.25);
    EXPECT_GT(std::hypot(rig->target.x, rig->target.z), 3.0);
    // A drag is no command: the selected squad gets no move order.
    send(mouse(engine::MOUSE_RIGHT, false, q));
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(selected_ids(), std::vector<int>({1}));
}

TEST_F(GameScene, OverviewTapsMoveOrFlyButNeverSelect) {
    rig->set_zoom(rig->ov_max);
    rig->pose();
    left_click(on_screen(1));
    EXPECT_TRUE(sim().selected.empty());
    EXPECT_TRUE(rig->flying());
    sim().select({sim().squad_by_id(2)});
    rig->pan_by(V2(0.0, 0.0));
    left_click(on_screen(1));
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(rig->flying());
}

TEST_F(GameScene, SquadKeysAndPanningKeys) {
    send(key('3'));  // stage 1 has squads 1 and 2 only
    EXPECT_TRUE(sim().selected.empty());
    send(key('2'));
    send(key('1', true, true));
    EXPECT_EQ(selected_ids(), std::vector<int>({1, 2}));
    send(key('2'));
    EXPECT_EQ(selected_ids(), std::vector<int>({2}));
    send(key('q'));
    EXPECT_EQ(selected_ids(), std::vector<int>({1, 2}));
    sim().deselect();

    rig->pan_to(V2(0.0, 0.0));
    const V3 t0 = rig->target;
    send(key('a', true, false, true));  // Ctrl+A: select all, no panning
    input->process_keys(0.1);
    EXPECT_EQ(selected_ids(), std::vector<int>({1, 2}));
    EXPECT_EQ(rig->target, t0);
    send(key('a', false));
    send(key('a'));
    input->process_keys(0.1);
    const auto [right, up] = rig->basis_xz();
    const V2 moved(rig->target.x - t0.x, rig->target.z - t0.z);
    EXPECT_NEAR(glm::dot(moved, right), -rig->zoom * 1.6 * 0.1, 1e-6);
    EXPECT_NEAR(glm::dot(moved, up), 0.0, 1e-6);

    // A key let go during a pause, or while the window is away, pans no more.
    tree.set_paused(true);
    engine::Viewport::main().push_input(key('a', false));
    tree.set_paused(false);
    const V3 t1 = rig->target;
    input->process_keys(0.1);
    EXPECT_EQ(rig->target, t1);
    send(key('w'));
    input->forget_touches();
    input->process_keys(0.1);
    EXPECT_EQ(rig->target, t1);
}

// The settings screen's camera speed scales keyboard panning; edge scrolling, when on, pans while
// the mouse rests at a window edge and never in the middle.
TEST_F(GameScene, CameraSpeedAndEdgeScrolling) {
    rig->pan_to(V2(0.0, 0.0));
    const auto [right, up] = rig->basis_xz();
    auto moved_from = [&](const V3& t) { return V2(rig->target.x - t.x, rig->target.z - t.z); };
    input->pan_speed = 2.0;
    const V3 t0 = rig->target;
    send(key('d'));
    input->process_keys(0.1);
    EXPECT_NEAR(glm::dot(moved_from(t0), right), rig->zoom * 1.6 * 2.0 * 0.1, 1e-6);
    send(key('d', false));

    rig->pan_to(V2(0.0, 0.0));
    const glm::dvec2 vs = rig->view_size();
    send(motion(glm::dvec2(vs.x - 5.0, vs.y * 0.5)));
    const V3 t1 = rig->target;
    input->process_keys(0.1);
    EXPECT_EQ(rig->target, t1);  // off by default
    input->edge_pan = true;
    input->process_keys(0.1);
    EXPECT_GT(glm::dot(moved_from(t1), right), 0.0);
    EXPECT_NEAR(glm::dot(moved_from(t1), up), 0.0, 1e-6);
    send(motion(vs * 0.5));
    const V3 t2 = rig->target;
    input->process_keys(0.1);
    EXPECT_EQ(rig->target, t2);
}

}  // namespace
}  // namespace zk
