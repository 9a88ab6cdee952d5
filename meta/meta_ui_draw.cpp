// MetaUI's drawing: canvas primitives, the glass panel, the nine-patch, the shared pattern
// textures and the icon rasteriser with its cache.
#include <cmath>
#include <cstdio>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/geometry2d.h"
#include "engine/gfx/image.h"
#include "engine/gfx/texture.h"
#include "meta/draw_box.h"
#include "meta/meta_icons.h"
#include "meta/meta_ui.h"

namespace zk {

using engine::Canvas;
using engine::Rect2;

namespace {

constexpr float K_PI = 3.14159265358979f;
constexpr int JOINT_SIDES = 6;
constexpr float JOINT_MIN_W = 3.0f;  // thinner lines need no round joints

// Clamps before rounding, so out-of-range channels still give two digits and the text fits the 8
// bytes with its terminator: 0.18 gives 45.9, then 46, then "2e". Alpha is dropped here, because
// icon_svg() writes it as separate opacity attributes.
std::string hex6(glm::vec4 c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return s;
}

// Appends alpha to hex6(), so cache keys tell apart icons whose colours differ only in opacity. An
// alpha of 0.5 gives 127.5, which rounds to 128, "80".
std::string hex8(glm::vec4 c) {
    char s[4];
    std::snprintf(s, sizeof s, "%02x", static_cast<int>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f)));
    return hex6(c) + s;
}

// %g drops trailing zeros and keeps six significant digits, so 1.7f prints as "1.7" in both the
// SVG and the cache key.
std::string num(float v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", static_cast<double>(v));
    return s;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, since an empty one matches at each position and
// the loop would not end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

std::map<std::string, MetaUI::Tex>& icon_cache() {
    static std::map<std::string, MetaUI::Tex> cache;
    return cache;
}

// Repeat lets a small pattern tile over a large box, and nearest filtering keeps its texels from
// blurring into each other.
MetaUI::Tex repeat_tex(const engine::Image& im) {
    engine::TextureParams p;
    p.repeat = true;
    p.filter = engine::TextureFilter::Nearest;
    return engine::Texture::from_image(im, p);
}

}  // namespace

// --- Primitives

std::array<MetaUI::Vec2, 6> MetaUI::hex_points(Vec2 c, float w, float h) {
    // Starts at the top point and runs clockwise on screen, with two vertical sides. For c = (0,
    // 0), w = 40, h = 48 the first three points are (0, -24), (20, -12) and (20, 12).
    return {c + Vec2(0, -h / 2), c + Vec2(w / 2, -h / 4), c + Vec2(w / 2, h / 4),
            c + Vec2(0, h / 2),  c + Vec2(-w / 2, h / 4), c + Vec2(-w / 2, -h / 4)};
}

void MetaUI::fan(Canvas& ci, std::span<const Vec2> pts, std::span<const Vec4> cols) {
    if (pts.size() < 3 || cols.empty()) return;
    ci.draw_fan(pts, cols);
}

void MetaUI::disc(Canvas& ci, Vec2 c, float r, Vec4 col, int n) {
    if (n < 3 || r <= 0.0f) return;
    std::vector<Vec2> tri;
    tri.reserve(static_cast<size_t>(n) * 3);
    // Builds n separate triangles around the centre, 3n vertices in total. The last one ends at a
    // full turn, which closes the disc.
    const float step = 2.0f * K_PI / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
        tri.push_back(c);
        tri.push_back(c + r * Vec2(std::cos(a0), std::sin(a0)));
        tri.push_back(c + r * Vec2(std::cos(a1), std::sin(a1)));
    }
    const Vec4 one[1] = {col};
    ci.draw_triangles(tri, one);
}

void MetaUI::seg(Canvas& ci, Vec2 a, Vec2 b, float w, Vec4 col) {
    const Vec2 d = b - a;
    // Compares the squared length, so segments shorter than 0.01 are skipped. This also keeps
    // coincident points from causing a division by zero below.
    if (glm::dot(d, d) < 0.0001f) return;
    // The unit normal scaled to half the width. From (0, 0) to (10, 0) with w = 4 it is (0, 2), so
    // the two triangles cover y from -2 to 2.
    const Vec2 n = Vec2(-d.y, d.x) / std::sqrt(glm::dot(d, d)) * (w * 0.5f);
    const Vec2 tri[6] = {a + n, b + n, b - n, a + n, b - n, a - n};
    const Vec4 one[1] = {col};
    ci.draw_triangles(tri, one);
}

void MetaUI::pline(Canvas& ci, std::span<const Vec2> pts, float w, Vec4 col, bool closed) {
    if (pts.size() < 2) return;
    for (size_t i = 0; i + 1 < pts.size(); ++i) seg(ci, pts[i], pts[i + 1], w, col);
    // Each segment ends square, which leaves a wedge open on the outside of a bend; a small disc
    // at the inner points fills it.
    if (w > JOINT_MIN_W)
        for (size_t i = 1; i + 1 < pts.size(); ++i) disc(ci, pts[i], w / 2, col, JOINT_SIDES);
    // With two points the closing segment would only repeat the first one, hence the size test.
    if (closed && pts.size() > 2) seg(ci, pts.back(), pts.front(), w, col);
}

void MetaUI::arc(Canvas& ci, Vec2 c, float r, float a0, float a1, float w, Vec4 col, int n) {
    if (n < 1) return;
    // The step is signed, so a1 below a0 sweeps the other way. With y down, growing angles run
    // clockwise on screen.
    const float step = (a1 - a0) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float t0 = a0 + step * static_cast<float>(i), t1 = t0 + step;
        seg(ci, c + r * Vec2(std::cos(t0), std::sin(t0)), c + r * Vec2(std::cos(t1), std::sin(t1)), w, col);
    }
}

void MetaUI::brackets(Canvas& ci, const Rect2& r, Vec4 col, float len, float w, std::array<bool, 4> corners) {
    const Vec2 p0 = r.pos, p1 = r.end();
    // Each corner with the directions of its two edges toward the inside.
    const Vec2 at[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    const Vec2 dx[4] = {{1, 0}, {-1, 0}, {-1, 0}, {1, 0}};
    const Vec2 dy[4] = {{0, 1}, {0, 1}, {0, -1}, {0, -1}};
    // The index follows the corner order of the flags. For a rectangle from (0, 0) to (100, 50)
    // and len 18, corner 2 draws from (100, 50) to (82, 50) and to (100, 32).
    for (int i = 0; i < 4; ++i) {
        if (!corners[static_cast<size_t>(i)]) continue;
        ci.draw_line(at[i], at[i] + dx[i] * len, col, w);
        ci.draw_line(at[i], at[i] + dy[i] * len, col, w);
    }
}

// --- Nine-patch

std::vector<MetaUI::NineCell> MetaUI::nine_cells(Vec2 tex, Vec2 box, Quad slice, Quad width, bool fill) {
    const auto [st, sr, sb, sl] = slice;
    const auto [wt, wr, wb, wl] = width;
    // Four cut positions per axis bound three columns and rows. With a 64-pixel texture, slices of
    // 16, a box 200 wide and widths of 8, sx is 0, 16, 48, 64 and dx is 0, 8, 192, 200, so the
    // middle column stretches 32 pixels over 184.
    const float sx[4] = {0, sl, tex.x - sr, tex.x}, sy[4] = {0, st, tex.y - sb, tex.y};
    const float dx[4] = {0, wl, box.x - wr, box.x}, dy[4] = {0, wt, box.y - wb, box.y};
    std::vector<NineCell> out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fill) continue;
            const Rect2 src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            const Rect2 dst(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            // A slice or width of zero leaves its row or column without area, and there is nothing
            // to draw for it.
            if (!src.has_area() || !dst.has_area()) continue;
            out.push_back({src, dst});
        }
    return out;
}

std::unique_ptr<DrawBox> MetaUI::nine(const std::string& path, Quad slice, Quad width, bool fill) {
    // The texture is looked up once and held by the closure, while the cells are worked out from
    // the current size on each draw, so a resize needs no new box. A missing texture draws
    // nothing.
    return DrawBox::make([t = tex(path), slice, width, fill](engine::Control& c, Canvas& ci) {
        if (!t) return;
        for (const NineCell& cell : nine_cells(Vec2(t->width(), t->height()), c.size(), slice, width, fill))
            ci.draw_texture_rect_region(t, cell.dst, cell.src);
    });
}

// --- Glass panel

void MetaUI::draw_glass(Canvas& ci, Vec2 sz, Vec4 top, Vec4 bottom, Vec4 border, Quad cut, bool radial_tr,
                        bool shadow) {
    const float w = sz.x, h = sz.y;
    // Besides skipping empty boxes, this keeps p.y / h in the gradient from dividing by zero.
    if (w <= 0.0f || h <= 0.0f) return;
    // Eight points clockwise, two per corner. A cut of 18 at the top left gives (18, 0) and (0,
    // 18); a cut of 0 gives the same point twice, so the count stays at eight.
    const std::vector<Vec2> outline = {{cut[0], 0},     {w - cut[1], 0}, {w, cut[1]},     {w, h - cut[2]},
                                       {w - cut[2], h}, {cut[3], h},     {0, h - cut[3]}, {0, cut[0]}};
    const Vec2 centre(w / 2, h / 2);
    if (shadow) {
        const Vec4 black[1] = {{0, 0, 0, 0.08f}};
        std::vector<Vec2> layer(outline.size());
        // Stacked translucent layers imitate a blur: grow runs from 2.1 to 16.1 in steps of 2.8,
        // so the edge thins outward. Where the six overlap, alpha blending gives 1 - 0.92^6, about
        // 0.39.
        for (int i = 0; i < 6; ++i) {
            const float grow = 0.35f * (6.0f + 8.0f * static_cast<float>(i));
            for (size_t k = 0; k < outline.size(); ++k) {
                Vec2 d = outline[k] - centre;
                const float len = std::sqrt(glm::dot(d, d));
                if (len > 0.0f) d /= len;
                layer[k] = outline[k] + d * grow + Vec2(0, 9.6f);
            }
            fan(ci, layer, black);
        }
    }
    std::vector<Vec4> cols;
    cols.reserve(outline.size());
    // Colour depends on height alone, so the points of a cut corner get in-between shades and the
    // gradient stays vertical.
    for (const Vec2& p : outline) cols.push_back(glm::mix(top, bottom, p.y / h));
    fan(ci, outline, cols);
    if (radial_tr) {
        std::vector<V2> clip;
        for (const Vec2& p : outline) clip.emplace_back(p.x, p.y);
        std::vector<V2> q;
        std::vector<Vec2> pts;
        // Nested quarter ellipses from large to small build up the glow. Alpha is 0 at i = 10,
        // which is skipped below, and 0.06 at i = 1; the steps add up to 0.3 before blending,
        // strongest at the corner.
        for (int i = 10; i >= 1; --i) {
            const float k = 0.06f * static_cast<float>(i);
            const float a = (1.0f - static_cast<float>(i) / 10.0f) / 15.0f;
            q.clear();
            // The ellipse centre, the top-right corner, comes first; the arc then runs from
            // straight down to straight left. At k = 0.6 it reaches 0.72 of the width and 0.36 of
            // the height.
            q.emplace_back(w, 0.0);
            for (int s = 0; s <= 16; ++s) {
                const float ang = K_PI / 2 + K_PI / 2 * static_cast<float>(s) / 16.0f;
                q.emplace_back(w + 1.2f * w * k * std::cos(ang), 0.6f * h * k * std::sin(ang));
            }
            // Clipping to the outline keeps the glow from spilling over cut corners.
            const auto inside = engine::clip_polygon(q, clip);
            if (inside.size() < 3 || a <= 0.0f) continue;
            pts.clear();
            for (const auto& p : inside) pts.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
            // Both shapes are convex, so their intersection is too: a fan fills it.
            const Vec4 glow[1] = {{0.18f, 0.83f, 0.69f, a}};
            fan(ci, pts, glow);
        }
    }
    ci.draw_texture_rect(hatch_tex(), Rect2(0, 0, w, h), true);
    // Border and highlight come after the fills, which would otherwise tint them.
    ci.draw_polyline(outline, border, 1.0f, true);
    ci.draw_line({cut[0] + 1, 1.5f}, {w - cut[1] - 1, 1.5f}, hex("#ffffff12"), 1.0f);
}

std::unique_ptr<DrawBox> MetaUI::glass_bg(Vec4 top, Vec4 bottom, Vec4 border, Quad cut, bool radial_tr,
                                          bool shadow) {
    // Captures by value, because the closure runs long after the arguments are gone; the size is
    // read at draw time.
    return DrawBox::make([=](engine::Control& c, Canvas& ci) {
        draw_glass(ci, c.size(), top, bottom, border, cut, radial_tr, shadow);
    });
}

MetaUI::Tex MetaUI::hatch_tex() {
    static const Tex t = [] {
        engine::Image im(8, 8);
        im.fill({0, 0, 0, 0});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (((x - y) % 8 + 8) % 8 < 3) im.set_pixel(x, y, {1, 1, 1, 0.02f});
        return repeat_tex(im);
    }();
    return t;
}

MetaUI::Tex MetaUI::scan_tex() {
    static const Tex t = [] {
        engine::Image im(4, 3);
        im.fill({0, 0, 0, 0});
        // One opaque row under two clear ones, so the lines repeat every three texels.
        for (int x = 0; x < 4; ++x) im.set_pixel(x, 2, {0, 0, 0, 1});
        return repeat_tex(im);
    }();
    return t;
}

// --- Icons

std::string MetaUI::icon_svg(std::string_view name, Vec4 col, bool fill, float stroke) {
    const std::string hx = hex6(col);
    std::string body(MetaIcons::body(name));
    // Icon bodies may name currentColor, which is swapped for the real colour here so that the
    // document stands alone.
    replace_all(body, "currentColor", hx);
    const std::string op = num(std::clamp(col.a, 0.0f, 1.0f));
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" fill=")" +
           (fill ? hx : std::string("none")) + R"(" stroke=")" + hx + R"(" stroke-width=")" + num(stroke) +
           R"(" stroke-linecap="round" stroke-linejoin="round" stroke-opacity=")" + op + R"(" fill-opacity=")" +
           op + R"(">)" + body + "</svg>";
}

MetaUI::Tex MetaUI::icon(std::string_view name, Vec4 col, int px, bool fill, float stroke, bool mirror) {
    // The key must hold each argument that changes the pixels, or two different icons would share
    // one entry. White at 48 pixels, unfilled, ends in "|#ffffffff|48|0|1.7|0".
    const std::string key = std::string(name) + "|" + hex8(col) + "|" + std::to_string(px) + "|" +
                            (fill ? "1" : "0") + "|" + num(stroke) + "|" + (mirror ? "1" : "0");
    auto& cache = icon_cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const int side = std::max(1, px);
    engine::Image im;
    if (!MetaIcons::body(name).empty())
        im = engine::ui_images::rasterize_svg(icon_svg(name, col, fill, stroke), static_cast<float>(side) / 24.0f,
                                              mirror);
    // An unknown name or a failed rasterisation becomes a transparent square, which is cached too,
    // so the work is not repeated.
    if (im.empty()) {
        im = engine::Image(side, side);
        im.fill({0, 0, 0, 0});
    }
    Tex t = engine::Texture::from_image(im);
    cache.emplace(key, t);
    return t;
}

size_t MetaUI::icon_cache_size() { return icon_cache().size(); }

std::unique_ptr<engine::TextureRect> MetaUI::ico(std::string_view name, Vec4 col, int px, int show_px) {
    const float side = static_cast<float>(show_px < 0 ? px : show_px);
    // Rasterises at twice px and shows at px, or at show_px when that is not negative: px = 24
    // makes a 48-pixel texture in a 24-pixel box.
    return img(icon(name, col, 2 * px), {side, side});
}

// Bypasses the icon cache, so callers that need the texture repeatedly should keep it.
MetaUI::Tex MetaUI::svg_tex(std::string_view svg, float scale) {
    return engine::Texture::from_image(engine::ui_images::rasterize_svg(svg, scale));
}

}  // namespace zk
