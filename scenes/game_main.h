#pragma once
#include "engine/core/args.h"

namespace zk {

// Runs the game in the mode the arguments choose (window, --headless, --screenshot=...);
// returns the process exit code.
int game_main(const engine::Args& args);

}  // namespace zk
