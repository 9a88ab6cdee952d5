#pragma once
// Scenes by name: each scenes/<name>.json names the class of its root node ({"root": "GameRoot"}),
// and the root classes the game knows are listed here. register_scenes() registers with the scene
// tree every scene whose file exists and names a known class, so scene changes are by name.
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/scene/node.h"

namespace zk {

struct SceneClasses {
    using Factory = std::function<std::unique_ptr<engine::Node>()>;
    // The game's scenes by name: splash, home, game, intro, armory.
    static std::span<const char* const> names();
    // The factory of a root class, or an empty function when the class is unknown.
    static Factory find(const std::string& root_class);
    // The root class a scene file names ("" when the file is missing or names none).
    static std::string root_of(const std::string& scene);
    // Registers every scene of the game whose file names a known root class; returns how many.
    static int register_scenes();
};

}  // namespace zk
