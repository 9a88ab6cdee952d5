#pragma once
// Tweens: steps run in sequence (or in parallel when asked), each animating one value through a
// setter with an easing, a pause, or a callback. Bound to a node, a tween stops when the node
// dies and does not advance while the node cannot process (tree paused). Runs on frame time.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/signal.h"

namespace zk::engine {

enum class Ease { Linear, QuadOut, CubicIn, CubicOut, CubicInOut, BackOut, ExpoOut, SineInOut };
double ease(Ease e, double t);  // t in [0, 1]

class Node;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Setter = std::function<void(double)>;
    using Getter = std::function<double()>;

    // Animates from -> to over duration through setter.
    Tween& tween_value(Setter setter, double from, double to, double duration, Ease e = Ease::Linear);
    // Animates from the value getter returns when the step starts.
    Tween& tween_to(Getter getter, Setter setter, double to, double duration, Ease e = Ease::Linear);
    Tween& interval(double seconds);
    Tween& callback(std::function<void()> fn);
    // The step added next runs together with the previous step.
    Tween& parallel();
    // Every step runs together with the previous one.
    Tween& set_parallel(bool on = true);
    // Delay before the last added step starts.
    Tween& delay(double seconds);
    // Repeats the whole tween n times (0 = forever).
    Tween& set_loops(int n);
    Tween& set_process_always(bool on);

    void kill();
    bool is_running() const { return !_killed && !_done; }
    bool is_valid() const { return !_killed; }
    // Advances by dt; false once finished or killed. Called by the tree.
    bool step(double dt);

    Signal<> finished;

    void bind(const Node* node);
    bool bound_alive() const;
    bool bound_can_process() const;
    bool process_always() const { return _always; }

private:
    struct Step {
        enum Kind { Value, Wait, Call } kind = Wait;
        Setter set;
        Getter get;
        std::function<void()> call;
        double from = 0, to = 0, duration = 0, delay = 0, delay0 = 0;
        Ease ease = Ease::Linear;
        bool with_previous = false;
        // run state
        double t = 0;
        bool started = false, done = false;
    };
    bool run_group(size_t first, size_t last, double dt);
    std::vector<Step> _steps;
    size_t _group = 0;  // first step of the running group
    bool _next_parallel = false, _all_parallel = false;
    bool _killed = false, _done = false, _always = false;
    int _loops = 1, _loop = 0;
    const Node* _node = nullptr;
    std::weak_ptr<void> _node_life;
    bool _bound = false;
};

}  // namespace zk::engine
