/*
 * Turns control properties into steps on a Tween. Scalar properties go through a helper that reads
 * and writes one double; 2D ones go through a second helper that runs a fraction from 0 to 1 and
 * blends two vectors. Both keep the control's life token beside its raw pointer and check it
 * before each access, so a step that outlives its control does nothing.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/scroll_container.h"

namespace zk::engine::ui_tween {
namespace {
// Getter and setter that do nothing once the control is gone.
template <class G, class S>
Tween& guarded(Tween& t, const Control* c, G get, S set, double to, double dur, Ease e) {
    // The token is held weakly, so a pending step does not extend it; get and set may touch their
    // raw pointer only while it has not expired.
    std::weak_ptr<void> life = c->life_token();
    return t.tween_to([life, get] { return life.expired() ? 0.0 : get(); },
                      [life, set](double v) {
                          if (!life.expired()) set(v);
                      },
                      to, dur, e);
}
}  // namespace

Tween& alpha(Tween& t, Control* c, float to, double dur, Ease e) {
    return guarded(
        t, c, [c] { return static_cast<double>(c->modulate().a); },
        [c](double v) {
            // The colour is read afresh at each step, so a change made meanwhile to red, green or
            // blue survives.
            glm::vec4 m = c->modulate();
            m.a = static_cast<float>(v);
            c->set_modulate(m);
        },
        to, dur, e);
}

// A 2D property: one step over a 0..1 fraction from the value at the step's start.
template <class G, class S>
Tween& guarded_vec2(Tween& t, const Control* c, G get, S set, glm::vec2 to, double dur, Ease e) {
    // Shared by both closures: the getter stores the start here and the setter reads it, so the
    // getter has to run first.
    auto from = std::make_shared<glm::vec2>(0.0f);
    std::weak_ptr<void> life = c->life_token();
    return t.tween_to(
        [life, get, from] {
            if (!life.expired()) *from = get();
            return 0.0;
        },
        [life, set, from, to](double k) {
            // From (10, 0) to (30, 40), k = 0.5 gives (20, 20).
            if (!life.expired()) set(*from + (to - *from) * static_cast<float>(k));
        },
        1.0, dur, e);
}

Tween& position(Tween& t, Control* c, glm::vec2 to, double dur, Ease e) {
    return guarded_vec2(
        t, c, [c] { return c->position(); }, [c](glm::vec2 v) { c->set_position(v); }, to, dur, e);
}

Tween& x(Tween& t, Control* c, float to, double dur, Ease e) {
    // The setter takes y from the control at each step, so y can change in parallel.
    return guarded(
        t, c, [c] { return static_cast<double>(c->position().x); },
        [c](double v) { c->set_position(glm::vec2(static_cast<float>(v), c->position().y)); }, to, dur, e);
}

Tween& scale(Tween& t, Control* c, glm::vec2 to, double dur, Ease e) {
    return guarded_vec2(
        t, c, [c] { return c->scale(); }, [c](glm::vec2 v) { c->set_scale(v); }, to, dur, e);
}

Tween& rotation(Tween& t, Control* c, float to, double dur, Ease e) {
    return guarded(
        t, c, [c] { return static_cast<double>(c->rotation()); }, [c](double v) { c->set_rotation(static_cast<float>(v)); },
        to, dur, e);
}

Tween& scroll_vertical(Tween& t, ScrollContainer* s, float to, double dur, Ease e) {
    return guarded(
        t, s, [s] { return static_cast<double>(s->scroll_vertical()); },
        [s](double v) { s->set_scroll_vertical(static_cast<float>(v)); }, to, dur, e);
}

Tween& scroll_horizontal(Tween& t, ScrollContainer* s, float to, double dur, Ease e) {
    return guarded(
        t, s, [s] { return static_cast<double>(s->scroll_horizontal()); },
        [s](double v) { s->set_scroll_horizontal(static_cast<float>(v)); }, to, dur, e);
}

}  // namespace zk::engine::ui_tween
