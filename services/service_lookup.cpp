/*
 * Holds a non-owning pointer to the main tree, null until one is registered.
 */
#include "services/service_lookup.h"

namespace zk {

namespace {
engine::SceneTree* g_main_tree = nullptr;
}

engine::SceneTree* main_tree() {
    return g_main_tree;
}
void set_main_tree(engine::SceneTree* tree) {
    g_main_tree = tree;
}

}  // namespace zk
