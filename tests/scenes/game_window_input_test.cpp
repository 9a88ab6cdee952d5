// The battle commanded through the window's interface viewport with the HUD over it: clicks
// the HUD's controls leave alone reach the input controller.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene_tree.h"
#include "engine/ui/viewport.h"
#include "hud/hud_hooks.h"
#include "sim/agent.h"
#include "sim/scene/camera_rig.h"
#include "sim/scene/game_root.h"
#include "sim/scene/screen_hooks.h"
#include "sim/squad.h"

namespace zk {
namespace {

TEST(GameWindowInput, ClickOnAnOfficerThroughTheHudSelectsHisSquad) {
    // The hook goes in before the tree runs; the test needs a real HUD over the battle, which the
    // null check after three ticks confirms.
    install_hud_hook();
    engine::SceneTree tree;
    engine::Viewport& vp = engine::Viewport::main();
    vp.set_root(tree.root());
    vp.set_size({1280, 720});
    auto node = std::make_unique<GameRoot>();
    // The raw pointer is taken before the move hands ownership to the tree, and it is valid while
    // the tree keeps the scene.
    GameRoot* root = node.get();
    tree.set_current_scene(std::move(node));
    for (int i = 0; i < 3; i++) tree.iterate(GameRoot::TICK);
    ASSERT_NE(root->hud(), nullptr);

    const Agent* a = root->sim().squad_by_id(1)->units.front();
    // An agent's position is a ground-plane pair, so its y becomes world z, and 0.9 lifts the aim
    // point off the ground.
    const glm::vec2 at = root->rig()->cam.unproject_position(glm::vec3(a->pos.x, 0.9, a->pos.y), vp.size());
    for (bool pressed : {true, false}) {
        engine::UiEvent e;
        e.kind = engine::UiEventKind::MouseButton;
        e.button = engine::MOUSE_LEFT;
        e.pressed = pressed;
        e.pos = at;
        vp.push_input(e);
    }
    ASSERT_EQ(root->sim().selected.size(), 1u);
    EXPECT_EQ(root->sim().selected[0]->id, 1);
    // The main viewport is shared and outlives this local tree, so it must let go of the root
    // before the tree is destroyed. The hook is shared too and is cleared for later tests.
    vp.set_root(nullptr);
    ScreenHooks::get().make_hud = nullptr;
}

}  // namespace
}  // namespace zk
