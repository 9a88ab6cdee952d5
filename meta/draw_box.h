#pragma once
// DrawBox: a control that draws through a function, optionally every frame.
//
// - fn draws on the given control in that control's local coordinates; it may also be called
//   on another control from that control's own drawing.
// - When animated, the box's per-frame step adds the frame time to t and asks for a redraw;
//   in the menus' low-processor mode only once 0.066 s have gathered (about 15 redraws a
//   second). Callers switch the step off (set_process(false)) when an animation is done.
// - Never catches the pointer.
#include <functional>
#include <memory>

#include "engine/ui/control.h"

namespace zk {

class DrawBox : public engine::Control {
public:
    using Fn = std::function<void(engine::Control&, engine::Canvas&)>;
    static constexpr double LOW_PROCESSOR_GAP = 0.066;

    explicit DrawBox(Fn f = nullptr, bool animated = false);
    static std::unique_ptr<DrawBox> make(Fn f, bool animated = false, glm::vec2 min_size = {0.0f, 0.0f});

    Fn fn;
    bool anim = false;
    double t = 0.0;  // seconds of per-frame steps since the box started animating

    // One per-frame step; low_processor as the main loop's mode (tests pass it).
    void step(double dt, bool low_processor);

protected:
    void _draw(engine::Canvas& c) override;
    void _process(double dt) override;

private:
    double _acc = 0.0;
};

}  // namespace zk
