#include "scenes/game_main.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/windowed_app.h"
#include "engine/core/platform.h"
#include "engine/core/user_files.h"
#include "engine/res/resources.h"
#include "engine/ui/viewport.h"
#include "hud/hud_hooks.h"
#include "meta/front_hooks.h"
#include "meta/intro.h"
#include "meta/splash.h"
#include "meta/start_scene.h"
#include "services/campaign.h"
#include "services/device_host.h"
#include "services/engine_font_source.h"
#include "services/i18n.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/services.h"
#include "scenes/command_line.h"
#include "scenes/scene_classes.h"
#include "sim/scene/headless_runner.h"

namespace zk {

namespace {

// The platform fonts, from the content folder that holds them.
std::shared_ptr<FontSource> platform_fonts() {
    for (const std::string& root : engine::Resources::roots())
        if (std::filesystem::is_directory(root + "/assets/fonts")) return std::make_shared<EngineFontSource>(root);
    return std::make_shared<EngineFontSource>();
}

// The window (or, with --screenshot=FILE.png, an off-screen picture of it) on the scene named
// by --scene=, else on the start scene, which hands over to the loading screen.
int run_windowed(const engine::Args& args) {
    engine::SceneTree tree;
    // The global services exist before any scene; the language service keeps the window title,
    // first as the title the window opens with, then on the open window.
    const Services services = Services::install(tree, args.save_path(), platform_fonts());
    // Stages start, and the game opens, through the loading screen.
    Splash::install(*services.campaign);
    // The tooltips setting of the settings screen.
    const auto apply_tips = [save = services.save] {
        const engine::Json p = save->prefs();
        const auto tips = p.find("tips");
        engine::Viewport::main().set_tooltips_enabled(tips == p.end() || !tips->is_boolean() || tips->get<bool>());
    };
    apply_tips();
    const engine::ScopedConnection tips_changed =
        services.save->prefs_changed.connect([apply_tips](const std::string&) { apply_tips(); });
    engine::WindowedOptions opt;
    services.i18n->set_title_sink([&opt](const std::string& title) {
        opt.title = title;
        engine::WindowedApp::set_title(title);
    });
    const auto finish = [&](int code) {
        services.i18n->set_title_sink(nullptr);
        set_main_tree(nullptr);
        return code;
    };
    // The arguments are checked by now: a scene that is not registered lacks its scene file.
    std::string scene;
    if (auto named = args.value("scene")) {
        if (!engine::SceneTree::has_scene(*named)) {
            std::fprintf(stderr, "zarmouk: the content folder has no scene file for \"%s\"\n", named->c_str());
            return finish(1);
        }
        scene = *named;
    }
    if (!scene.empty()) {
        tree.change_scene(scene);
        tree.iterate(0.0);  // the switch happens at the end of a frame
    } else {
        tree.set_current_scene(std::make_unique<StartScene>());
    }
    opt.mobile = args.mobile();
    if (auto css = args.css()) {
        opt.width = css->first;
        opt.height = css->second;
        opt.size_given = true;
    }
    if (auto shot = args.screenshot()) {
        opt.screenshot = *shot;
        if (auto frames = args.int_value("frames")) opt.frames = static_cast<int>(*frames);
    }
    // The override file chooses between a phone's two renderers; a desktop keeps its own.
    if (engine::PHONE_BUILD) opt.override_cfg = engine::user_path("override.cfg");
    return finish(engine::WindowedApp::run(tree, opt));
}

}  // namespace

int game_main(const engine::Args& args) {
    if (auto code = CommandLine::handle(args)) return *code;
    if (const std::string bad = Save::check_path_arg(args.save_path()); !bad.empty()) {
        std::fprintf(stderr, "zarmouk: %s\n", bad.c_str());
        return 2;
    }
    // Headless battles read their sounds from the content folder too, but play without it.
    std::string looked_in;
    const bool content = engine::Resources::use_program_content(&looked_in);
    if (!content)
        std::fprintf(stderr, "zarmouk: no content folder at %s (%s names another one)\n", looked_in.c_str(),
                     engine::Resources::CONTENT_ENV);
    if (args.headless()) return HeadlessRunner::run(args);
    if (!content) return 1;
    install_front_hooks();
    Intro::install();
    install_hud_hook();
    SceneClasses::register_scenes();
    const int code = run_windowed(args);
    // A renderer change asked for a fresh start; the tree and its save are gone by now.
    EngineDeviceHost::restart_if_asked();
    return code;
}

}  // namespace zk
