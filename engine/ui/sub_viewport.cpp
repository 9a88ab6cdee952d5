/*
 * Gives a nested interface a render target of its own and lets a container show the result. A
 * stretching container sets each child's pixel size when it sorts, and that also becomes the
 * layout size unless an override is set. Each render creates or resizes the target, points one
 * lasting texture object at it, and records the subtree through a scale from layout units to
 * pixels. The container draws that texture and sends pointer events the other way, dividing by the
 * same scale.
 */
#include "engine/ui/sub_viewport.h"

#include "engine/gfx/canvas_renderer.h"
#include "engine/gfx/device.h"
#include "engine/gfx/texture.h"

namespace zk::engine {

SubViewport::SubViewport(glm::ivec2 size, std::string name) : Viewport(std::move(name)) {
    set_size(glm::vec2(size));
    // Made before there is a target, so a caller can take the pointer early; render() rebinds this
    // same object later.
    _texture = Texture::of_target(0, 0, 0);
}

// The target is freed with the viewport, unless its device went first (the window's device
// ends with the main loop, before the scene tree that holds the viewport).
SubViewport::~SubViewport() {
    if (Device::alive(_dev) && _target) _dev->destroy_target(_target);
}

void SubViewport::_enter_tree() {
    // A stretched child gets its size from the container's _sort(), so joining the tree has to ask
    // for one.
    if (auto* box = dynamic_cast<SubViewportContainer*>(get_parent())) box->queue_sort();
}

void SubViewport::set_size(glm::vec2 px) {
    _pixels = glm::max(px, glm::vec2(0.0f));
    apply_layout_size();
}

void SubViewport::set_size_2d_override(glm::vec2 logical) {
    // Both axes must be positive, so 800 x 0 counts as no override. Storing zero for that case
    // lets the other methods test x alone.
    _override = logical.x > 0.0f && logical.y > 0.0f ? logical : glm::vec2(0.0f);
    apply_layout_size();
}

void SubViewport::apply_layout_size() {
    // The base version is named explicitly: a virtual call would come back to set_size() above,
    // overwrite _pixels with the override and recurse.
    Viewport::set_size(_override.x > 0.0f ? _override : _pixels);
    request_redraw();
}

glm::vec2 SubViewport::pixel_scale() const {
    const glm::vec2 s = size();
    // Not laid out yet (or nothing to show): no scale rather than a division by zero.
    if (_override.x <= 0.0f || s.x <= 0.0f || s.y <= 0.0f) return glm::vec2(1.0f);
    // A 1600 x 1200 picture with an 800 x 600 override gives 2 on both axes.
    return _pixels / s;
}

bool SubViewport::needs_render() const {
    if (update == Update::Always) return true;
    return update == Update::Once && _pending;
}

std::shared_ptr<Texture> SubViewport::texture() { return _texture; }

void SubViewport::render(CanvasRenderer& r, Device& dev) {
    const glm::ivec2 px(static_cast<int>(_pixels.x), static_cast<int>(_pixels.y));
    // A zero-sized viewport has nothing to draw into.
    if (px.x <= 0 || px.y <= 0) return;
    // A handle belongs to the device that made it; zero sends the code below into the create
    // branch.
    if (_dev && _dev != &dev) _target = 0;  // another device: start over
    _dev = &dev;
    if (!_target) {
        TargetDesc d;
        d.w = px.x;
        d.h = px.y;
        d.depth = false;
        _target = dev.create_target(d);
        _target_size = px;
    } else if (px != _target_size) {
        dev.resize_target(_target, px.x, px.y);
        _target_size = px;
    }
    _texture->rebind_target(dev.target_texture(_target), px.x, px.y);
    _canvas.begin(glm::vec2(px));
    const glm::vec2 k = pixel_scale();
    glm::mat3 m(1.0f);
    m[0][0] = k.x;
    m[1][1] = k.y;
    _canvas.push_transform(m);
    draw(_canvas);
    r.render(_canvas, _target, px, true, transparent_bg ? glm::vec4(0.0f) : clear_color);
    // Cleared only after a real draw, so a Once viewport that returned early for lack of size
    // keeps its request.
    _pending = false;
    ++_renders;
}

SubViewportContainer::SubViewportContainer(std::string name) : Container(std::move(name)) {
    mouse_filter = MouseFilter::Stop;
}

std::vector<SubViewport*> SubViewportContainer::viewports() const {
    std::vector<SubViewport*> out;
    for (size_t i = 0; i < child_count(); ++i)
        if (auto* v = dynamic_cast<SubViewport*>(child(i))) out.push_back(v);
    return out;
}

glm::vec2 SubViewportContainer::get_minimum_size() const {
    // Stretched children follow the container, so counting their size here would stop it from
    // shrinking again.
    if (stretch) return glm::vec2(0.0f);
    glm::vec2 m(0.0f);
    for (SubViewport* v : viewports()) m = glm::max(m, v->pixel_size());
    return m;
}

void SubViewportContainer::_sort() {
    if (!stretch) return;
    for (SubViewport* v : viewports()) v->set_size(glm::floor(size()));
}

glm::vec2 SubViewportContainer::to_viewport(const SubViewport* v, glm::vec2 local) const {
    glm::vec2 px = local;
    const glm::vec2 s = size();
    // Not laid out yet: no scale to apply.
    if (stretch && s.x > 0.0f && s.y > 0.0f) px = local * v->pixel_size() / s;
    // Two steps: container units to picture pixels, then pixels to layout units. With a 400 wide
    // container and picture and a 200 wide override, x = 100 stays 100 pixels and becomes 50.
    return px / v->pixel_scale();
}

void SubViewportContainer::_draw(Canvas& c) {
    c.set_premultiplied(true);
    for (SubViewport* v : viewports()) {
        const glm::vec2 s = stretch ? size() : v->pixel_size();
        if (v->times_rendered() > 0) c.draw_texture_rect(v->texture(), Rect2(glm::vec2(0.0f), s));
    }
    c.set_premultiplied(false);
}

void SubViewportContainer::forward_input(UiEvent& e, glm::vec2 local) {
    for (SubViewport* v : viewports()) {
        // A fresh copy per child keeps one conversion out of the next and leaves the caller's
        // coordinates alone.
        UiEvent inner = e;
        inner.pos = to_viewport(v, local);
        inner.rel = to_viewport(v, e.rel);
        inner.velocity = to_viewport(v, e.velocity);
        inner.delta = to_viewport(v, e.delta);
        v->push_input(inner);
        if (inner.handled) e.handled = true;
    }
}

void SubViewportContainer::_gui_input(UiEvent& e) {
    if (e.kind != UiEventKind::MouseButton && e.kind != UiEventKind::MouseMotion) return;
    forward_input(e, e.pos);
}

}  // namespace zk::engine
