#include "scenes/game_main.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/app/windowed_app.h"
#include "engine/core/user_files.h"
#include "engine/res/resources.h"
#include "scenes/scene_classes.h"
#include "sim/scene/headless_runner.h"

namespace zk {

namespace {

// The window (or, with --screenshot=FILE.png, an off-screen picture of it) on the scene named
// by --scene=, else the first of the game's scenes that exists so far.
int run_windowed(const engine::Args& args) {
    engine::SceneTree tree;
    std::string scene;
    if (auto named = args.value("scene")) {
        if (!engine::SceneTree::has_scene(*named)) {
            std::fprintf(stderr, "zarmouk: no scene named \"%s\"\n", named->c_str());
            return 2;
        }
        scene = *named;
    } else {
        for (const char* s : {"splash", "home", "game", "intro", "armory"}) {
            if (engine::SceneTree::has_scene(s)) {
                scene = s;
                break;
            }
        }
    }
    if (!scene.empty()) {
        tree.change_scene(scene);
        tree.iterate(0.0);  // the switch happens at the end of a frame
    }
    engine::WindowedOptions opt;
    opt.mobile = args.mobile();
    if (auto css = args.css()) {
        opt.width = css->first;
        opt.height = css->second;
        opt.size_given = true;
    } else if (args.has("css")) {
        std::fprintf(stderr, "zarmouk: --css wants WxH (two positive whole numbers); using the default size\n");
    }
    if (auto shot = args.screenshot()) {
        if (shot->empty()) {
            std::fprintf(stderr, "zarmouk: --screenshot wants a file name\n");
            return 2;
        }
        opt.screenshot = *shot;
        if (auto frames = args.int_value("frames")) opt.frames = static_cast<int>(std::max(1LL, *frames));
    }
    opt.override_cfg = engine::user_path("override.cfg");
    return engine::WindowedApp::run(tree, opt);
}

}  // namespace

int game_main(const engine::Args& args) {
    if (args.headless()) return HeadlessRunner::run(args);
    engine::Resources::find_roots_for_program();
    SceneClasses::register_scenes();
    return run_windowed(args);
}

}  // namespace zk
