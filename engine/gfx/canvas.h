#pragma once
// The 2D canvas: a CPU recorder of batched triangles that CanvasRenderer submits to the device.
//
// - Everything becomes indexed triangles of (position, uv, colour, kind) vertices. A batch holds
//   up to UNITS textures, and each vertex's kind says which one it samples and how (straight
//   colour, a coverage mask such as glyphs, premultiplied colour) or that it is plain colour. A
//   batch ends when the material or the clip rectangle changes, or when a draw needs a texture
//   the full batch lacks.
// - A transform stack maps local coordinates (y down) to target pixels; a modulate stack
//   multiplies vertex colours (values above 1 brighten; the shader clamps).
// - Clip rectangles are axis-aligned in target pixels and intersect with the enclosing one.
// - Nothing here touches the GPU, so UI drawing is testable without GL.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/gfx/canvas_material.h"

namespace zk::engine {

class Texture;

struct Rect2 {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};
    Rect2() = default;
    Rect2(glm::vec2 p, glm::vec2 s) : pos(p), size(s) {}
    Rect2(float x, float y, float w, float h) : pos(x, y), size(w, h) {}
    glm::vec2 end() const { return pos + size; }
    bool has_point(glm::vec2 p) const { return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y; }
    bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
    Rect2 intersection(const Rect2& o) const;
    Rect2 grown(float by) const { return {pos - glm::vec2(by), size + glm::vec2(2.0f * by)}; }
    bool operator==(const Rect2&) const = default;
};

// How a vertex reads its texture.
enum class Sampling : int32_t {
    Colour = 0,         ///< straight colour
    Mask = 1,           ///< a coverage mask (glyphs): red is alpha
    Premultiplied = 2,  ///< premultiplied colour (pictures of sub-viewports)
};

struct CanvasVertex {
    static constexpr int32_t PLAIN = -1;  ///< kind of plain colour: samples nothing
    static constexpr int UNITS = 8;       ///< textures a batch can hold
    // The kind of a vertex sampling its batch's texture `unit` this way.
    static constexpr int32_t kind_of(int unit, Sampling s) { return unit + UNITS * static_cast<int32_t>(s); }
    static constexpr int unit_of(int32_t kind) { return kind % UNITS; }
    static constexpr Sampling sampling_of(int32_t kind) { return static_cast<Sampling>(kind / UNITS); }

    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 color;
    int32_t kind = PLAIN;
};

struct CanvasBatch {
    std::array<std::shared_ptr<Texture>, CanvasVertex::UNITS> textures;  ///< units 0 .. units - 1
    int units = 0;
    std::shared_ptr<CanvasMaterial> material;   ///< nullptr: the default shader
    bool clip = false;
    Rect2 clip_rect;                            ///< target pixels when clip
    uint32_t first = 0, count = 0;              ///< index range
    uint32_t vfirst = 0, vcount = 0;            ///< vertex range: a batch's vertices are its own
    glm::vec2 lo{1e30f}, hi{-1e30f};            ///< bounds of its vertices, target pixels

    // The unit holding t, or -1.
    int unit_of(const Texture* t) const;
    bool has(const std::shared_ptr<Texture>& t) const { return unit_of(t.get()) >= 0; }
    // The unit holding t, given a free one when the batch lacks it; -1 when it is full.
    int take(const std::shared_ptr<Texture>& t);
    // Drawn with this material and clip.
    bool same_frame(const std::shared_ptr<CanvasMaterial>& m, bool clipped, const Rect2& rect) const {
        return material == m && clip == clipped && (!clip || clip_rect == rect);
    }
};

class Canvas {
public:
    // Starts a recording for a target of this size in pixels; buffers are kept for reuse.
    void begin(glm::vec2 target_size);
    glm::vec2 target_size() const { return _target; }

    void push_transform(const glm::mat3& m);  ///< m is applied before the current transform
    // The same, with the resulting origin moved to the nearest whole target pixel.
    void push_transform_snapped(const glm::mat3& m);
    void pop_transform();
    const glm::mat3& transform() const { return _xf.back(); }
    void push_modulate(const glm::vec4& c);   ///< multiplies with the current modulate
    void pop_modulate();
    const glm::vec4& modulate() const { return _mod.back(); }
    // Clips to the rectangle (local coordinates, bounding box after the transform).
    void push_clip(const Rect2& local);
    void pop_clip();
    bool clipped_out() const;  ///< the current clip is empty: drawing can be skipped
    void push_material(std::shared_ptr<CanvasMaterial> m);
    void pop_material();
    // Textures drawn while on hold premultiplied colour (pictures of off-screen canvases).
    void set_premultiplied(bool on) { _premul = on; }

    // Primitives, in local coordinates.
    void draw_rect(const Rect2& r, const glm::vec4& col, bool filled = true, float width = 1.0f);
    void draw_line(glm::vec2 a, glm::vec2 b, const glm::vec4& col, float width = 1.0f);
    void draw_polyline(std::span<const glm::vec2> pts, const glm::vec4& col, float width = 1.0f, bool closed = false);
    void draw_arc(glm::vec2 c, float r, float a0, float a1, int segments, const glm::vec4& col, float width = 1.0f);
    void draw_circle(glm::vec2 c, float r, const glm::vec4& col, int segments = 32);
    // Raw triangles: every three points one triangle; cols has one colour or one per point.
    void draw_triangles(std::span<const glm::vec2> pts, std::span<const glm::vec4> cols);
    // A convex polygon as a fan from its first point; cols has one colour or one per point.
    void draw_fan(std::span<const glm::vec2> pts, std::span<const glm::vec4> cols);
    // Any simple polygon (triangulated); optional per-point uvs (0..1) with a texture.
    void draw_polygon(std::span<const glm::vec2> pts, std::span<const glm::vec4> cols,
                      std::span<const glm::vec2> uvs = {}, std::shared_ptr<Texture> tex = nullptr);
    void draw_texture(const std::shared_ptr<Texture>& tex, glm::vec2 pos, const glm::vec4& mod = glm::vec4(1.0f));
    // The whole texture stretched over rect, or repeated at its own size when tile.
    void draw_texture_rect(const std::shared_ptr<Texture>& tex, const Rect2& rect, bool tile = false,
                           const glm::vec4& mod = glm::vec4(1.0f), bool flip_h = false);
    // The source region (texture pixels) stretched over rect.
    void draw_texture_rect_region(const std::shared_ptr<Texture>& tex, const Rect2& rect, const Rect2& src,
                                  const glm::vec4& mod = glm::vec4(1.0f), bool flip_h = false);
    // Nine-patch: src margins and drawn margins as (left, top, right, bottom).
    void draw_nine_patch(const std::shared_ptr<Texture>& tex, const Rect2& rect, const glm::vec4& src_margins,
                         const glm::vec4& margins, bool draw_center = true, const glm::vec4& mod = glm::vec4(1.0f));
    // A quad sampling a coverage mask (glyphs); uv in 0..1.
    void draw_mask_quad(const std::shared_ptr<Texture>& mask, const Rect2& rect, const Rect2& uv, const glm::vec4& col);

    const std::vector<CanvasVertex>& vertices() const { return _verts; }
    const std::vector<uint32_t>& indices() const { return _idx; }
    const std::vector<CanvasBatch>& batches() const { return _batches; }
    // The batches as drawn: a batch of the default shader moves back into an earlier one of the
    // same material and clip, when their textures fit one batch and it overlaps nothing drawn in
    // between, so the picture stays the same. Fills out, idx (out's ranges index idx) and verts
    // (the vertices with their kinds renumbered to the units of the batch they are drawn in).
    void merged(std::vector<CanvasBatch>& out, std::vector<uint32_t>& idx, std::vector<CanvasVertex>& verts) const;

private:
    // Opens (or continues) the batch for this state and reserves n vertices sampling tex (may be
    // null) this way; returns the index of the first one, or -1 when everything is clipped away.
    int64_t prepare(const std::shared_ptr<Texture>& tex, Sampling how, size_t nverts);
    void vertex(glm::vec2 local, glm::vec2 uv, const glm::vec4& col);
    void quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
              glm::vec2 ud, const glm::vec4& col, const std::shared_ptr<Texture>& tex, Sampling how);

    glm::vec2 _target{0.0f};
    std::vector<CanvasVertex> _verts;
    std::vector<uint32_t> _idx;
    std::vector<CanvasBatch> _batches;
    std::vector<glm::mat3> _xf{glm::mat3(1.0f)};
    std::vector<glm::vec4> _mod{glm::vec4(1.0f)};
    std::vector<Rect2> _clip;  // empty: none
    std::vector<std::shared_ptr<CanvasMaterial>> _mat;
    bool _premul = false;
    int32_t _kind = CanvasVertex::PLAIN;  // the kind of the vertices being recorded
};

}  // namespace zk::engine
