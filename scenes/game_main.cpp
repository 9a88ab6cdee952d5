#include "scenes/game_main.h"

#include <cstdio>

#include "sim/scene/headless_runner.h"

namespace zk {

int game_main(const engine::Args& args) {
    if (args.headless()) return HeadlessRunner::run(args);
    std::fprintf(stderr, "zarmouk: no window yet; try --headless\n");
    return 0;
}

}  // namespace zk
