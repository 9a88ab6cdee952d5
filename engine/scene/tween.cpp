/*
 * Plays a list of steps, grouped so that the members of a group advance together and the next
 * group waits until all of them are done. The builder methods append steps and decide the grouping
 * at that moment. Each call to step then feeds frame time to the current group, moves on through
 * groups that complete, and rewinds the run state for another loop or emits finished. Killing only
 * sets a flag, which is checked between steps, so it can be done from inside a callback.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace zk::engine {

double ease(Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::QuadOut: return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::CubicIn: return t * t * t;
        case Ease::CubicOut: {
            const double u = 1.0 - t;
            return 1.0 - u * u * u;
        }
        case Ease::CubicInOut:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
        // Overshoots before settling: t = 0.5 gives about 1.088, so setters can receive values
        // beyond the target.
        case Ease::BackOut: {
            const double c1 = 1.70158, c3 = c1 + 1.0, u = t - 1.0;
            return 1.0 + c3 * u * u * u + c1 * u * u;
        }
        // The formula alone would end at about 0.999, so the end is pinned to exactly 1.
        case Ease::ExpoOut: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::SineInOut: return -(std::cos(3.14159265358979323846 * t) - 1.0) / 2.0;
    }
    return t;
}

Tween& Tween::tween_value(Setter setter, double from, double to, double duration, Ease e) {
    Step s;
    s.kind = Step::Value;
    s.set = std::move(setter);
    s.from = from;
    s.to = to;
    s.duration = std::max(0.0, duration);
    s.ease = e;
    // The first step has nothing to join, so it always opens a group. The one-shot parallel() flag
    // is used up by whichever step is added next.
    s.with_previous = !_steps.empty() && (_next_parallel || _all_parallel);
    _next_parallel = false;
    _steps.push_back(std::move(s));
    return *this;
}

Tween& Tween::tween_to(Getter getter, Setter setter, double to, double duration, Ease e) {
    // The 0.0 is a placeholder: run_group replaces it with the getter's value when the step
    // starts.
    tween_value(std::move(setter), 0.0, to, duration, e);
    _steps.back().get = std::move(getter);
    return *this;
}

Tween& Tween::interval(double seconds) {
    Step s;
    s.kind = Step::Wait;
    s.duration = std::max(0.0, seconds);
    s.with_previous = !_steps.empty() && (_next_parallel || _all_parallel);
    _next_parallel = false;
    _steps.push_back(std::move(s));
    return *this;
}

Tween& Tween::callback(std::function<void()> fn) {
    Step s;
    s.kind = Step::Call;
    s.call = std::move(fn);
    s.with_previous = !_steps.empty() && (_next_parallel || _all_parallel);
    _next_parallel = false;
    _steps.push_back(std::move(s));
    return *this;
}

Tween& Tween::parallel() {
    _next_parallel = true;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    _all_parallel = on;
    return *this;
}

Tween& Tween::delay(double seconds) {
    // delay is counted down during playback, while delay0 keeps the full value to restore on each
    // loop. Does nothing when no step has been added.
    if (!_steps.empty()) _steps.back().delay = _steps.back().delay0 = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::set_loops(int n) {
    _loops = std::max(0, n);
    return *this;
}

Tween& Tween::set_process_always(bool on) {
    _always = on;
    return *this;
}

void Tween::kill() { _killed = true; }

void Tween::bind(const Node* node) {
    _node = node;
    _node_life = node ? node->life_token() : std::weak_ptr<void>();
    _bound = node != nullptr;
}

bool Tween::bound_alive() const { return !_bound || !_node_life.expired(); }

bool Tween::bound_can_process() const {
    if (!_bound) return true;
    // Must come before _node is dereferenced, since the raw pointer does not keep the node alive.
    if (_node_life.expired()) return false;
    return _node->can_process();
}

bool Tween::run_group(size_t first, size_t last, double dt) {
    bool all_done = true;
    for (size_t i = first; i < last; ++i) {
        Step& s = _steps[i];
        if (s.done) continue;
        double rem = dt;
        if (s.delay > 0) {
            // Time left over after the delay goes to the step itself: a delay of 0.3 with dt 0.5
            // leaves rem at 0.2.
            const double d = std::min(s.delay, rem);
            s.delay -= d;
            rem -= d;
            if (s.delay > 1e-12) {
                all_done = false;
                continue;
            }
        }
        if (!s.started) {
            s.started = true;
            // Read after the delay has passed, and again on every loop because the rewind clears
            // started. A second loop therefore begins from the value the first one left behind.
            if (s.kind == Step::Value && s.get) s.from = s.get();
        }
        switch (s.kind) {
            case Step::Call:
                if (s.call) s.call();
                s.done = true;
                break;
            case Step::Wait:
                s.t += rem;
                s.done = s.t + 1e-12 >= s.duration;
                break;
            case Step::Value: {
                s.t += rem;
                // A zero duration counts as complete at once, which avoids dividing by zero and
                // still sends the end value to the setter.
                const double k = s.duration > 0 ? s.t / s.duration : 1.0;
                const double v = s.from + (s.to - s.from) * ease(s.ease, std::min(1.0, k));
                if (s.set) s.set(v);
                s.done = k + 1e-12 >= 1.0;
                break;
            }
        }
        if (_killed) return false;
        if (!s.done) all_done = false;
    }
    return all_done;
}

bool Tween::step(double dt) {
    if (_killed || _done) return false;
    auto self = shared_from_this();  // a callback may drop the last outside reference
    if (_steps.empty()) {
        _done = true;
        finished.emit();
        return false;
    }
    // Groups of steps: a step plus the ones that run with it.
    while (_group < _steps.size()) {
        size_t last = _group + 1;
        while (last < _steps.size() && _steps[last].with_previous) ++last;
        // Time a group does not need is dropped: with two 0.1 s steps in sequence, a dt of 0.16
        // finishes the first and starts the second at 0.
        if (!run_group(_group, last, dt)) return !_killed;
        _group = last;
        dt = 0.0;  // the next group starts on this frame with no extra time (keeps callbacks in order)
    }
    ++_loop;
    // Returning after each rewind limits a call to one loop, so an endless tween made only of
    // callbacks cannot spin here forever.
    if (_loops == 0 || _loop < _loops) {
        _group = 0;
        for (Step& s : _steps) {
            s.t = 0;
            s.delay = s.delay0;
            s.started = s.done = false;
        }
        return true;
    }
    _done = true;
    finished.emit();
    return false;
}

}  // namespace zk::engine
