// The game's entry point: picks the mode from the user arguments.
#include "engine/core/args.h"
#include "scenes/game_main.h"

int main(int argc, char** argv) {
    zk::engine::Args args(argc, argv);
    zk::engine::Args::set_user(args);
    return zk::game_main(args);
}
