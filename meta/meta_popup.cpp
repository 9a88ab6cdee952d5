/*
 * Sizes popups to their content up to a limit, beyond which the content scrolls. scroll() makes
 * the scrolling part, and autosize() gives it a provisional height, then runs fit() deferred and
 * again on later size changes.
 */
#include "meta/meta_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "meta/touch_scroll.h"

namespace zk {

// An unknown view height falls back to 411, which gives 411 * 0.78 = 320.58 by default.
float MetaPopup::cap(float view_h, float frac, float minus) {
    if (view_h <= 0.0f) view_h = FALLBACK_VIEW_H;
    return minus > 0.0f ? view_h - minus : view_h * frac;
}

std::unique_ptr<engine::ScrollContainer> MetaPopup::scroll(std::unique_ptr<engine::Control> content, bool show_bar) {
    auto sc = std::make_unique<engine::ScrollContainer>();
    sc->set_modes(engine::ScrollMode::Disabled, show_bar ? engine::ScrollMode::Auto : engine::ScrollMode::NeverShow);
    sc->mouse_filter = engine::MouseFilter::Pass;
    if (content) {
        content->size_flags_h = engine::SIZE_EXPAND_FILL;
        sc->add_child(std::move(content));
    }
    TouchScroll::attach(sc.get());
    return sc;
}

void MetaPopup::fit(engine::Control* panel, engine::ScrollContainer* sc, engine::Control* content, float max_total) {
    const float sc_min = sc->custom_minimum_size().y;
    const float rest = panel->get_combined_minimum_size().y - sc->get_combined_minimum_size().y;
    // rest is the height of everything around the scroller. With rest 100, a limit of 320 and
    // content 300 high, the scroller gets min(300, 220) = 220.
    const float want = std::min(content->get_combined_minimum_size().y, std::max(MIN_SCROLL_H, max_total - rest));
    // Ends the loop: set_size() below can emit resized, which calls fit() again.
    if (std::abs(want - sc_min) <= 0.5f) return;
    sc->set_custom_minimum_size({sc->custom_minimum_size().x, want});
    panel->set_size(panel->get_combined_minimum_size());
}

void MetaPopup::autosize(engine::Control* panel, engine::ScrollContainer* sc, engine::Control* content,
                         float max_total) {
    if (!panel || !sc || !content) return;
    sc->size_flags_v = engine::SIZE_EXPAND_FILL;
    sc->set_custom_minimum_size({sc->custom_minimum_size().x, std::max(MIN_SCROLL_H, max_total * 0.5f)});
    auto refit = [panel, sc, content, max_total, lp = panel->life_token(), ls = sc->life_token(),
                  lc = content->life_token()] {
        // The call may run after a widget has died, so the raw pointers are used only while all
        // three tokens live.
        if (lp.expired() || ls.expired() || lc.expired()) return;
        fit(panel, sc, content, max_total);
    };
    if (engine::SceneTree* tree = panel->get_tree())
        tree->call_deferred(refit);
    else
        panel->tree_entered.connect(*panel, [panel, refit] {
            if (panel->get_tree()) panel->get_tree()->call_deferred(refit);
        });
    content->minimum_size_changed.connect(*content, refit);
    panel->resized.connect(*panel, refit);
}

}  // namespace zk
