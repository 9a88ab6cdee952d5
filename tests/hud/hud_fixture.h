/*
 * Drives a real HUD and simulation without a window or renderer. SetUp prepares the font,
 * viewport, loadout and battle, then build() attaches the HUD and its camera. After that, run()
 * advances only the simulation and frame() only the scene tree and HUD, so a test that needs both
 * must call both. Input helpers make events that go either to one control or through the viewport.
 */
#pragma once
// A small seeded battle on the test district with the HUD built over it in a 1240 x 700
// viewport, seen through a camera that looks straight down (10 px per metre, screen up = +z).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/input/touch_presence.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "engine/ui/viewport.h"
#include "hud/game_hud.h"
#include "sim/gc.h"
#include "sim/ops_ctl.h"
#include "tests/engine/ui_fixture.h"
#include "tests/sim/battle_harness.h"

namespace zk::test {

// project() and ground() are inverses on the ground plane and must change together. With t at the
// origin, x = 5, z = 10 projects to (620 + 50, 350 - 100) = (670, 250), and ground() turns that
// back into (5, 0, 10). The y of a V2 holds world z.
struct FlatCamera : HudCamera {
    V2 t{0.0, 0.0};
    // Separate from the viewport's size: resizing vp does not change it.
    glm::vec2 vs{1240, 700};
    double ppm = 10.0;
    double behind_above = 1e9;  // points higher than this are behind the camera
    // Infinity marks that no pan was requested; pan_to() records its argument here and leaves t
    // alone.
    V2 panned{std::numeric_limits<double>::infinity()};
    bool behind(const V3& p) const override { return p.y > behind_above; }
    glm::vec2 project(const V3& p) const override {
        return vs * 0.5f + glm::vec2(static_cast<float>((p.x - t.x) * ppm), static_cast<float>(-(p.z - t.y) * ppm));
    }
    V2 target() const override { return t; }
    std::pair<V2, V2> basis_xz() const override { return {V2(1, 0), V2(0, 1)}; }
    V3 ground(glm::vec2 s) const override {
        const glm::vec2 d = (s - vs * 0.5f) / static_cast<float>(ppm);
        return V3(t.x + d.x, 0.0, t.y - d.y);
    }
    void pan_to(V2 p) override { panned = p; }
    glm::vec2 view_size() const override { return vs; }
};

inline engine::UiEvent mouse(int button, bool pressed, glm::vec2 pos, bool shift = false) {
    engine::UiEvent e;
    e.kind = engine::UiEventKind::MouseButton;
    e.button = button;
    e.pressed = pressed;
    e.pos = pos;
    e.shift = shift;
    return e;
}

inline engine::UiEvent motion(glm::vec2 pos) {
    engine::UiEvent e;
    e.kind = engine::UiEventKind::MouseMotion;
    e.pos = pos;
    return e;
}

// A press and a release at pos, delivered to one control.
inline void click(engine::Control& c, glm::vec2 pos) {
    // Two separate events, so a handled mark left by the press does not reach the release.
    engine::UiEvent down = mouse(engine::MOUSE_LEFT, true, pos), up = mouse(engine::MOUSE_LEFT, false, pos);
    c.dispatch_gui_input(down);
    c.dispatch_gui_input(up);
}

struct HudTest : ::testing::Test {
    engine::SceneTree tree;
    engine::Viewport* vp = nullptr;
    TestDistrict district;
    RecordingSfx audio;
    GameSim sim;
    ForceAllocation L = GC::fallback_loadout(2);
    GameHud* hud = nullptr;
    FlatCamera* cam = nullptr;

    void SetUp() override {
        engine::Font::set_default(engine::test::ui_test_font());
        vp = tree.root()->emplace_child<engine::Viewport>();
        vp->set_size({1240, 700});
        // The loadout must be complete before sim.setup and apply_stage read it; a derived fixture
        // changes L before calling this SetUp.
        L.drone = 1;
        sim.setup(&district, nullptr, SimStage{}, L, false, 0, 11);
        sim.sfx = &audio;
        sim.ops->apply_stage(L);
        sim.spawn_initial();
        build();
    }
    void TearDown() override {
        // The default font and touch presence outlive the fixture, so both are reset for the next
        // test.
        engine::Font::set_default(nullptr);
        engine::reset_touch_presence();
    }

    void build() {
        hud = vp->emplace_child<GameHud>();
        auto c = std::make_unique<FlatCamera>();
        // Taken before the move: the HUD owns the camera from then on, and cam only lets tests
        // steer it.
        cam = c.get();
        hud->set_camera(std::move(c));
        hud->setup(&sim, nullptr, nullptr, &district);
        hud->refresh();
    }
    void run(double seconds) {
        // Rounded, so a product just under a whole number does not lose a tick.
        const int n = static_cast<int>(std::lround(seconds * GC::TICK_HZ));
        for (int i = 0; i < n; ++i) sim.step(GC::DT);
    }
    // One rendered frame: the tree's frame, then the HUD's step as the scene root calls it.
    void frame(double dt = 1.0 / 60.0) {
        tree.iterate(dt);
        hud->update(dt);
    }
    int toast_count() const {
        int n = 0;
        for (size_t i = 0; i < hud->toasts->child_count(); ++i)
            if (auto* t = dynamic_cast<Toast*>(hud->toasts->child(i)); t && t->is_visible()) ++n;
        return n;
    }
    // Counts hidden toasts too, unlike toast_count(); null if that child is not a Toast.
    Toast* toast(size_t i) const { return dynamic_cast<Toast*>(hud->toasts->child(i)); }
};

}  // namespace zk::test
