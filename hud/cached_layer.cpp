/*
 * Hosts a widget in a sub-viewport and decides when to ask for its next picture. Signals from the
 * widget's subtree set a dirty flag, and tick(), run by _process(), turns that flag into a single
 * request once the interval allows.
 */
#include "hud/cached_layer.h"

#include <chrono>
#include <cmath>

namespace zk {

namespace {

// A steady clock, so that adjusting the system time cannot stretch or skip the interval.
double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void each_control(engine::Node* n, const std::function<void(engine::Control&)>& fn) {
    if (auto* c = dynamic_cast<engine::Control*>(n)) fn(*c);
    for (size_t i = 0; i < n->child_count(); ++i) each_control(n->child(i), fn);
}

size_t count_below(const engine::Node* n) {
    size_t k = 1;
    for (size_t i = 0; i < n->child_count(); ++i) k += count_below(n->child(i));
    return k;
}

}  // namespace

CachedLayer::CachedLayer(std::unique_ptr<engine::Control> widget) : SubViewportContainer("CachedLayer") {
    stretch = false;
    mouse_filter = engine::MouseFilter::Pass;
    clock = wall_seconds;
    vp = emplace_child<engine::SubViewport>(glm::ivec2(1, 1), "LayerView");
    vp->transparent_bg = true;
    vp->update = engine::SubViewport::Update::Once;
    content = static_cast<engine::Control*>(vp->add_child(std::move(widget)));
    watch_all();
}

size_t CachedLayer::count_nodes() const { return content ? count_below(content) : 0; }

void CachedLayer::watch_all() {
    // Old connections go first, so that a control still present is not connected twice.
    _conns.clear();
    if (!content) return;
    each_control(content, [this](engine::Control& c) {
        _conns.emplace_back(c.redraw_requested.connect(*this, [this] { mark(); }));
        _conns.emplace_back(c.visibility_changed.connect(*this, [this] { mark(); }));
    });
    _watched = count_nodes();
}

void CachedLayer::fit(float z) {
    if (!content) return;
    // Read before the anchors change and written back afterwards, so resetting them cannot alter
    // the widget's size.
    const glm::vec2 s = content->size();
    content->set_anchors(0, 0, 0, 0);
    content->set_scale(glm::vec2(z));
    content->set_pivot(glm::vec2(0.0f));
    content->set_position(glm::vec2(0.0f));
    content->set_size(s);
    // A 100x30 widget at z = 1.25 needs 125 x 37.5, which gives 127x40.
    const glm::vec2 need(std::ceil(s.x * z) + 2.0f, std::ceil(s.y * z) + 2.0f);
    if (vp->size() != need) {
        vp->set_size(need);
        set_custom_minimum_size(need);
        set_size(need);
    }
    mark();
}

void CachedLayer::tick() {
    // The widget's tooltips live in the sub-viewport; the screen asks this container for them.
    const engine::Control* h = vp->hovered();
    tooltip_text = h ? h->tooltip_text : std::string();
    // Nodes added (or removed) below the widget since the last frame are watched from now on.
    if (count_nodes() != _watched) {
        watch_all();
        mark();
    }
    if (!_dirty) return;
    const double now = clock();
    // Returning here leaves the flag set, so the change is rendered later, not lost. The negative
    // start value of _last lets the first render through at once.
    if (min_interval > 0.0 && _last >= 0.0 && now - _last < min_interval) return;
    _last = now;
    _dirty = false;
    vp->request_update();
    ++_requests;
    queue_redraw();
}

void CachedLayer::_process(double) { tick(); }

}  // namespace zk
