/*
 * Draws boxes, discs and rings given in ground metres into an RGBA image. Each shape is turned
 * into a pixel range, every pixel in it is tested, and hits go through set or blend, which ignore
 * positions outside the image, so shapes may hang over the edge.
 */
#include "world/map_canvas.h"

#include <algorithm>
#include <cmath>

namespace zk {

MapCanvas::MapCanvas(double ox, double oz, int w, int h, double pixels_per_metre)
    : x0(ox), z0(oz), ppm(pixels_per_metre) {
    // Negative sizes become 0 before the multiplication, as a cast to size_t would make them huge.
    // The image starts opaque white.
    img.w = std::max(0, w);
    img.h = std::max(0, h);
    img.px.assign(static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4, 255);
}

void MapCanvas::set(int px, int py, Rgb c) {
    if (px < 0 || py < 0 || px >= img.w || py >= img.h) return;
    uint8_t* p =
        &img.px[(static_cast<size_t>(py) * static_cast<size_t>(img.w) + static_cast<size_t>(px)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
}

void MapCanvas::blend(int px, int py, Rgb c, double k) {
    if (px < 0 || py < 0 || px >= img.w || py >= img.h) return;
    uint8_t* p =
        &img.px[(static_cast<size_t>(py) * static_cast<size_t>(img.w) + static_cast<size_t>(px)) * 4];
    p[0] = static_cast<uint8_t>(p[0] + (c.r - p[0]) * k);
    p[1] = static_cast<uint8_t>(p[1] + (c.g - p[1]) * k);
    p[2] = static_cast<uint8_t>(p[2] + (c.b - p[2]) * k);
}

void MapCanvas::fill_obox(double cx, double cz, double hx, double hz, double c, double s, double inset,
                          Rgb col) {
    hx -= inset;
    hz -= inset;
    if (hx <= 0 || hz <= 0) return;
    // Half the diagonal bounds the box at any yaw, so the pixel range needs no rotated corners.
    const double half = std::sqrt(hx * hx + hz * hz);
    const int px0 = std::max(0, static_cast<int>((cx - half - x0) * ppm));
    const int px1 = std::min(img.w - 1, static_cast<int>((cx + half - x0) * ppm));
    const int py0 = std::max(0, static_cast<int>((cz - half - z0) * ppm));
    const int py1 = std::min(img.h - 1, static_cast<int>((cz + half - z0) * ppm));
    for (int py = py0; py <= py1; ++py) {
        const double dz = px_z(py) - cz;
        for (int px = px0; px <= px1; ++px) {
            const double dx = px_x(px) - cx;
            // Turns the offset into the box's own frame. With c = 0 and s = 1, hx limits the
            // extent along z.
            if (std::abs(dx * c - dz * s) < hx && std::abs(dx * s + dz * c) < hz) set(px, py, col);
        }
    }
}

void MapCanvas::blend_disc(double x, double z, double r_m, Rgb col, double k) {
    // Unlike ring, this tests whole pixel coordinates, not centres. Each pixel is visited once, so
    // k is applied once.
    const double cx = (x - x0) * ppm, cy = (z - z0) * ppm, r = r_m * ppm;
    for (int yy = static_cast<int>(cy - r); yy <= static_cast<int>(cy + r); ++yy) {
        for (int xx = static_cast<int>(cx - r); xx <= static_cast<int>(cx + r); ++xx) {
            if ((xx - cx) * (xx - cx) + (yy - cy) * (yy - cy) > r * r) continue;
            blend(xx, yy, col, k);
        }
    }
}

// r_m is the inner radius and the width grows outward: 10 m plus 2 m at 2 pixels per metre fills
// distances 20 to 24.
void MapCanvas::ring(double x, double z, double r_m, double width_m, Rgb col) {
    const double cx = (x - x0) * ppm, cy = (z - z0) * ppm, r = (r_m + width_m) * ppm, ri = r_m * ppm;
    for (int yy = static_cast<int>(cy - r) - 1; yy <= static_cast<int>(cy + r) + 1; ++yy) {
        for (int xx = static_cast<int>(cx - r) - 1; xx <= static_cast<int>(cx + r) + 1; ++xx) {
            const double d2 = (xx + 0.5 - cx) * (xx + 0.5 - cx) + (yy + 0.5 - cy) * (yy + 0.5 - cy);
            if (d2 <= r * r && d2 >= ri * ri) set(xx, yy, col);
        }
    }
}

}  // namespace zk
