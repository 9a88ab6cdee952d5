#pragma once
// The real screens and hooks around a battle: a screen fixture that waits through the deploy
// loading screen and closes a pause menu left open.
#include <chrono>
#include <thread>

#include "meta/pause.h"
#include "meta/splash.h"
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
