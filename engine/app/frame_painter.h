#pragma once
// One window frame drawn through the device, as the windowed loop draws it: the off-screen
// interface pictures and 3D sub-views, the main 3D view, then the interface over it, laid out
// at the viewport's size and scaled to the window's pixels. Benchmarks draw frames the same way.
#include <glm/vec2.hpp>

#include "engine/gfx/canvas.h"
#include "engine/gfx/canvas_renderer.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/viewport.h"

namespace zk::engine {

class FramePainter {
public:
    FramePainter(Device& dev, Renderer& renderer) : _dev(dev), _renderer(renderer), _canvas_renderer(dev) {}

    // Draws between the device's frame bracket, which stays the caller's.
    void paint(Viewport& vp, glm::ivec2 px, float ui_scale, double time);

private:
    Device& _dev;
    Renderer& _renderer;
    CanvasRenderer _canvas_renderer;
    Canvas _canvas;
};

}  // namespace zk::engine
