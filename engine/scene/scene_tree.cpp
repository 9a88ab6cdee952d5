/*
 * Runs a tree of nodes one frame at a time and holds the work that must wait for a set point in
 * that frame. Each pass over nodes, tweens or timers fixes its extent before it runs any callback,
 * so callbacks may add entries midway and the newcomers wait for a later pass. Requests to free a
 * node or change the scene are only recorded when made, and end_frame carries them out once the
 * passes are over. Weak life tokens stored beside raw node pointers tell whether a node still
 * exists before it is touched.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/tween.h"

namespace zk::engine {

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
    _root->propagate_enter(this);
    _root->propagate_ready();
}

// The root is taken down here, not by member destruction, so the queues and the other members
// still exist while nodes run their exit hooks.
SceneTree::~SceneTree() {
    _tweens.clear();
    _timers.clear();
    if (_root && _root->is_inside_tree()) _root->propagate_exit();
    _root.reset();
}

std::map<std::string, SceneTree::SceneFactory>& SceneTree::registry() {
    // Built on first use, so scenes can be registered from static initialisers in other source
    // files whatever their order.
    static std::map<std::string, SceneFactory> r;
    return r;
}

void SceneTree::register_scene(const std::string& name, SceneFactory factory) { registry()[name] = std::move(factory); }

bool SceneTree::has_scene(const std::string& name) { return registry().count(name) != 0; }

std::unique_ptr<Node> SceneTree::make_scene(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() || !it->second ? nullptr : it->second();
}

bool SceneTree::change_scene(const std::string& name) {
    if (!has_scene(name)) {
        log_text("SceneTree: no scene named '" + name + "'");
        return false;
    }
    // Only the name is kept: a second call in the same frame replaces the first, and the factory
    // does not run until end_frame.
    _pending_name = name;
    return true;
}

void SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    // The old scene stays under the root beside the new one until the frame ends. A null scene
    // leaves no current scene.
    if (_current) _current->queue_free();
    _current = scene ? _root->add_child(std::move(scene)) : nullptr;
}

std::shared_ptr<SceneTimer> SceneTree::create_timer(double seconds, bool process_always, bool in_physics) {
    auto t = std::make_shared<SceneTimer>();
    t->time_left = seconds;
    t->process_always = process_always;
    t->in_physics = in_physics;
    _timers.push_back(t);
    return t;
}

void SceneTree::set_physics_ticks_per_second(int n) { _tps = n < 1 ? 1 : n; }

std::vector<Node*> SceneTree::get_nodes_in_group(const std::string& group) const {
    std::vector<Node*> out;
    std::vector<Node*> stack{_root.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_in_group(group)) out.push_back(n);
        // Pushed last to first so that the first child is popped next, which gives tree order,
        // parent before children.
        for (size_t i = n->child_count(); i-- > 0;) stack.push_back(n->child(i));
    }
    return out;
}

Node* SceneTree::first_node_in_group(const std::string& group) const {
    auto v = get_nodes_in_group(group);
    return v.empty() ? nullptr : v.front();
}

void SceneTree::collect(Node* n) {
    _order.push_back(Entry{n, n->life_token()});
    for (size_t i = 0; i < n->child_count(); ++i) collect(n->child(i));
}

void SceneTree::run_physics(double dt) {
    _order.clear();
    collect(_root.get());
    for (const Entry& e : _order) {
        // The token must be tested before the pointer is used, since an earlier hook in this pass
        // may have destroyed the node. The _tree test below skips nodes that are alive but were
        // detached.
        if (e.life.expired()) continue;
        Node* n = e.node;
        if (n->_tree != this || !n->_physics_on || !n->can_process()) continue;
        n->_physics_process(dt);
    }
}

void SceneTree::run_process(double dt) {
    _order.clear();
    collect(_root.get());
    for (const Entry& e : _order) {
        if (e.life.expired()) continue;
        Node* n = e.node;
        if (n->_tree != this || !n->_process_on || !n->can_process()) continue;
        n->_process(dt);
    }
}

void SceneTree::run_tweens(double dt) {
    // Tweens created while tweens run start on the next frame.
    const size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // The local copy keeps the tween alive, and indexing stays valid, if a callback adds
        // tweens and the vector reallocates.
        std::shared_ptr<Tween> t = _tweens[i];
        if (!t || !t->is_running()) continue;
        if (!t->bound_alive()) {
            t->kill();
            continue;
        }
        if (!t->process_always() && !t->bound_can_process()) continue;
        t->step(dt);
    }
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t || !t->is_running(); });
}

void SceneTree::run_timers(double dt, bool physics) {
    const size_t n = _timers.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<SceneTimer> t = _timers[i];
        if (t->in_physics != physics || t->time_left == -1.0) continue;
        if (_paused && !t->process_always) continue;
        t->time_left -= dt;
        // The tolerance absorbs rounding from repeated subtraction, which could otherwise delay
        // the timeout by one pass.
        if (t->time_left <= 1e-9) {
            t->time_left = -1.0;  // fired
            t->timeout.emit();
        }
    }
    std::erase_if(_timers, [](const std::shared_ptr<SceneTimer>& t) { return t->time_left == -1.0; });
}

int SceneTree::iterate(double frame_dt) {
    // Written as a negation so that NaN, like a negative time, becomes 0.
    if (!(frame_dt >= 0.0)) frame_dt = 0.0;
    ++_frames;
    _time += frame_dt;

    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    // Fixed ticks, at most _max_steps; time beyond the cap is dropped so the fraction stays < 1.
    const double tick = physics_tick();
    _acc += frame_dt;
    int steps = 0;
    _in_physics = true;
    while (_acc + 1e-9 >= tick && steps < _max_steps) {
        run_timers(tick, true);
        run_physics(tick);
        _acc = std::max(0.0, _acc - tick);
        ++steps;
        ++_ticks;
    }
    _in_physics = false;
    // Reached with a whole tick left only when the step cap was hit. With a tick of 0.1, a cap of
    // 8 and 1.05 s accumulated, 8 ticks leave 0.25, fmod keeps 0.05 and the fraction becomes 0.5.
    if (_acc + 1e-9 >= tick) _acc = std::fmod(_acc, tick);
    _fraction = std::clamp(_acc / tick, 0.0, std::nextafter(1.0, 0.0));
    const auto t1 = clock::now();

    run_process(frame_dt);
    run_tweens(frame_dt);
    run_timers(frame_dt, false);
    process_frame.emit();
    end_frame();
    frame_ended.emit();
    _physics_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    _process_ms = std::chrono::duration<double, std::milli>(clock::now() - t1).count();
    return steps;
}

void SceneTree::end_frame() {
    // Deferred calls in order; calls deferred while these run also run now (bounded).
    for (int round = 0; round < 16 && !_deferred.empty(); ++round) {
        // Swapping lets a running call defer another without changing the vector being walked.
        // Whatever remains after 16 rounds stays queued for the next frame, so calls that keep
        // deferring themselves cannot hang this one.
        _deferred_run.swap(_deferred);
        for (auto& fn : _deferred_run)
            if (fn) fn();
        _deferred_run.clear();
    }

    // Queued frees: detach from the parent, which destroys the node and its children.
    for (int round = 0; round < 16 && !_free_queue.empty(); ++round) {
        _free_run.swap(_free_queue);
        for (const Entry& e : _free_run) {
            // Expired when the node was queued twice or went with an ancestor freed earlier in the
            // queue.
            if (e.life.expired()) continue;
            Node* n = e.node;
            if (n == _root.get()) continue;
            if (n == _current) _current = nullptr;
            if (Node* p = n->get_parent()) {
                std::unique_ptr<Node> own = p->remove_child(n);
                own.reset();
            }
        }
        _free_run.clear();
    }

    if (!_pending_name.empty()) {
        // The name is cleared before the scene is built, so a change_scene call made while the new
        // scene enters the tree is kept for the next frame. The old scene is destroyed before the
        // factory runs, so the two do not overlap.
        const std::string name = std::exchange(_pending_name, std::string());
        auto it = registry().find(name);
        if (it != registry().end()) {
            if (_current) {
                Node* old = _current;
                _current = nullptr;
                if (Node* p = old->get_parent()) p->remove_child(old).reset();
            }
            std::unique_ptr<Node> scene = it->second ? it->second() : nullptr;
            if (scene) _current = _root->add_child(std::move(scene));
        }
    }
}

}  // namespace zk::engine
