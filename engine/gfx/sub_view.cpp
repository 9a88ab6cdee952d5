/*
 * Draws an off-screen view when one is due and keeps its picture reachable through a single
 * Texture object. A call to draw() checks the update mode, makes or resizes the target, points the
 * texture at it and lets the renderer fill it. Resizing and requests merely set flags that the
 * next draw() acts on.
 */
#include "engine/gfx/sub_view.h"

#include <algorithm>

#include "engine/gfx/renderer.h"

namespace zk::engine {

// The texture starts with handle 0, so materials can hold it before the first drawing.
SubView::SubView(int width, int height)
    : _w(std::max(1, width)), _h(std::max(1, height)), _texture(Texture::of_target(0, _w, _h)) {}

SubView::~SubView() { release(); }

void SubView::release() {
    if (_target && Renderer::alive(_renderer)) _renderer->release_target_buffers(_target);
    if (_target && Device::alive(_dev)) _dev->destroy_target(_target);
    _target = 0;
    _renderer = nullptr;
}

void SubView::set_size(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == _w && h == _h) return;
    _w = w;
    _h = h;
    _resized = true;
    // A resized picture is empty until drawn again, also for views drawn once.
    _pending = true;
}

void SubView::draw(Renderer& r) {
    if (update == Update::Disabled && !_asked) return;
    if (update == Update::Once && !_pending && !_asked) return;
    Device& dev = r.device();
    // The target belongs to the device and renderer that last drew it, so a change of either
    // starts afresh.
    if (_dev != &dev || _renderer != &r) release();
    _dev = &dev;
    _renderer = &r;
    if (!_target) {
        TargetDesc d;
        d.w = _w;
        d.h = _h;
        d.depth = false;
        _target = dev.create_target(d);
        _resized = false;
    } else if (_resized) {
        dev.resize_target(_target, _w, _h);
        _resized = false;
    }
    // Repeated on each drawing, because the target may just have been created or resized.
    _texture->rebind_target(dev.target_texture(_target), _w, _h);
    if (full_rect_material) {
        r.draw_full_rect(*full_rect_material, _target, _w, _h);
    } else {
        // The environment may be shared with other views, so the view carries the transparency.
        ViewDesc v;
        v.transparent_bg = transparent_bg;
        v.target = _target;
        v.width = _w;
        v.height = _h;
        v.msaa = msaa;
        v.lod_threshold = lod_threshold;
        r.render(world, camera, v);
    }
    _pending = _asked = false;
    _drawn++;
}

}  // namespace zk::engine
