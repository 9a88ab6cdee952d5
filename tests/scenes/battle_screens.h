#pragma once
// The real screens and hooks around a battle: a screen fixture that starts the game's screens,
// waits through the deploy loading screen and closes a pause menu left open.
#include <chrono>
#include <thread>

#include "engine/res/resources.h"
#include "hud/hud_hooks.h"
#include "meta/front_hooks.h"
#include "meta/pause.h"
#include "meta/splash.h"
#include "scenes/scene_classes.h"
#include "services/campaign.h"
#include "sim/scene/game_root.h"
#include "sim/scene/screen_hooks.h"
#include "tests/meta/screen_fixture.h"

namespace zk::test {

struct BattleScreens : ScreenTest {
    void TearDown() override {
        if (Pause::is_open()) Pause::close_menu();
        ScreenTest::TearDown();
        ScreenHooks::get() = ScreenHooks{};
    }
    // The game's scenes, front-end and HUD hooks and services in a window of that size, with the
    // deploy loading screen ready to take a stage's start.
    void start_screens(glm::vec2 size = {1280, 720}) {
        engine::Resources::set_roots({ZK_SOURCE_DIR});
        SceneClasses::register_scenes();
        install_front_hooks();
        install_hud_hook();
        start(size);
        Splash::install(*svc.campaign);
    }
    // Frames until the loading screen is gone with a battle as the current scene; the loading
    // screen reads the scene on a loader thread, so the frames take real time too.
    GameRoot* until_battle() {
        for (int i = 0; i < 3000; ++i) {
            frames();
            auto* g = dynamic_cast<GameRoot*>(tree->current_scene());
            if (g && !Splash::active()) return g;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }
};

}  // namespace zk::test
