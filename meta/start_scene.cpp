/*
 * Puts off its work with a deferred call, then adds the campaign's splash under the tree's root,
 * or changes to home, or failing that game, when it gets none.
 */
#include "meta/start_scene.h"

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "services/campaign.h"
#include "services/service_lookup.h"

namespace zk {

void StartScene::_ready() {
    // The lambda holds a bare this, so the node must still exist when the deferred call runs.
    if (engine::SceneTree* tree = get_tree()) tree->call_deferred([this] { hand_over(); });
}

void StartScene::hand_over() {
    engine::SceneTree* tree = get_tree();
    if (!tree) return;
    const Campaign* campaign = find_service<Campaign>(tree, "Campaign");
    if (campaign && campaign->splash_factory()) {
        // A factory that returns null ends up in the same fallback as no factory.
        if (auto splash = campaign->splash_factory()("boot", Campaign::HOME_SCENE)) {
            tree->root()->add_child(std::move(splash));
            return;
        }
    }
    // Without the loading screen: straight to the first screen the build has.
    for (const char* scene : {"home", "game"})
        if (tree->change_scene(scene)) {
            engine::log_text(std::string("GAMELOG start no_splash=1 scene=") + scene);
            return;
        }
    engine::log_text("GAMELOG start no_splash=1 scene=none");
}

}  // namespace zk
