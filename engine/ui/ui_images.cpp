/*
 * Makes images on the CPU from colour stops or SVG text. The gradient functions reduce a pixel's
 * position to one number and let sample() turn it into a colour. The SVG path parses, settles a
 * size, renders into a Cairo surface, converts that to straight-alpha RGBA and mirrors it last if
 * asked.
 */
#include "engine/ui/ui_images.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace zk::engine::ui_images {

glm::vec4 sample(const Stops& stops, float t) {
    if (stops.empty()) return glm::vec4(0.0f);
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        const auto& [o1, c1] = stops[i];
        const auto& [o0, c0] = stops[i - 1];
        // Relies on ascending offsets: the first stop at or past t closes the segment. Two stops
        // at one offset make a hard edge, with the earlier colour at that offset and the later one
        // just beyond.
        if (t <= o1) {
            const float span = o1 - o0;
            // Between stops at 0.2 and 0.6, t = 0.3 lies a quarter of the way along.
            return span > 0.0f ? c0 + (c1 - c0) * ((t - o0) / span) : c1;
        }
    }
    return stops.back().second;
}

Image linear_gradient(int w, int h, const Stops& stops, bool horizontal) {
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    const int n = horizontal ? w : h;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the first line at 0 and the last at 1: five lines give 0, 0.25,
        // 0.5, 0.75 and 1. A single line uses 0 and avoids dividing by zero.
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        const glm::vec4 c = sample(stops, t);
        for (int j = 0; j < (horizontal ? h : w); ++j) {
            if (horizontal) img.set_pixel(i, j, c);
            else img.set_pixel(j, i, c);
        }
    }
    return img;
}

Image radial_gradient(int w, int h, glm::vec2 centre, glm::vec2 radius, const Stops& stops) {
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    // Keeps a zero radius from dividing by zero.
    const glm::vec2 r = glm::max(radius, glm::vec2(1e-6f));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampled at pixel centres: a width of 4 gives x at 0.125, 0.375, 0.625 and 0.875.
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
            const glm::vec2 d = (p - centre) / r;
            img.set_pixel(x, y, sample(stops, std::sqrt(d.x * d.x + d.y * d.y)));
        }
    return img;
}

// Swaps pixels in place from both ends of each row. Stopping at w / 2 keeps them from being
// swapped back, and an odd width leaves its middle column alone.
void flip_h(Image& img) {
    const int ch = img.channels(), w = img.width();
    auto& px = img.data();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int k = 0; k < ch; ++k)
                std::swap(px[static_cast<size_t>((y * w + x) * ch + k)], px[static_cast<size_t>((y * w + (w - 1 - x)) * ch + k)]);
}

Image rasterize_svg(std::string_view svg, float scale, bool mirror) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!h) {
        log_text(std::string("SVG: cannot read document: ") + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
        return {};
    }
    gdouble dw = 0, dh = 0;
    // Documents sized in percentages have no pixel size of their own, so the bounds of their
    // content are used instead.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &dw, &dh) || dw <= 0 || dh <= 0) {
        RsvgRectangle ink{}, logical{};
        if (rsvg_handle_get_geometry_for_element(h, nullptr, &ink, &logical, nullptr)) {
            dw = logical.width;
            dh = logical.height;
        }
    }
    // Written as negated comparisons so that NaN is turned away too.
    if (!(scale > 0.0f) || !(dw > 0) || !(dh > 0)) {
        log_text("SVG: document has no size");
        g_object_unref(h);
        return {};
    }
    // Rounded to whole pixels, so 24.4 at scale 2 becomes 49; a tiny result is raised to 1.
    const int w = std::max(1, static_cast<int>(std::lround(dw * scale)));
    const int hh = std::max(1, static_cast<int>(std::lround(dh * scale)));
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hh);
    cairo_t* cr = cairo_create(surf);
    const RsvgRectangle vp{0, 0, static_cast<double>(w), static_cast<double>(hh)};
    const bool ok = rsvg_handle_render_document(h, cr, &vp, &err);
    cairo_destroy(cr);
    Image img;
    if (!ok) {
        log_text(std::string("SVG: cannot render document: ") + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
    } else {
        // Cairo needs a flush before its pixels are read directly.
        cairo_surface_flush(surf);
        img = Image(w, hh);
        const unsigned char* src = cairo_image_surface_get_data(surf);
        // Source rows may be padded, so they are stepped by stride, while the image's rows are
        // packed at w * 4 bytes.
        const int stride = cairo_image_surface_get_stride(surf);
        auto& px = img.data();
        for (int y = 0; y < hh; ++y)
            for (int x = 0; x < w; ++x) {
                // Cairo's ARGB32 is premultiplied, one native-endian 32-bit word per pixel.
                uint32_t v = 0;
                std::memcpy(&v, src + y * stride + x * 4, 4);
                const uint32_t a = v >> 24, r = (v >> 16) & 0xff, g = (v >> 8) & 0xff, b = v & 0xff;
                uint8_t* d = &px[static_cast<size_t>((y * w + x) * 4)];
                // Undoes the premultiplication, with a / 2 added to round to nearest: r = 64 at a
                // = 128 gives (16320 + 64) / 128 = 128. Zero alpha gives 0 without dividing.
                d[0] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (r * 255 + a / 2) / a) : 0);
                d[1] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (g * 255 + a / 2) / a) : 0);
                d[2] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, (b * 255 + a / 2) / a) : 0);
                d[3] = static_cast<uint8_t>(a);
            }
        if (mirror) flip_h(img);
    }
    // Success and render failure both end here; the pixels have been copied, so the surface can
    // go.
    cairo_surface_destroy(surf);
    g_object_unref(h);
    return img;
}

}  // namespace zk::engine::ui_images
