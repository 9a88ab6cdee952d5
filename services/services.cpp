/*
 * Builds the global services in two passes: every node is created under the root first, and each
 * init() runs only after that, so an init() can look up any other service.
 */
#include "services/services.h"

#include <memory>

#include "services/campaign.h"
#include "services/device.h"
#include "services/i18n.h"
#include "services/loadout.h"
#include "services/save.h"
#include "services/service_lookup.h"
#include "services/sfx.h"

namespace zk {

Services Services::install(engine::SceneTree& tree, std::optional<std::string> save_path,
                           std::shared_ptr<FontSource> fonts) {
    Services s;
    engine::Node* root = tree.root();
    s.save = root->emplace_child<Save>(std::move(save_path));
    s.device = root->emplace_child<Device>();
    s.i18n = root->emplace_child<I18n>(std::move(fonts));
    s.campaign = root->emplace_child<Campaign>();
    s.loadout = root->emplace_child<Loadout>();
    s.sfx = root->emplace_child<Sfx>();
    // Registered before the init() calls, so that find_service() without a tree argument already
    // works inside them.
    set_main_tree(&tree);
    // Every service exists now; each reads its keys.
    s.save->init();
    s.device->init();
    s.i18n->init();
    s.campaign->init();
    s.loadout->init();
    s.sfx->init();
    return s;
}

}  // namespace zk
