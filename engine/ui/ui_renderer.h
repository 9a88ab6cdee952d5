#pragma once
// Draws a viewport's interface each frame: its sub-viewports first (the innermost first, each
// only when it needs it), then the viewport itself into the given target, scaled from the
// viewport's size to the target's pixels.
#include <glm/vec2.hpp>

#include "engine/gfx/canvas.h"
#include "engine/gfx/canvas_renderer.h"
#include "engine/ui/viewport.h"

namespace zk::engine {

class UiRenderer {
public:
    explicit UiRenderer(Device& dev) : _dev(dev), _renderer(dev) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    void render(Viewport& vp, TargetHandle target, glm::ivec2 px, bool clear = false,
                const glm::vec4& clear_color = glm::vec4(0.0f));
    const Canvas& canvas() const { return _canvas; }
    // Renders the sub-viewports below root that need it, the innermost first (render() does this
    // itself; a loop that draws the viewport on its own calls it before the frame's passes).
    static void render_sub_viewports(Node* root, CanvasRenderer& r, Device& dev);
    CanvasRenderer& canvas_renderer() { return _renderer; }

private:
    Device& _dev;
    CanvasRenderer _renderer;
    Canvas _canvas;
};

}  // namespace zk::engine
