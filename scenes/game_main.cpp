#include "scenes/game_main.h"

#include <cstdio>

namespace zk {

int game_main(const engine::Args& args) {
    if (args.headless()) {
        std::printf("{\"status\":\"ok\",\"mode\":\"headless\",\"battle\":false}\n");
        return 0;
    }
    std::fprintf(stderr, "zarmouk: no window yet; try --headless\n");
    return 0;
}

}  // namespace zk
