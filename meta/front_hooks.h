#pragma once
// Puts the pause menu and the game-over screen into the game scene's screen hooks; the game's
// start-up calls it once.
namespace zk {

void install_front_hooks();

}  // namespace zk
