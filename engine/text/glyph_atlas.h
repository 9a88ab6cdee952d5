#pragma once
// CPU side of the glyph atlas: glyph coverage bitmaps rasterised by FreeType on first use and
// packed in rows (shelves) into one square 8-bit image. The canvas uploads the image when it is
// dirty and draws glyphs as textured quads. Keys are (face id, glyph, whole pixel size).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/font_face.h"

namespace zk::engine {

struct AtlasGlyph {
    int x = 0, y = 0, w = 0, h = 0;  ///< rectangle in the atlas, pixels; w or h 0 for blank glyphs
    float left = 0.0f, top = 0.0f;   ///< bitmap origin from the pen: right of it, above the baseline
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 2048);
    // The glyph at px pixels (rounded, at least 1); nullptr when it cannot be rasterised or the
    // atlas is full (full() then turns true; reset() at a frame start empties it).
    const AtlasGlyph* get(const FontFace* face, uint32_t gid, float px);
    int size() const { return _size; }
    const std::vector<uint8_t>& pixels() const { return _px; }  ///< size x size coverage, rows top down
    bool dirty() const { return _dirty; }
    void clear_dirty() { _dirty = false; }
    bool full() const { return _full; }
    void reset();
    size_t glyph_count() const { return _glyphs.size(); }

private:
    struct Key {
        uint64_t face;
        uint32_t gid;
        int px;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.face * 1000003u ^ (static_cast<uint64_t>(k.gid) << 12) ^ static_cast<uint64_t>(k.px));
        }
    };
    int _size;
    std::vector<uint8_t> _px;
    std::unordered_map<Key, AtlasGlyph, KeyHash> _glyphs;
    int _shelf_x = 1, _shelf_y = 1, _shelf_h = 0;
    bool _dirty = true, _full = false;
};

}  // namespace zk::engine
