#pragma once
// Scene-tree node: owns its children, has a name, groups, meta values and per-frame and
// fixed-tick hooks. Nodes are freed with queue_free(), which the tree carries out at the end of
// the frame, so a pointer taken during a frame stays valid until that frame ends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/signal.h"

namespace zk::engine {

class SceneTree;
class Tween;

// Whether a node runs while the tree is paused.
enum class ProcessMode {
    Inherit,     // as its parent (the root counts as Pausable)
    Pausable,    // only when the tree is not paused
    Always,      // paused or not
    WhenPaused,  // only while the tree is paused
    Disabled,    // never
};

class Node : public Trackable {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

    // Takes ownership; the child enters the tree (and becomes ready) if this node is inside it.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T, class... A>
    T* emplace_child(A&&... a) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<A>(a)...)));
    }
    // Detaches a child (it leaves the tree) and hands it back; nullptr when not a child.
    std::unique_ptr<Node> remove_child(Node* child);
    Node* get_parent() const { return _parent; }
    size_t child_count() const { return _children.size(); }
    Node* child(size_t i) const { return i < _children.size() ? _children[i].get() : nullptr; }
    int index_in_parent() const;
    void move_child(Node* child, size_t to_index);

    // "a/b/c" relative to this node, ".." for the parent, "/root/..." from the tree's root.
    Node* get_node(std::string_view path) const;
    // First descendant (or child when !recursive) with this name, depth first.
    Node* find_child(std::string_view name, bool recursive = true) const;
    std::string path() const;

    SceneTree* get_tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }
    bool is_ready() const { return _ready_done; }
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    void set_meta(const std::string& key, Json value) { _meta[key] = std::move(value); }
    bool has_meta(const std::string& key) const { return _meta.contains(key); }
    Json get_meta(const std::string& key, Json fallback = nullptr) const;
    void remove_meta(const std::string& key) { _meta.erase(key); }

    void set_process_mode(ProcessMode m) { _process_mode = m; }
    ProcessMode process_mode() const { return _process_mode; }
    // The mode after resolving Inherit up the tree.
    ProcessMode effective_process_mode() const;
    // Whether the node runs now, given the tree's pause state.
    bool can_process() const;
    void set_process(bool on) { _process_on = on; }
    bool is_processing() const { return _process_on; }
    void set_physics_process(bool on) { _physics_on = on; }
    bool is_physics_processing() const { return _physics_on; }

    // A tween bound to this node: it stops when the node dies and pauses with it.
    std::shared_ptr<Tween> create_tween();

    Signal<> tree_entered;
    Signal<> tree_exiting;
    Signal<> ready;

protected:
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*dt*/) {}
    virtual void _physics_process(double /*dt*/) {}
    virtual void _children_reordered() {}  // after move_child changed the order

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();

    std::string _name;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::string> _groups;
    Json _meta = Json::object();
    ProcessMode _process_mode = ProcessMode::Inherit;
    bool _process_on = true;
    bool _physics_on = true;
    bool _ready_done = false;
    bool _queued_free = false;
};

}  // namespace zk::engine
