/*
 * Hands drawing to a stored function and, for an animated box, turns process steps into redraw
 * requests, thinned out in low-processor mode.
 */
#include "meta/draw_box.h"

#include <chrono>

#include "engine/app/windowed_app.h"
#include "services/perf_probe.h"

namespace zk {

DrawBox::DrawBox(Fn f, bool animated) : Control("DrawBox"), fn(std::move(f)), anim(animated) {
    mouse_filter = engine::MouseFilter::Ignore;
    // Setting anim later is not enough for a box made without it: processing must be switched on
    // too.
    set_process(animated);
}

std::unique_ptr<DrawBox> DrawBox::make(Fn f, bool animated, glm::vec2 min_size) {
    auto b = std::make_unique<DrawBox>(std::move(f), animated);
    b->set_custom_minimum_size(min_size);
    return b;
}

void DrawBox::step(double dt, bool low_processor) {
    const auto t0 = std::chrono::steady_clock::now();
    t += dt;
    if (low_processor) {
        _acc += dt;
        // t has already advanced, so a skipped redraw does not slow the animation. With steps of
        // 0.016 s, four gather 0.064 and wait; the fifth reaches 0.080 and redraws.
        if (_acc < LOW_PROCESSOR_GAP) return;
        _acc = 0.0;
    }
    queue_redraw();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    PerfProbe::add("drawbox", us.count());
}

void DrawBox::_process(double dt) {
    if (anim) step(dt, engine::WindowedApp::low_processor_mode());
}

void DrawBox::_draw(engine::Canvas& c) {
    if (fn) fn(*this, c);
}

}  // namespace zk
