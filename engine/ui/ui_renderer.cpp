#include "engine/ui/ui_renderer.h"

#include "engine/ui/sub_viewport.h"
#include "engine/ui/text_painter.h"

namespace zk::engine {
namespace {
void render_subs(Node* n, CanvasRenderer& r, Device& dev) {
    for (size_t i = 0; i < n->child_count(); ++i) {
        Node* ch = n->child(i);
        render_subs(ch, r, dev);  // nested viewports draw before the ones that show them
        if (auto* sv = dynamic_cast<SubViewport*>(ch); sv && sv->needs_render()) sv->render(r, dev);
    }
}
}  // namespace

void UiRenderer::render_sub_viewports(Node* root, CanvasRenderer& r, Device& dev) {
    if (root) render_subs(root, r, dev);
}

// The shared glyph atlas picture lives on this renderer's device: free it with the renderer.
UiRenderer::~UiRenderer() { TextPainter::shared().drop_texture(); }

void UiRenderer::render(Viewport& vp, TargetHandle target, glm::ivec2 px, bool clear, const glm::vec4& clear_color) {
    render_subs(vp.gui_root(), _renderer, _dev);
    if (px.x <= 0 || px.y <= 0) return;  // a minimised window
    _canvas.begin(glm::vec2(px));
    const glm::vec2 s = vp.size();
    glm::mat3 m(1.0f);
    if (s.x > 0.0f && s.y > 0.0f) {
        m[0][0] = static_cast<float>(px.x) / s.x;
        m[1][1] = static_cast<float>(px.y) / s.y;
    }
    _canvas.push_transform(m);
    vp.draw(_canvas);
    _renderer.render(_canvas, target, px, clear, clear_color);
}

}  // namespace zk::engine
