#pragma once
// Puts the battle HUD into the game scene's screen hooks; the game's start-up calls it once.
namespace zk {

void install_hud_hook();

}  // namespace zk
