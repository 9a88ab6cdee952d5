/*
 * Turns placed glyphs into quads that sample one shared atlas. draw() places the layout,
 * rasterises the glyphs, uploads the atlas if it changed, and then runs the same glyph pass for
 * the shadow, the outline and the text, so the text ends up on top.
 */
#include "engine/ui/text_painter.h"

#include <cmath>

#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"

namespace zk::engine {

TextPainter& TextPainter::shared() {
    static TextPainter p;
    return p;
}

void TextPainter::begin_frame() {
    // Done between frames because recorded quads hold atlas positions, which a reset would give to
    // other glyphs.
    if (_atlas.full()) _atlas.reset();
}

const std::shared_ptr<Texture>& TextPainter::texture() {
    if (!_tex) {
        // The whole atlas is uploaded from its own pixels, so after drop_texture() no glyph has to
        // be rasterised again.
        _tex = Texture::from_image(Image(_atlas.size(), _atlas.size(), ImageFormat::R8));
        _tex->set_data(_atlas.pixels().data(), _atlas.pixels().size());
        _atlas.clear_dirty();
    } else if (_atlas.dirty()) {
        _tex->set_data(_atlas.pixels().data(), _atlas.pixels().size());
        _atlas.clear_dirty();
    }
    return _tex;
}

void TextPainter::glyphs(Canvas& c, const std::vector<PlacedGlyph>& placed, glm::vec2 origin, float size, float scale,
                         const glm::vec4& color) {
    const float inv_atlas = 1.0f / static_cast<float>(_atlas.size());
    // Size 15 at scale 1.5 gives 22.5, rasterised at 23; k is then 15/23, so 23 bitmap rows cover
    // 15 units.
    const float px = size * scale;
    for (const PlacedGlyph& g : placed) {
        const AtlasGlyph* a = _atlas.get(g.face, g.gid, px);
        if (!a || a->w == 0) continue;
        // Rasterised at whole pixel sizes: scale the bitmap back to the requested size.
        const float k = size / std::max(1.0f, std::round(px));
        const glm::vec2 p = origin + glm::vec2(g.x, g.y) + glm::vec2(a->left, -a->top) * k;
        const Rect2 dst(p, glm::vec2(static_cast<float>(a->w), static_cast<float>(a->h)) * k);
        const Rect2 uv(glm::vec2(static_cast<float>(a->x), static_cast<float>(a->y)) * inv_atlas,
                       glm::vec2(static_cast<float>(a->w), static_cast<float>(a->h)) * inv_atlas);
        c.draw_mask_quad(_tex, dst, uv, color);
    }
}

void TextPainter::draw(Canvas& c, const TextLayout& layout, glm::vec2 origin, float box_w, TextAlign align, int visible,
                       const glm::vec4& color, const TextEffects& fx) {
    layout.place(box_w, align, visible, _placed);
    if (_placed.empty()) return;
    const glm::mat3& m = c.transform();
    // The length of the transformed x axis, so rotation does not change it: a scale of 2 turned by
    // 90 degrees still gives 2. The lower bound keeps the raster size above zero.
    const float scale = std::max(0.01f, std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]));
    const float size = layout.style().size;
    // Rasterise first, then sync the atlas picture once, then draw.
    for (const PlacedGlyph& g : _placed) _atlas.get(g.face, g.gid, size * scale);
    // glyphs() hands _tex straight to the canvas, so it must exist and be current before the first
    // pass.
    texture();
    if (fx.shadow_color.a > 0.0f) glyphs(c, _placed, origin + fx.shadow_offset, size, scale, fx.shadow_color);
    if (fx.outline > 0.0f && fx.outline_color.a > 0.0f) {
        const float o = fx.outline;
        // Diagonals use 0.7, about 1/sqrt(2), so all eight copies move roughly the same distance:
        // an outline of 2 shifts them 1.4 per axis.
        for (const glm::vec2 d : {glm::vec2(-o, 0), glm::vec2(o, 0), glm::vec2(0, -o), glm::vec2(0, o), glm::vec2(-o, -o) * 0.7f,
                                  glm::vec2(o, -o) * 0.7f, glm::vec2(-o, o) * 0.7f, glm::vec2(o, o) * 0.7f})
            glyphs(c, _placed, origin + d, size, scale, fx.outline_color);
    }
    glyphs(c, _placed, origin, size, scale, color);
}

}  // namespace zk::engine
