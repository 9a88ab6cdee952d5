#pragma once
// The headless main loop: drives a scene tree with a simulated clock (a fixed frame time), so
// tests and --headless runs repeat exactly. SIGINT and SIGTERM become a close request; a normal
// end of the loop delivers one too, so services can write what they hold.
#include <cstdint>

#include "engine/scene/scene_tree.h"

namespace zk::engine {

struct HeadlessOptions {
    double frame_dt = 1.0 / 60.0;  // simulated seconds per frame
    int64_t max_frames = -1;       // -1: until the tree asks to quit
    bool handle_signals = true;    // turn SIGINT/SIGTERM into a close request
};

class HeadlessApp {
public:
    // Runs frames until the tree quits or max_frames pass; returns the tree's exit code.
    static int run(SceneTree& tree, const HeadlessOptions& opt = {});
    // True once SIGINT or SIGTERM arrived (since the last run started).
    static bool interrupted();
};

}  // namespace zk::engine
