/*
 * Paints a frame back to front into the window once the off-screen pictures are done. The clear
 * pass runs even when no 3D camera is current, so the interface then lands on a cleared target.
 */
#include "engine/app/frame_painter.h"

#include "engine/gfx/view_3d.h"
#include "engine/ui/ui_renderer.h"

namespace zk::engine {

void FramePainter::paint(Viewport& vp, glm::ivec2 px, float ui_scale, double time) {
    View3D& v3 = View3D::main();
    v3.world.time = time;
    // Off-screen views (interface pictures, 3D sub-views), then the main view
    UiRenderer::render_sub_viewports(vp.gui_root(), _canvas_renderer, _dev);
    _renderer.render_sub_views();
    PassDesc clear;
    clear.clear_color = clear.clear_depth = true;
    _dev.begin_pass(clear);
    if (v3.camera_current) {
        ViewDesc view;
        view.width = px.x;
        view.height = px.y;
        view.lod_threshold = v3.lod_threshold;
        _renderer.render(v3.world, v3.camera, view);
    }
    // Interface
    _canvas.begin(glm::vec2(px));
    // With ui_scale 2, layout point (100, 50) lands on pixel (200, 100).
    _canvas.push_transform(glm::mat3(ui_scale, 0, 0, 0, ui_scale, 0, 0, 0, 1));
    vp.draw(_canvas);
    _canvas.pop_transform();
    _canvas_renderer.set_time(static_cast<float>(time));
    _canvas_renderer.render(_canvas, 0, px);
}

}  // namespace zk::engine
