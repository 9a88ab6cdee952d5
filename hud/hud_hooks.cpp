/*
 * Registers a factory that creates a new GameHud each time make_hud is called.
 */
#include "hud/hud_hooks.h"

#include <memory>

#include "hud/game_hud.h"
#include "sim/scene/screen_hooks.h"

namespace zk {

void install_hud_hook() {
    ScreenHooks::get().make_hud = [] { return std::unique_ptr<BattleHud>(std::make_unique<GameHud>()); };
}

}  // namespace zk
