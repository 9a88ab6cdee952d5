/*
 * Rasterises a glyph the first time it is requested, copies its coverage into the shared image and
 * remembers the rectangle for later calls. Rows fill from left to right and stack downwards; space
 * is reclaimed only by emptying everything.
 */
#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace zk::engine {

constexpr int PAD = 1;  // empty pixels around each glyph so bilinear sampling never bleeds

GlyphAtlas::GlyphAtlas(int size) : _size(std::max(size, 16)), _px(static_cast<size_t>(_size) * static_cast<size_t>(_size), 0) {}

// Pointers from get() dangle after this, and rectangles copied from them no longer match the
// image.
void GlyphAtlas::reset() {
    std::fill(_px.begin(), _px.end(), 0);
    _glyphs.clear();
    _shelf_x = _shelf_y = PAD;
    _shelf_h = 0;
    _dirty = true;
    _full = false;
}

const AtlasGlyph* GlyphAtlas::get(const FontFace* face, uint32_t gid, float px) {
    if (!face || !face->ft()) return nullptr;
    const int ipx = std::max(1, static_cast<int>(std::lround(px)));
    const Key key{face->id(), gid, ipx};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    // Glyphs already stored are still served when full; only new ones fail.
    if (_full) return nullptr;
    FT_Face ft = face->ft();
    if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(ipx)) != 0) return nullptr;
    if (FT_Load_Glyph(ft, gid, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Bitmap& bm = ft->glyph->bitmap;
    AtlasGlyph g;
    g.left = static_cast<float>(ft->glyph->bitmap_left);
    g.top = static_cast<float>(ft->glyph->bitmap_top);
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w > 0 && h > 0) {
        // Too large even for an empty atlas, so _full stays unset: emptying would not help.
        if (w + 2 * PAD > _size || h + 2 * PAD > _size) return nullptr;
        // With size 64, _shelf_x 50 and w 14, 50 + 14 + 1 is 65, so a new row starts.
        if (_shelf_x + w + PAD > _size) {
            _shelf_x = PAD;
            _shelf_y += _shelf_h + PAD;
            _shelf_h = 0;
        }
        if (_shelf_y + h + PAD > _size) {
            _full = true;
            log_text("TEXT: glyph atlas full; it is emptied at the next frame");
            return nullptr;
        }
        g.x = _shelf_x;
        g.y = _shelf_y;
        g.w = w;
        g.h = h;
        for (int r = 0; r < h; ++r) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
            std::copy(src, src + w, _px.begin() + static_cast<ptrdiff_t>((g.y + r) * _size + g.x));
        }
        _shelf_x += w + PAD;
        _shelf_h = std::max(_shelf_h, h);
        _dirty = true;
    }
    // Blank glyphs are stored too, which saves loading them again. Map elements keep their address
    // when others are added, so the pointer holds until reset().
    return &_glyphs.emplace(key, g).first->second;
}

}  // namespace zk::engine
