#pragma once
// The global services are nodes directly under the scene tree's root, found by name. Each is
// optional: a lookup gives nullptr when the node is missing or is not of the asked type.
//
// Code without a tree of its own (the HUD's static text table) finds the services through the
// game's main tree, registered once by whoever creates the services.
#include <string_view>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace zk {

template <class T>
T* find_service(const engine::SceneTree* tree, std::string_view name) {
    if (!tree || !tree->root()) return nullptr;
    return dynamic_cast<T*>(tree->root()->find_child(name, false));
}

// The tree that holds the global services; nullptr when there is none (a bare battle, a test).
engine::SceneTree* main_tree();
void set_main_tree(engine::SceneTree* tree);

template <class T>
T* find_service(std::string_view name) {
    return find_service<T>(main_tree(), name);
}

}  // namespace zk
