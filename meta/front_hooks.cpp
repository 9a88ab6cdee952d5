/*
 * Fills the scene's shared hook record with small lambdas that forward to the pause menu and the
 * result screen; a null sim shows nothing.
 */
#include "meta/front_hooks.h"

#include "meta/game_over.h"
#include "meta/pause.h"
#include "sim/game_sim.h"
#include "sim/scene/screen_hooks.h"

namespace zk {

void install_front_hooks() {
    ScreenHooks& h = ScreenHooks::get();
    h.pause_is_open = [] { return Pause::is_open(); };
    h.pause_open = [] { Pause::open(); };
    h.pause_close = [] { Pause::close_menu(); };
    h.show_game_over = [](GameSim* sim) {
        if (sim) GameOver::show_for(*sim);
    };
}

}  // namespace zk
