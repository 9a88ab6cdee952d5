#pragma once
// MetaPopup: popups that grow with their content up to a height cap, then scroll.
#include <memory>

#include "engine/ui/scroll_container.h"

namespace zk {

class MetaPopup {
public:
    static constexpr float DEFAULT_FRAC = 0.78f;  // share of the view's height a popup may take
    static constexpr float FALLBACK_VIEW_H = 411.0f;
    static constexpr float MIN_SCROLL_H = 60.0f;

    // The largest popup height: view_h - minus when minus > 0, else view_h x frac.
    static float cap(float view_h, float frac = DEFAULT_FRAC, float minus = 0.0f);
    // A vertical-only scroll container holding content (filling its width), finger scrolling on.
    static std::unique_ptr<engine::ScrollContainer> scroll(std::unique_ptr<engine::Control> content,
                                                           bool show_bar = false);
    // Makes panel as tall as content needs, at most max_total in all; beyond that content
    // scrolls in sc. Refits at the end of the frame and whenever content's minimum size changes
    // or panel resizes; does nothing once any of the three is gone.
    static void autosize(engine::Control* panel, engine::ScrollContainer* sc, engine::Control* content,
                         float max_total);
    // One fitting pass (what autosize schedules).
    static void fit(engine::Control* panel, engine::ScrollContainer* sc, engine::Control* content, float max_total);
};

}  // namespace zk
