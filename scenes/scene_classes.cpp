/*
 * Ties scene names to the C++ classes of their root nodes. register_scenes() walks the fixed name
 * list, root_of() reads a class name out of the scene's JSON, and find() turns that name into a
 * factory, which is handed to the scene tree. A scene that fails one of these steps is skipped, so
 * the others still register.
 */
#include "scenes/scene_classes.h"

#include <map>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/scene/scene_tree.h"
#include "meta/armory.h"
#include "meta/home.h"
#include "meta/intro.h"
#include "meta/splash.h"
#include "sim/scene/game_root.h"

namespace zk {

namespace {

const char* const SCENES[] = {"splash", "home", "game", "intro", "armory"};

// The function-local static is built on the first call, so the table is ready even when another
// static initializer asks for it. Splash::as_scene() supplies its own node, while the other
// classes are default-constructed.
const std::map<std::string, SceneClasses::Factory>& classes() {
    static const std::map<std::string, SceneClasses::Factory> table = {
        {"Armory", [] { return std::make_unique<Armory>(); }},
        {"GameRoot", [] { return std::make_unique<GameRoot>(); }},
        {"Home", [] { return std::make_unique<Home>(); }},
        {"Intro", [] { return std::make_unique<Intro>(); }},
        {"Splash", [] { return std::unique_ptr<engine::Node>(Splash::as_scene()); }},
    };
    return table;
}

}  // namespace

std::span<const char* const> SceneClasses::names() { return SCENES; }

SceneClasses::Factory SceneClasses::find(const std::string& root_class) {
    auto it = classes().find(root_class);
    return it == classes().end() ? Factory() : it->second;
}

std::string SceneClasses::root_of(const std::string& scene) {
    const std::string path = "scenes/" + scene + ".json";
    if (!engine::Resources::exists(path)) return {};
    auto text = engine::Resources::text(path);
    // Unreadable text and failed parsing both fall back to a default Json, so the one shape test
    // below handles them together with a file that lacks "root".
    const engine::Json j = text ? engine::parse_json(*text).value_or(engine::Json()) : engine::Json();
    if (!j.is_object() || !j.contains("root") || !j["root"].is_string()) {
        engine::log_text("scenes/" + scene + ".json names no root class");
        return {};
    }
    return j["root"].get<std::string>();
}

int SceneClasses::register_scenes() {
    int n = 0;
    for (const char* scene : SCENES) {
        const std::string cls = root_of(scene);
        if (cls.empty()) continue;
        Factory f = find(cls);
        if (!f) {
            engine::log_text("scenes/" + std::string(scene) + ".json: unknown root class " + cls);
            continue;
        }
        engine::SceneTree::register_scene(scene, std::move(f));
        n++;
    }
    return n;
}

}  // namespace zk
