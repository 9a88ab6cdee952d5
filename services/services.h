#pragma once
// The global services, created under the scene tree's root before any scene, in this order:
// Save (it reads the save file when made), Device, I18n, Campaign, Loadout, Sfx; each then
// initialises in the same order, reading its keys from the store. Nodes are named after their
// class and are found by name (find_service); every one of them is optional for the battle.
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/scene_tree.h"

namespace zk {

class Save;
class Device;
class I18n;
class Campaign;
class Loadout;
class Sfx;
class FontSource;

struct Services {
    Save* save = nullptr;
    Device* device = nullptr;
    I18n* i18n = nullptr;
    Campaign* campaign = nullptr;
    Loadout* loadout = nullptr;
    Sfx* sfx = nullptr;

    // Creates and initialises the services under tree's root and registers tree as the main
    // tree. save_path as Args::save_path(): nullopt for the default file, "" for none. fonts:
    // where the language service's fonts come from (the platform fonts in a window; nullptr
    // describes them only, enough for a headless run).
    static Services install(engine::SceneTree& tree, std::optional<std::string> save_path,
                            std::shared_ptr<FontSource> fonts = nullptr);
};

}  // namespace zk
