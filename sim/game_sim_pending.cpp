// Stand-in bodies of the battle steps still to be built. Each group moves to its own source
// (game_sim_anim.cpp, game_sim_moods.cpp, ...) as it is written; delete it here then.
#include "sim/game_sim.h"

namespace zk {

}  // namespace zk
