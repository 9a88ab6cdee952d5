/*
 * Paints square camouflage textures pixel by pixel and scales package pictures to the same kind of
 * square. draw() picks the route: a usable picture is resized, and the other ids start from a
 * canvas filled with the base colour, over which one Draw routine may lay shapes in four derived
 * tones. Draw holds references to the canvas and the random generator, so both must outlive it.
 * The order of random calls is part of the result: adding, removing or moving one changes the
 * shapes drawn after it.
 */
#include "services/camo_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/rng.h"

namespace zk {

namespace {

constexpr double TAU = 6.283185307179586;

struct Px {
    uint8_t r = 0, g = 0, b = 0;
};

Px to_px(const glm::vec4& c) {
    const auto ch = [](float v) {
        // Clamping before the scaling keeps the result in 0..255, so the cast cannot wrap. A value
        // of 0.5 becomes 127.5 and rounds to 128.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// A straight per-channel blend of c toward to by t.
Px toward(Px c, uint8_t to, double t) {
    // The difference is taken in int and may be negative. With t in 0..1 the result stays between
    // v and to: 100 toward 0 by 0.45 gives 55.
    const auto ch = [&](uint8_t v) { return static_cast<uint8_t>(std::lround(v + (to - v) * t)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// The pattern's canvas: wrapping rectangles and polygons on an RGBA8 image.
class Canvas {
  public:
    // Alpha is written here once for the whole image. set() leaves that byte alone, so whatever is
    // drawn later stays opaque.
    explicit Canvas(int size, Px fill) : img(size, size), _n(size) {
        uint8_t* p = img.data().data();
        for (int i = 0; i < size * size; ++i, p += 4) {
            p[0] = fill.r;
            p[1] = fill.g;
            p[2] = fill.b;
            p[3] = 255;
        }
    }
    // In C++ the remainder keeps the sign of v, so _n is added and the remainder taken again. On a
    // 512 canvas -1 becomes -1 + 512 = 511, and 512 becomes 0.
    int wrap(int v) const { return ((v % _n) + _n) % _n; }
    void set(int x, int y, Px c) {
        uint8_t* p = img.data().data() + (static_cast<size_t>(wrap(y)) * _n + wrap(x)) * 4;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void rect(int x, int y, int w, int h, Px c) {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) set(xx, yy, c);
    }
    // Every whole point of the bounding box (edges cut toward zero, far edges inclusive) that
    // lies inside the polygon (even-odd rule).
    void polygon(const std::vector<glm::dvec2>& pts, Px c) {
        // Fewer than three points enclose no area, and this test also covers the empty list before
        // pts[0] is read.
        if (pts.size() < 3) return;
        double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
        for (const glm::dvec2& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        for (int y = static_cast<int>(y0); y <= y1; ++y)
            for (int x = static_cast<int>(x0); x <= x1; ++x)
                if (inside(pts, x, y)) set(x, y, c);
    }
    engine::Image img;

  private:
    static bool inside(const std::vector<glm::dvec2>& pts, double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::dvec2 &a = pts[i], &b = pts[j];
            // The first half holds only when the edge crosses row y, so b.y and a.y differ and the
            // division never has a zero divisor. Comparing with > on both ends counts a corner
            // shared by two edges once. Each crossing to the right of x flips the state, so an odd
            // number means inside.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }
    int _n;
};

struct Draw {
    Canvas& cv;
    engine::Rng& rng;
    std::array<Px, 4> tone;
    int size;
    double k;

    double rand() { return rng.randf(); }
    int whole(int lo, int hi) { return rng.randi_range(lo, hi); }
    Px rand_tone() { return tone[rng.randi() % 4]; }

    void digital() {
        // Blocks sit on a grid of g pixels: 16 at size 512, 8 at size 256, and never below 2,
        // which also keeps size / g from dividing by zero.
        const int g = std::max(2, static_cast<int>(16 * k));
        for (int i = 0; i < 900; ++i) {
            const Px c = rand_tone();
            const int x = g * whole(0, size / g);
            const int y = g * whole(0, size / g);
            const int w = g * whole(1, 3);
            const int h = g * whole(1, 2);
            cv.rect(x, y, w, h, c);
        }
    }

    // Woodland: rounded blotches; splinter: thin flat shards.
    void blobs(int count, int points, double spread, double flat) {
        // One buffer serves all blobs, since the inner loop overwrites each corner before the
        // polygon is drawn.
        std::vector<glm::dvec2> pts(static_cast<size_t>(points));
        for (int i = 0; i < count; ++i) {
            const Px c = rand_tone();
            const double cx = rand() * size, cy = rand() * size;
            const double r = (20 + rand() * 40) * k;
            for (int j = 0; j < points; ++j) {
                // Corners are spread evenly round the centre and then shifted by up to 0.6
                // radians. With 7 points the spacing is about 0.90, so the corners keep their
                // angular order and the outline does not cross itself.
                const double a = TAU * j / points + rand() * 0.6;
                const double rr = r * (0.5 + rand() * spread);
                // The vertical factor flat squashes the outline: 1.0 keeps a blotch round, while
                // 0.35 turns a triangle into a thin shard.
                pts[static_cast<size_t>(j)] = {cx + std::cos(a) * rr, cy + std::sin(a) * rr * flat};
            }
            cv.polygon(pts, c);
        }
    }

    // Wavy stripes tapering to 30 % of their thickness at both ends.
    void tiger() {
        for (int i = 0; i < 26; ++i) {
            const double y0 = rand() * size;
            const double th = (4 + rand() * 10) * k;
            const double ph = rand() * TAU;
            const double x0 = rand() * size;
            const double ln = (120 + rand() * 200) * k;
            for (int x = 0; x < static_cast<int>(ln); ++x) {
                // The wave runs on x0 + x before any wrapping, so a stripe that crosses the right
                // edge goes on at the left without a jump. At size 512 it swings 10 pixels either
                // way.
                const double yy = y0 + std::sin((x0 + x) / (30 * k) + ph) * 10 * k;
                // x / ln runs from 0 towards 1, so the factor is 0.3 at the start, 1 in the middle
                // and near 0.3 at the end. The added 1 keeps a column from vanishing: with th = 12
                // the first column is 3 + 1 = 4 pixels high.
                const int h = static_cast<int>(th * (1 - std::abs(x / ln - 0.5) * 1.4)) + 1;
                cv.rect(static_cast<int>(x0 + x) % size, static_cast<int>(yy), 1, h, tone[0]);
            }
        }
    }

    void hex() {
        // Cell centres form a hexagonal lattice: rows are hh / 2 apart, columns 3 * r apart, and
        // odd rows are shifted by 1.5 * r. At size 512 r is 18 and hh about 31.2.
        const double r = 18 * k, hh = r * std::sqrt(3.0);
        int row = 0;
        for (double y = 0; y < size + hh; y += hh / 2, ++row) {
            for (double x = row % 2 ? 1.5 * r : 0.0; x < size + r; x += 3 * r) {
                // The random number is drawn for each cell whether or not it gets filled; about 18
                // in 100 cells receive the lighter patch.
                if (rand() < 0.18)
                    cv.rect(static_cast<int>(x - r / 2), static_cast<int>(y - 0.4 * hh), static_cast<int>(r),
                            static_cast<int>(0.8 * hh), tone[1]);
                cv.rect(static_cast<int>(x - r / 2), static_cast<int>(y - hh / 2), static_cast<int>(r), 1,
                        tone[0]);
            }
        }
    }

    // Diagonal bands two cells wide; no random numbers.
    void carbon() {
        const int c = std::max(2, static_cast<int>(8 * k));
        for (int y = 0; y < size; y += c)
            for (int x = 0; x < size; x += c)
                cv.rect(x, y, c, c, ((x / c + y / c) % 4 < 2) ? tone[0] : tone[2]);
    }
};

}  // namespace

bool CamoPainter::is_picture(std::string_view id) {
    return id == "urban" || id == "night" || id == "navy";
}

std::string CamoPainter::picture_path(std::string_view id) {
    return "assets/gen/meta/camo/camo_" + std::string(id) + ".webp";
}

engine::Image CamoPainter::draw(std::string_view id, const glm::vec4& base, int size,
                                const engine::Image* picture) {
    // The floor of 1 also protects Canvas::wrap(), which divides by the size.
    size = std::max(1, size);
    // A picture id without a usable picture falls through. It matches none of the pattern names
    // below, so the result is the plain base colour.
    if (is_picture(id) && picture && !picture->empty()) return resized(*picture, size, size);
    const Px b = to_px(base);
    Canvas cv(size, b);
    // Ids of equal length share a seed. "woodland" and "splinter" both get 8 * 7919 + 17 = 63369,
    // so their first shapes have the same tone, centre and radius before the sequences drift
    // apart.
    engine::Rng rng(static_cast<uint64_t>(id.size()) * 7919 + 17);
    // Tones 0 and 2 are darker than the base, 1 and 3 lighter. A base channel of 100 gives 55,
    // 128, 78 and 150.
    Draw d{cv,
           rng,
           {toward(b, 0, 0.45), toward(b, 255, 0.18), toward(b, 0, 0.22), toward(b, 255, 0.32)},
           size,
           size / static_cast<double>(DESIGN_SIZE)};
    if (id == "digital")
        d.digital();
    else if (id == "woodland")
        d.blobs(70, 7, 0.7, 1.0);
    else if (id == "splinter")
        d.blobs(60, 3, 1.6, 0.35);
    else if (id == "tiger")
        d.tiger();
    else if (id == "hex")
        d.hex();
    else if (id == "carbon")
        d.carbon();
    // img is a member of a local, so without std::move the return would copy the pixels. Nothing
    // may use cv after this.
    return std::move(cv.img);
}

engine::Image CamoPainter::prepare_picture(const engine::Image& raw) {
    // resized() steps through four bytes per pixel, so other formats must be converted before it
    // reads them.
    engine::Image rgba =
        raw.format() == engine::ImageFormat::RGBA8 ? raw : raw.converted(engine::ImageFormat::RGBA8);
    engine::Image out = resized(rgba, PICTURE_SIZE, PICTURE_SIZE);
    // Starting at 3 and stepping by 4 touches the alpha bytes alone, which drops any transparency
    // the picture had.
    for (size_t i = 3; i < out.data().size(); i += 4) out.data()[i] = 255;
    return out;
}

engine::Image CamoPainter::resized(const engine::Image& src, int w, int h) {
    engine::Image out(std::max(1, w), std::max(1, h));
    // An empty source yields the new image without sampling. Going on would make sh - 1 negative
    // and turn the clamp range below upside down.
    if (src.empty()) return out;
    const int sw = src.width(), sh = src.height();
    const uint8_t* s = src.data().data();
    uint8_t* o = out.data().data();
    for (int y = 0; y < out.height(); ++y) {
        // Pixel centres mapped onto the source, clamped at its edges.
        const double fy = std::clamp((y + 0.5) * sh / out.height() - 0.5, 0.0, sh - 1.0);
        // On the last source row y1 equals y0 and ty is 0, so nothing past the image is read.
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, sh - 1);
        const double ty = fy - y0;
        for (int x = 0; x < out.width(); ++x) {
            const double fx = std::clamp((x + 0.5) * sw / out.width() - 0.5, 0.0, sw - 1.0);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, sw - 1);
            const double tx = fx - x0;
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int xx, int yy) {
                    return s[(static_cast<size_t>(yy) * sw + xx) * 4 + c];
                };
                // Two blends along x are blended along y below. The byte differences are taken in
                // int, so a falling gradient gives a negative step and not a wrapped one.
                const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
                const double bot = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
                o[(static_cast<size_t>(y) * out.width() + x) * 4 + c] =
                    static_cast<uint8_t>(std::lround(top + (bot - top) * ty));
            }
        }
    }
    return out;
}

}  // namespace zk
