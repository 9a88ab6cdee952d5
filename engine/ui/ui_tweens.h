#pragma once
// Tweens of control properties on the foundation's Tween, bound to the control (they stop
// when it dies and pause with it). Each call adds one step to the given tween, so steps chain
// or run in parallel as the tween says; the start value is read when the step starts.
#include <memory>

#include "engine/scene/tween.h"
#include "engine/ui/control.h"

namespace zk::engine {

class ScrollContainer;

namespace ui_tween {

Tween& alpha(Tween& t, Control* c, float to, double dur, Ease e = Ease::CubicOut);  ///< modulate alpha
Tween& position(Tween& t, Control* c, glm::vec2 to, double dur, Ease e = Ease::CubicOut);
Tween& x(Tween& t, Control* c, float to, double dur, Ease e = Ease::CubicOut);
// Scale about the control's pivot.
Tween& scale(Tween& t, Control* c, glm::vec2 to, double dur, Ease e = Ease::CubicOut);
Tween& rotation(Tween& t, Control* c, float to, double dur, Ease e = Ease::CubicOut);
Tween& scroll_vertical(Tween& t, ScrollContainer* s, float to, double dur, Ease e = Ease::CubicOut);
Tween& scroll_horizontal(Tween& t, ScrollContainer* s, float to, double dur, Ease e = Ease::CubicOut);

}  // namespace ui_tween
}  // namespace zk::engine
