/*
 * Works out where a texture lands in the control and which part of it shows, then draws it.
 * placement() does the geometry, with dst in local units and src in texture pixels, and _draw()
 * follows it. Changes to the texture or to the ignore flag also update the minimum size.
 */
#include "engine/ui/texture_rect.h"

#include <cmath>

#include "engine/gfx/texture.h"

namespace zk::engine {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }

void TextureRect::set_texture(std::shared_ptr<Texture> t) {
    _tex = std::move(t);
    update_minimum_size();
    // Asked for separately, since a new texture of the same size leaves the layout as it was.
    queue_redraw();
}

void TextureRect::set_ignore_texture_size(bool on) {
    ignore_texture_size = on;
    update_minimum_size();
}

glm::vec2 TextureRect::get_minimum_size() const {
    if (!_tex || ignore_texture_size) return glm::vec2(0.0f);
    return {static_cast<float>(_tex->width()), static_cast<float>(_tex->height())};
}

void TextureRect::placement(Rect2& dst, Rect2& src) const {
    const glm::vec2 ts = _tex ? glm::vec2(static_cast<float>(_tex->width()), static_cast<float>(_tex->height())) : glm::vec2(0.0f);
    const glm::vec2 sz = size();
    dst = Rect2(glm::vec2(0.0f), sz);
    src = Rect2(glm::vec2(0.0f), ts);
    // A texture or a control without area shows nothing (and divides by nothing).
    if (ts.x <= 0.0f || ts.y <= 0.0f || sz.x <= 0.0f || sz.y <= 0.0f) {
        dst.size = glm::vec2(0.0f);
        return;
    }
    switch (stretch) {
        case StretchMode::Scale:
        // Both fill the whole rect with the whole texture; _draw() tells them apart.
        case StretchMode::Tile: break;
        case StretchMode::Keep: dst.size = ts; break;
        // Floored to stay on whole units: 64 in 101 starts at 18, not 18.5. A larger texture gets
        // a negative start.
        case StretchMode::KeepCentered: dst = Rect2(glm::floor((sz - ts) * 0.5f), ts); break;
        case StretchMode::KeepAspect:
        case StretchMode::KeepAspectCentered: {
            // The smaller ratio makes both axes fit: 50 x 50 in 200 x 100 gives k = 2, a 100 x 100
            // picture, centred at x = 50.
            const float k = std::min(sz.x / ts.x, sz.y / ts.y);
            const glm::vec2 s = ts * k;
            dst = Rect2(stretch == StretchMode::KeepAspect ? glm::vec2(0.0f) : (sz - s) * 0.5f, s);
            break;
        }
        case StretchMode::KeepAspectCovered: {
            // Fills the rect; the texture's overflow is cropped evenly on both sides.
            const float k = std::max(sz.x / ts.x, sz.y / ts.y);
            const glm::vec2 shown = sz / k;
            // For 50 x 50 in 200 x 100, k is 4 and 50 x 25 texels show, starting at y = 12.5.
            src = Rect2((ts - shown) * 0.5f, shown);
            break;
        }
    }
}

void TextureRect::_draw(Canvas& c) {
    if (!_tex) return;
    Rect2 dst, src;
    placement(dst, src);
    if (!dst.has_area()) return;
    if (stretch == StretchMode::Tile) c.draw_texture_rect(_tex, dst, true, glm::vec4(1.0f), flip_h);
    else c.draw_texture_rect_region(_tex, dst, src, glm::vec4(1.0f), flip_h);
}

}  // namespace zk::engine
