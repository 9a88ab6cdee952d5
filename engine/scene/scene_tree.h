#pragma once
// The scene tree: root node, current scene, pause, fixed-rate ticks with an interpolation
// fraction, per-frame callbacks, timers, tweens and deferred calls.
//
// One frame (iterate):
//  - up to max_physics_steps fixed ticks (_physics_process in tree order, parent first)
//  - the interpolation fraction of the frame is set
//  - per-frame callbacks (_process in tree order, parent first), tweens, timers
//  - end of frame: deferred calls in order, queued frees, the scene change
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

namespace zk::engine {

class Tween;

// One-shot timer on tree time; fires its timeout signal once.
class SceneTimer {
public:
    double time_left = 0.0;
    bool process_always = true;  // runs while the tree is paused
    bool in_physics = false;     // counts fixed ticks instead of frame time
    Signal<> timeout;
};

class SceneTree {
public:
    using SceneFactory = std::function<std::unique_ptr<Node>()>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return _root.get(); }
    Node* current_scene() const { return _current; }
    // Makes node the current scene now (the old one is freed at the end of the frame).
    void set_current_scene(std::unique_ptr<Node> scene);
    // Scenes are registered by name process-wide; change_scene switches at the end of the frame.
    static void register_scene(const std::string& name, SceneFactory factory);
    static bool has_scene(const std::string& name);
    // A new root of the registered scene (nullptr when there is none), for screens added as
    // children rather than switched to.
    static std::unique_ptr<Node> make_scene(const std::string& name);
    bool change_scene(const std::string& name);  // false when no such scene is registered

    void set_paused(bool p) { _paused = p; }
    bool is_paused() const { return _paused; }

    void call_deferred(std::function<void()> fn) { _deferred.push_back(std::move(fn)); }
    std::shared_ptr<SceneTimer> create_timer(double seconds, bool process_always = true, bool in_physics = false);

    void set_physics_ticks_per_second(int n);
    int physics_ticks_per_second() const { return _tps; }
    void set_max_physics_steps_per_frame(int n) { _max_steps = n < 1 ? 1 : n; }
    int max_physics_steps_per_frame() const { return _max_steps; }
    double physics_tick() const { return 1.0 / _tps; }
    // Fraction of the way from the last fixed tick to the next, in [0, 1).
    double physics_interpolation_fraction() const { return _fraction; }
    bool is_in_physics_frame() const { return _in_physics; }

    // Runs one frame of frame_dt seconds; returns the number of fixed ticks it ran.
    int iterate(double frame_dt);

    // Quitting is asked for; the main loop ends after the current frame.
    void quit(int code = 0) {
        _quit = true;
        _exit_code = code;
    }
    bool quit_requested() const { return _quit; }
    int exit_code() const { return _exit_code; }

    // Platform notifications, delivered by the main loop.
    void notify_close_request() { close_requested.emit(); }
    void notify_focus(bool foreground) { focus_changed.emit(foreground); }
    Signal<> close_requested;     // the window is closing / the process is told to stop
    Signal<bool> focus_changed;   // true: back to the foreground, false: to the background
    Signal<> process_frame;       // after the per-frame callbacks of each frame
    Signal<> frame_ended;         // after the end-of-frame work

    std::vector<Node*> get_nodes_in_group(const std::string& group) const;
    Node* first_node_in_group(const std::string& group) const;

    // Processor time of the last frame's fixed ticks, and of the rest of the frame's work, in ms.
    double last_physics_ms() const { return _physics_ms; }
    double last_process_ms() const { return _process_ms; }

    uint64_t frames() const { return _frames; }
    uint64_t physics_ticks() const { return _ticks; }
    double time() const { return _time; }

    // Tweens created through Node::create_tween.
    void add_tween(std::shared_ptr<Tween> t) { _tweens.push_back(std::move(t)); }

private:
    friend class Node;
    struct Entry {
        Node* node;
        std::weak_ptr<void> life;
    };
    void collect(Node* n);
    void run_physics(double dt);
    void run_process(double dt);
    void run_tweens(double dt);
    void run_timers(double dt, bool physics);
    void end_frame();
    void queue_free(Node* n) { _free_queue.push_back(Entry{n, n->life_token()}); }
    static std::map<std::string, SceneFactory>& registry();

    std::unique_ptr<Node> _root;
    Node* _current = nullptr;
    std::unique_ptr<Node> _pending_scene;
    std::string _pending_name;
    bool _paused = false;
    bool _quit = false;
    int _exit_code = 0;
    int _tps = 60;
    int _max_steps = 8;
    double _acc = 0.0;
    double _fraction = 0.0;
    bool _in_physics = false;
    uint64_t _frames = 0, _ticks = 0;
    double _time = 0.0;
    double _physics_ms = 0.0, _process_ms = 0.0;

    std::vector<Entry> _order;  // reused every pass
    std::vector<std::function<void()>> _deferred, _deferred_run;
    std::vector<Entry> _free_queue, _free_run;
    std::vector<std::shared_ptr<SceneTimer>> _timers;
    std::vector<std::shared_ptr<Tween>> _tweens;
};

}  // namespace zk::engine
