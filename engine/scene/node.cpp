/*
 * Keeps the scene tree: a parent owns its children, and a child points back at it through a raw
 * _parent. Attaching a subtree to a node already in a tree enters it from the top down, then
 * readies it from the bottom up; detaching exits it from the bottom up. Processing, deferred
 * freeing and tween registration depend on _tree, which is set on enter and cleared on exit.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"

namespace zk::engine {

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Children die with their parent; they have already left the tree if the parent did.
    _children.clear();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child || child.get() == this) return nullptr;
    Node* c = child.get();
    if (c->_parent) {
        // Re-parenting: take it from its old parent first.
        std::unique_ptr<Node> own = c->_parent->remove_child(c);
        // Without the release, the move assignment below would delete the very node it takes over.
        child.release();  // same object, now owned by own
        child = std::move(own);
    }
    c->_parent = this;
    _children.push_back(std::move(child));
    if (_tree) {
        c->propagate_enter(_tree);
        c->propagate_ready();
    }
    return c;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& p) { return p.get() == child; });
    if (it == _children.end()) return nullptr;
    // Runs while the node is still linked, so exit handlers can reach both the parent and the
    // tree.
    if (child->_tree) child->propagate_exit();
    std::unique_ptr<Node> own = std::move(*it);
    _children.erase(it);
    own->_parent = nullptr;
    return own;
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return static_cast<int>(i);
    return -1;
}

// to_index counts positions after the node is taken out: in A B C D, moving A to 2 leaves B C D
// and gives B C A D. Larger values mean the end. The node stays in the tree, so no enter or exit
// hooks run.
void Node::move_child(Node* child, size_t to_index) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& p) { return p.get() == child; });
    if (it == _children.end()) return;
    std::unique_ptr<Node> own = std::move(*it);
    _children.erase(it);
    to_index = std::min(to_index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(to_index), std::move(own));
    _children_reordered();
}

// With a root named "root", "/root/hud/score" strips "root", then finds "hud" among its direct
// children and "score" among those of "hud". An empty path gives this node, and ".." above the top
// gives nullptr.
Node* Node::get_node(std::string_view path) const {
    const Node* n = this;
    if (!path.empty() && path.front() == '/') {
        if (!_tree) return nullptr;
        n = _tree->root();
        path.remove_prefix(1);
        // "/root/..." names the root itself first.
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        if (first != n->name()) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    while (!path.empty() && n) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            n = n->_parent;
            continue;
        }
        n = n->find_child(part, false);
    }
    return const_cast<Node*>(n);
}

// Direct children win over deeper nodes; after that a deep match under the first child beats a
// shallower one under the second.
Node* Node::find_child(std::string_view name, bool recursive) const {
    for (const auto& c : _children)
        if (c->_name == name) return c.get();
    if (recursive)
        for (const auto& c : _children)
            if (Node* f = c->find_child(name, true)) return f;
    return nullptr;
}

std::string Node::path() const {
    if (!_parent) return "/" + _name;
    return _parent->path() + "/" + _name;
}

// Outside a tree only the flag is set; propagate_enter() passes the node to the tree's queue once
// it is attached.
void Node::queue_free() {
    if (_queued_free) return;
    _queued_free = true;
    if (_tree) _tree->queue_free(this);
}

void Node::add_to_group(const std::string& group) {
    if (!is_in_group(group)) _groups.push_back(group);
}

void Node::remove_from_group(const std::string& group) { std::erase(_groups, group); }

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

Json Node::get_meta(const std::string& key, Json fallback) const {
    auto it = _meta.find(key);
    return it == _meta.end() ? fallback : *it;
}

ProcessMode Node::effective_process_mode() const {
    for (const Node* n = this; n; n = n->_parent)
        if (n->_process_mode != ProcessMode::Inherit) return n->_process_mode;
    return ProcessMode::Pausable;
}

bool Node::can_process() const {
    if (!_tree) return false;
    const bool paused = _tree->is_paused();
    switch (effective_process_mode()) {
        case ProcessMode::Always: return true;
        case ProcessMode::WhenPaused: return paused;
        case ProcessMode::Disabled: return false;
        default: return !paused;
    }
}

std::shared_ptr<Tween> Node::create_tween() {
    auto t = std::make_shared<Tween>();
    t->bind(this);
    if (_tree) _tree->add_tween(t);
    return t;
}

void Node::propagate_enter(SceneTree* tree) {
    _tree = tree;
    if (_queued_free) tree->queue_free(this);
    _enter_tree();
    tree_entered.emit();
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    // Children become ready before their parent, once per node.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_ready();
    // _ready_done is not reset on exit, so a node removed and added again is not readied twice.
    // _tree can be null here if a child's _ready() detached this node.
    if (_ready_done || !_tree) return;
    _ready_done = true;
    _ready();
    ready.emit();
}

// _tree is cleared last because the signal and _exit_tree() may still need it.
void Node::propagate_exit() {
    for (size_t i = _children.size(); i-- > 0;) _children[i]->propagate_exit();
    tree_exiting.emit();
    _exit_tree();
    _tree = nullptr;
}

}  // namespace zk::engine
