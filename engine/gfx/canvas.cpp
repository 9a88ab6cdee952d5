/*
 * Records 2D drawing as vertices, indices and batches, then merges the batches into fewer draws.
 * begin() resets the recording and the state stacks; the push and pop calls then set the
 * transform, tint, clip and material that later shapes take on. Each shape goes through prepare(),
 * which finds or opens a batch, then vertex() for its corners, then add_tri() for its indices.
 * Positions are stored already transformed and colours already tinted, so changing a stack affects
 * only what is drawn afterwards. merged() leaves the recording as it is and writes its result to
 * the caller's vectors.
 */
#include "engine/gfx/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/geometry2d.h"
#include "engine/gfx/texture.h"

namespace zk::engine {

Rect2 Rect2::intersection(const Rect2& o) const {
    const glm::vec2 a = glm::max(pos, o.pos);
    const glm::vec2 b = glm::min(end(), o.end());
    // Rectangles that do not meet get size zero instead of a negative one: 0 to 10 against 20 to
    // 30 gives 10 - 20, raised to 0.
    return {a, glm::max(b - a, glm::vec2(0.0f))};
}

void Canvas::begin(glm::vec2 target_size) {
    _target = target_size;
    _verts.clear();
    _idx.clear();
    _batches.clear();
    // Both stacks start with one neutral entry that the pops refuse to remove, so back() stays
    // valid and a surplus pop does nothing.
    _xf.assign(1, glm::mat3(1.0f));
    _mod.assign(1, glm::vec4(1.0f));
    _clip.clear();
    _mat.clear();
    _premul = false;
}

// The new transform applies first and the ones already on the stack after it, so children are
// placed in their parent's space.
void Canvas::push_transform(const glm::mat3& m) { _xf.push_back(_xf.back() * m); }
void Canvas::push_transform_snapped(const glm::mat3& m) {
    glm::mat3 x = _xf.back() * m;
    // Only the translation column is rounded, after combining with the parents, so the origin
    // lands on a whole target unit: 10.4 becomes 10. Rotation and scale stay exact, and nested
    // transforms start from the rounded origin.
    x[2].x = std::round(x[2].x);
    x[2].y = std::round(x[2].y);
    _xf.push_back(x);
}
void Canvas::pop_transform() {
    if (_xf.size() > 1) _xf.pop_back();
}
void Canvas::push_modulate(const glm::vec4& c) { _mod.push_back(_mod.back() * c); }
void Canvas::pop_modulate() {
    if (_mod.size() > 1) _mod.pop_back();
}

// A clip is kept as an upright rectangle in target space, so a turned one grows to its bounding
// box: 10 by 10 at 45 degrees becomes about 14.1 by 14.1. It is fixed at the time of the push;
// later transforms do not move it.
void Canvas::push_clip(const Rect2& local) {
    const glm::mat3& m = _xf.back();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2 c : {local.pos, glm::vec2(local.end().x, local.pos.y), local.end(), glm::vec2(local.pos.x, local.end().y)}) {
        const glm::vec3 p = m * glm::vec3(c, 1.0f);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    Rect2 r(lo, hi - lo);
    // Cutting with the enclosing clip means a nested clip can shrink the visible area but not
    // widen it.
    if (!_clip.empty()) r = r.intersection(_clip.back());
    _clip.push_back(r);
}

void Canvas::pop_clip() {
    if (!_clip.empty()) _clip.pop_back();
}

bool Canvas::clipped_out() const { return !_clip.empty() && !_clip.back().has_area(); }

void Canvas::push_material(std::shared_ptr<CanvasMaterial> m) { _mat.push_back(std::move(m)); }
void Canvas::pop_material() {
    if (!_mat.empty()) _mat.pop_back();
}

int CanvasBatch::unit_of(const Texture* t) const {
    for (int u = 0; u < units; ++u)
        if (textures[static_cast<size_t>(u)].get() == t) return u;
    return -1;
}

int CanvasBatch::take(const std::shared_ptr<Texture>& t) {
    const int u = unit_of(t.get());
    // When the units are full and the texture is new, u is still -1, which tells the caller that
    // it does not fit.
    if (u >= 0 || units == CanvasVertex::UNITS) return u;
    textures[static_cast<size_t>(units)] = t;
    return units++;
}

// Must run before the vertices of a shape: it makes sure the last batch suits the shape, sets the
// kind that vertex() stamps on each corner, and returns the index the first corner will have. It
// adds no vertices itself. -1 means nothing would show, and the caller must stop there.
int64_t Canvas::prepare(const std::shared_ptr<Texture>& tex, Sampling how, size_t nverts) {
    if (clipped_out() || nverts == 0) return -1;
    const std::shared_ptr<CanvasMaterial> mat = _mat.empty() ? nullptr : _mat.back();
    const bool clip = !_clip.empty();
    const Rect2 clip_rect = clip ? _clip.back() : Rect2();
    CanvasBatch* last = _batches.empty() ? nullptr : &_batches.back();
    const bool same_frame = last && last->same_frame(mat, clip, clip_rect);
    // A shape without a texture needs no unit, so it joins any batch with the same material and
    // clip, even between textured shapes.
    int unit = same_frame && tex ? last->take(tex) : -1;
    if (!same_frame || (tex && unit < 0)) {
        CanvasBatch b;
        b.material = mat;
        b.clip = clip;
        b.clip_rect = clip_rect;
        b.first = static_cast<uint32_t>(_idx.size());
        // Indices count from the start of the whole vertex list, not of the batch; vfirst and
        // vcount are kept so that merged() can find the vertices whose units it has to change.
        b.vfirst = static_cast<uint32_t>(_verts.size());
        unit = tex ? b.take(tex) : -1;
        _batches.push_back(std::move(b));
    }
    // Only plain colour sampling is switched to premultiplied; a mask or another explicit choice
    // is kept as asked.
    _kind = tex ? CanvasVertex::kind_of(unit, how == Sampling::Colour && _premul ? Sampling::Premultiplied : how)
                : CanvasVertex::PLAIN;
    return static_cast<int64_t>(_verts.size());
}

void Canvas::vertex(glm::vec2 local, glm::vec2 uv, const glm::vec4& col) {
    const glm::vec3 p = _xf.back() * glm::vec3(local, 1.0f);
    CanvasBatch& b = _batches.back();
    // The bounds grow in target space, as merged() compares batches recorded under different
    // transforms.
    b.lo = glm::min(b.lo, glm::vec2(p));
    b.hi = glm::max(b.hi, glm::vec2(p));
    b.vcount++;
    _verts.push_back(CanvasVertex{glm::vec2(p), uv, col * _mod.back(), _kind});
}

namespace {
// Textures of b that a lacks.
int missing(const CanvasBatch& a, const CanvasBatch& b) {
    // Added to the units in use, this tells whether two batches fit together: textures they share
    // count once.
    int n = 0;
    for (int u = 0; u < b.units; ++u) n += a.has(b.textures[static_cast<size_t>(u)]) ? 0 : 1;
    return n;
}
// A pixel of margin for rasterisation and filtering; NaN bounds count as overlapping.
bool overlaps(const CanvasBatch& a, const CanvasBatch& b) {
    // Each comparison is false for NaN, so the negated form errs towards keeping the drawing
    // order. With the margin, a batch ending at x 10 and one starting at 10.5 still overlap, since
    // 11 < 10.5 is false.
    return !(a.hi.x + 1.0f < b.lo.x || b.hi.x + 1.0f < a.lo.x || a.hi.y + 1.0f < b.lo.y || b.hi.y + 1.0f < a.lo.y);
}
}  // namespace

// Places each recorded batch in the latest drawn batch it can join without changing the picture:
// where shapes overlap, the later one must still be drawn later. For example, with text A, a
// clipped panel B and text C under A's state, C joins A when it does not touch B, and two draws
// are left of three.
void Canvas::merged(std::vector<CanvasBatch>& out, std::vector<uint32_t>& idx, std::vector<CanvasVertex>& verts) const {
    out.clear();
    idx.clear();
    // Works on a copy because the unit numbers inside the vertices may be rewritten below.
    verts = _verts;
    std::vector<std::vector<size_t>> members;  // the recorded batches in each drawn one, in order
    // Whether drawn batch i overlaps none of those drawn after it.
    auto free_after = [&](size_t i) {
        // Needed before a drawn batch may move to the end: anything it overlaps that was drawn
        // over it would otherwise end up underneath.
        for (size_t k = i + 1; k < out.size(); ++k)
            if (overlaps(out[i], out[k])) return false;
        return true;
    };
    for (size_t j = 0; j < _batches.size(); ++j) {
        const CanvasBatch& b = _batches[j];
        if (b.count == 0) continue;
        // A custom shader may move its vertices: its bounds are unknown, so it stays in place.
        bool placed = false;
        if (!b.material) {
            // The search runs backwards from the newest batch, and passes turns false at the first
            // one that b overlaps and cannot join. From then on b itself cannot be drawn earlier
            // than that batch; the only way left is to bring out[i] forward to it.
            bool passes = true;  // b overlaps nothing drawn after out[i]
            for (size_t i = out.size(); i-- > 0 && !placed;) {
                if (!out[i].material && out[i].same_frame(b.material, b.clip, b.clip_rect) && out[i].units + missing(out[i], b) <= CanvasVertex::UNITS) {
                    // A suitable batch that can neither take b where it stands nor move forward
                    // ends the search, and b gets a draw of its own.
                    if (!passes && !free_after(i)) break;
                    if (!passes) {
                        // out[i] moves forward past what it does not touch, to be drawn with b.
                        std::rotate(out.begin() + static_cast<ptrdiff_t>(i), out.begin() + static_cast<ptrdiff_t>(i) + 1, out.end());
                        // members runs parallel to out, so both must be rotated alike or index
                        // lists would go to the wrong batch.
                        std::rotate(members.begin() + static_cast<ptrdiff_t>(i), members.begin() + static_cast<ptrdiff_t>(i) + 1,
                                    members.end());
                        // The moved batch is now the last one; i has to follow it for the lines
                        // below.
                        i = out.size() - 1;
                    }
                    CanvasBatch& into = out[i];
                    // b's vertices take the units of the batch they are drawn in.
                    std::array<int32_t, CanvasVertex::UNITS> unit{};
                    bool same_units = true;
                    for (int u = 0; u < b.units; ++u) {
                        // The same texture may have another number here: unit 0 in b can be unit 2
                        // in the joined batch, and b's vertices then have to say 2.
                        const int v = into.take(b.textures[static_cast<size_t>(u)]);  // fits: checked above
                        unit[static_cast<size_t>(u)] = v;
                        same_units = same_units && v == u;
                    }
                    if (!same_units)
                        for (uint32_t k = b.vfirst; k < b.vfirst + b.vcount; ++k) {
                            int32_t& kind = verts[k].kind;
                            // Plain vertices carry no unit, so there is nothing to translate.
                            if (kind == CanvasVertex::PLAIN) continue;
                            kind = CanvasVertex::kind_of(unit[static_cast<size_t>(CanvasVertex::unit_of(kind))],
                                                         CanvasVertex::sampling_of(kind));
                        }
                    // The joined bounds must cover b as well, since later batches are tested
                    // against them.
                    into.lo = glm::min(into.lo, b.lo);
                    into.hi = glm::max(into.hi, b.hi);
                    members[i].push_back(j);
                    placed = true;
                } else if (overlaps(out[i], b)) {
                    passes = false;
                }
            }
        }
        if (!placed) {
            out.push_back(b);
            members.emplace_back(1, j);
        }
    }
    // Indices are gathered only now, when the order is settled. Each group's indices are copied in
    // recording order, so shapes within one draw keep their stacking. They still point at the
    // recorded vertex positions, which have not moved.
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].first = static_cast<uint32_t>(idx.size());
        for (const size_t j : members[i]) {
            const CanvasBatch& b = _batches[j];
            idx.insert(idx.end(), _idx.begin() + b.first, _idx.begin() + b.first + b.count);
        }
        out[i].count = static_cast<uint32_t>(idx.size()) - out[i].first;
    }
}

namespace {
void add_tri(std::vector<uint32_t>& idx, CanvasBatch& b, uint32_t a, uint32_t c, uint32_t d) {
    idx.push_back(a);
    idx.push_back(c);
    idx.push_back(d);
    b.count += 3;
}
glm::vec2 tex_uv(const std::shared_ptr<Texture>& tex, glm::vec2 uv) {
    // Textures stored upside down get v mirrored here, so the drawing methods can all count v from
    // the top.
    return tex && tex->flipped_y() ? glm::vec2(uv.x, 1.0f - uv.y) : uv;
}
}  // namespace

// Corners go round the outline, a, b, c, d, and are split along the diagonal from a to c.
void Canvas::quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
                  glm::vec2 ud, const glm::vec4& col, const std::shared_ptr<Texture>& tex, Sampling how) {
    const int64_t base = prepare(tex, how, 4);
    if (base < 0) return;
    vertex(a, tex_uv(tex, ua), col);
    vertex(b, tex_uv(tex, ub), col);
    vertex(c, tex_uv(tex, uc), col);
    vertex(d, tex_uv(tex, ud), col);
    const auto o = static_cast<uint32_t>(base);
    add_tri(_idx, _batches.back(), o, o + 1, o + 2);
    add_tri(_idx, _batches.back(), o, o + 2, o + 3);
}

void Canvas::draw_rect(const Rect2& r, const glm::vec4& col, bool filled, float width) {
    if (r.size.x <= 0.0f || r.size.y <= 0.0f) return;
    if (filled) {
        const glm::vec2 p = r.pos, e = r.end();
        quad(p, {e.x, p.y}, e, {p.x, e.y}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, col, nullptr, Sampling::Colour);
        return;
    }
    // The outline is drawn inwards: width 4 on a rectangle from 0 to 100 centres the lines on 2
    // and 98.
    const float h = width * 0.5f;
    const glm::vec2 p = r.pos + glm::vec2(h), e = r.end() - glm::vec2(h);
    const glm::vec2 pts[4] = {p, {e.x, p.y}, e, {p.x, e.y}};
    draw_polyline(pts, col, width, true);
}

void Canvas::draw_line(glm::vec2 a, glm::vec2 b, const glm::vec4& col, float width) {
    const glm::vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    if (len2 < 1e-8f || width <= 0.0f) return;
    // n is the line's perpendicular at half the width, so the four corners lie evenly on both
    // sides. The length test above keeps this division from meeting zero.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / std::sqrt(len2) * (width * 0.5f);
    quad(a + n, b + n, b - n, a - n, {0, 0}, {1, 0}, {1, 1}, {0, 1}, col, nullptr, Sampling::Colour);
}

void Canvas::draw_polyline(std::span<const glm::vec2> pts, const glm::vec4& col, float width, bool closed) {
    if (pts.size() < 2) return;
    for (size_t i = 0; i + 1 < pts.size(); ++i) draw_line(pts[i], pts[i + 1], col, width);
    if (closed && pts.size() > 2) draw_line(pts.back(), pts.front(), col, width);
}

void Canvas::draw_arc(glm::vec2 c, float r, float a0, float a1, int segments, const glm::vec4& col, float width) {
    if (segments < 1 || r <= 0.0f) return;
    std::vector<glm::vec2> pts;
    pts.reserve(static_cast<size_t>(segments) + 1);
    // One point more than there are segments, so that both end angles are reached exactly.
    for (int i = 0; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    draw_polyline(pts, col, width);
}

void Canvas::draw_circle(glm::vec2 c, float r, const glm::vec4& col, int segments) {
    if (r <= 0.0f || segments < 3) return;
    std::vector<glm::vec2> pts;
    pts.reserve(static_cast<size_t>(segments));
    // Stops before the full turn, as that point would repeat the first; the fan closes the shape.
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        pts.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    const glm::vec4 one[1] = {col};
    draw_fan(pts, one);
}

void Canvas::draw_triangles(std::span<const glm::vec2> pts, std::span<const glm::vec4> cols) {
    // Points left over after the last whole triangle are dropped: 8 points draw 6.
    const size_t n = pts.size() - pts.size() % 3;
    if (n == 0 || cols.empty()) return;
    const int64_t base = prepare(nullptr, Sampling::Colour, n);
    if (base < 0) return;
    // Too few colours for one each means the first colour is used throughout, so a single entry
    // tints the whole shape.
    for (size_t i = 0; i < n; ++i) vertex(pts[i], {0, 0}, cols.size() >= n ? cols[i] : cols[0]);
    const auto o = static_cast<uint32_t>(base);
    for (uint32_t i = 0; i < n; i += 3) add_tri(_idx, _batches.back(), o + i, o + i + 1, o + i + 2);
}

// The triangles all share the first point, which fills convex outlines; 6 points give 4 triangles.
// draw_polygon is the one that triangulates an outline.
void Canvas::draw_fan(std::span<const glm::vec2> pts, std::span<const glm::vec4> cols) {
    if (pts.size() < 3 || cols.empty()) return;
    const int64_t base = prepare(nullptr, Sampling::Colour, pts.size());
    if (base < 0) return;
    for (size_t i = 0; i < pts.size(); ++i) vertex(pts[i], {0, 0}, cols.size() >= pts.size() ? cols[i] : cols[0]);
    const auto o = static_cast<uint32_t>(base);
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) add_tri(_idx, _batches.back(), o, o + i, o + i + 1);
}

void Canvas::draw_polygon(std::span<const glm::vec2> pts, std::span<const glm::vec4> cols, std::span<const glm::vec2> uvs,
                          std::shared_ptr<Texture> tex) {
    if (pts.size() < 3 || cols.empty()) return;
    std::vector<zk::V2> poly;
    poly.reserve(pts.size());
    for (const glm::vec2 p : pts) poly.emplace_back(p.x, p.y);
    // The result holds positions in pts, three to a triangle, so the outline's vertices are stored
    // once and base is added to each index. This runs before prepare(), so an outline that gives
    // no triangles opens no batch.
    const std::vector<int> tris = triangulate_polygon(poly);
    if (tris.empty()) return;
    const int64_t base = prepare(tex, Sampling::Colour, pts.size());
    if (base < 0) return;
    for (size_t i = 0; i < pts.size(); ++i)
        vertex(pts[i], tex_uv(tex, uvs.size() == pts.size() ? uvs[i] : glm::vec2(0.0f)),
               cols.size() >= pts.size() ? cols[i] : cols[0]);
    const auto o = static_cast<uint32_t>(base);
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        add_tri(_idx, _batches.back(), o + static_cast<uint32_t>(tris[i]), o + static_cast<uint32_t>(tris[i + 1]),
                o + static_cast<uint32_t>(tris[i + 2]));
}

void Canvas::draw_texture(const std::shared_ptr<Texture>& tex, glm::vec2 pos, const glm::vec4& mod) {
    if (!tex) return;
    draw_texture_rect(tex, Rect2(pos, glm::vec2(static_cast<float>(tex->width()), static_cast<float>(tex->height()))), false, mod);
}

void Canvas::draw_texture_rect(const std::shared_ptr<Texture>& tex, const Rect2& rect, bool tile, const glm::vec4& mod,
                               bool flip_h) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0 || !rect.has_area()) return;
    glm::vec2 uv1(1.0f);
    if (tile) {
        // The number of texture copies that fit, fractions included: a width of 100 over a 64 wide
        // texture gives 1.5625.
        const glm::vec2 reps = rect.size / glm::vec2(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
        if (!tex->params().repeat) {
            // Without a repeating sampler each tile is its own quad (the last ones cut).
            for (float y = 0.0f; y < reps.y; y += 1.0f)
                for (float x = 0.0f; x < reps.x; x += 1.0f) {
                    // The last column and row cover only the remaining fraction, 0.5625 of a tile
                    // in that example, and take the same fraction of the texels (36), so the image
                    // is cut and not squeezed.
                    const glm::vec2 frac(std::min(1.0f, reps.x - x), std::min(1.0f, reps.y - y));
                    const glm::vec2 tsz = rect.size / reps;
                    draw_texture_rect_region(tex, Rect2(rect.pos + glm::vec2(x, y) * tsz, tsz * frac),
                                             Rect2(glm::vec2(0.0f), frac * glm::vec2(static_cast<float>(tex->width()),
                                                                                     static_cast<float>(tex->height()))),
                                             mod, flip_h);
                }
            return;
        }
        // With a repeating sampler, coordinates beyond 1 wrap round, so one quad does for all the
        // tiles.
        uv1 = reps;
    }
    const float u0 = flip_h ? uv1.x : 0.0f, u1 = flip_h ? 0.0f : uv1.x;
    const glm::vec2 p = rect.pos, e = rect.end();
    quad(p, {e.x, p.y}, e, {p.x, e.y}, {u0, 0}, {u1, 0}, {u1, uv1.y}, {u0, uv1.y}, mod, tex, Sampling::Colour);
}

void Canvas::draw_texture_rect_region(const std::shared_ptr<Texture>& tex, const Rect2& rect, const Rect2& src,
                                      const glm::vec4& mod, bool flip_h) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0 || !rect.has_area()) return;
    const glm::vec2 ts(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    // src is in texels and is turned into fractions of the texture here.
    const glm::vec2 a = src.pos / ts, b = src.end() / ts;
    const float u0 = flip_h ? b.x : a.x, u1 = flip_h ? a.x : b.x;
    const glm::vec2 p = rect.pos, e = rect.end();
    quad(p, {e.x, p.y}, e, {p.x, e.y}, {u0, a.y}, {u1, a.y}, {u1, b.y}, {u0, b.y}, mod, tex, Sampling::Colour);
}

void Canvas::draw_nine_patch(const std::shared_ptr<Texture>& tex, const Rect2& rect, const glm::vec4& src_m,
                             const glm::vec4& m, bool draw_center, const glm::vec4& mod) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    const float W = static_cast<float>(tex->width()), H = static_cast<float>(tex->height());
    // Margins come as left, top, right, bottom. A 64 wide texture with margins of 8 is cut at 0,
    // 8, 56 and 64; a rectangle from 100 to 300 with margins of 16 is cut at 100, 116, 284 and
    // 300. The corners go from 8 to 16 units, and the middle stretches from 48 to 168.
    const float sx[4] = {0, src_m.x, W - src_m.z, W}, sy[4] = {0, src_m.y, H - src_m.w, H};
    const float dx[4] = {rect.pos.x, rect.pos.x + m.x, rect.end().x - m.z, rect.end().x};
    const float dy[4] = {rect.pos.y, rect.pos.y + m.y, rect.end().y - m.w, rect.end().y};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (r == 1 && c == 1 && !draw_center) continue;
            const Rect2 src(sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r]);
            const Rect2 dst(dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]);
            // Cells emptied by a margin of zero draw nothing.
            if (!src.has_area() || !dst.has_area()) continue;
            draw_texture_rect_region(tex, dst, src, mod);
        }
}

void Canvas::draw_mask_quad(const std::shared_ptr<Texture>& mask, const Rect2& rect, const Rect2& uv, const glm::vec4& col) {
    if (!mask || !rect.has_area()) return;
    const glm::vec2 p = rect.pos, e = rect.end(), a = uv.pos, b = uv.end();
    // uv is already in fractions of the mask, unlike the texel rectangle of
    // draw_texture_rect_region.
    quad(p, {e.x, p.y}, e, {p.x, e.y}, a, {b.x, a.y}, b, {a.x, b.y}, col, mask, Sampling::Mask);
}

}  // namespace zk::engine
