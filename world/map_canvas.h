#pragma once
// A top-down RGBA image over a ground rectangle: pixel (px, py) covers the ground from
// (x0 + px / ppm, z0 + py / ppm), so rows run along +z. The minimap image and the layout dumps
// draw with it.
#include <cstdint>

#include "engine/core/ground.h"
#include "engine/core/image_io.h"

namespace zk {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// The minimap's legend colours.
namespace map_legend {
inline constexpr Rgb GROUND{0x5d, 0x56, 0x4d};
inline constexpr Rgb ROAD{0x3d, 0x3f, 0x42};
inline constexpr Rgb SIDEWALK{0x8a, 0x85, 0x7c};
inline constexpr Rgb BUILDING{0xc9, 0xbf, 0xae};
inline constexpr Rgb BUILDING_EDGE{0x2a, 0x28, 0x26};
inline constexpr Rgb WATER{0x1f, 0x34, 0x42};
inline constexpr Rgb TREE{0x4f, 0x6b, 0x3c};
}  // namespace map_legend

class MapCanvas {
  public:
    MapCanvas(double x0, double z0, int w, int h, double ppm);

    engine::ImageRGBA img;
    double x0 = 0, z0 = 0, ppm = 1;

    // Ground point of a pixel's centre.
    double px_x(int px) const { return x0 + (px + 0.5) / ppm; }
    double px_z(int py) const { return z0 + (py + 0.5) / ppm; }
    void set(int px, int py, Rgb c);
    // Moves a pixel toward c by k (0..1).
    void blend(int px, int py, Rgb c, double k);

    // Pixels whose centres lie strictly inside an oriented box (centre, half extents, cosine and
    // sine of its yaw) shrunk by inset metres; nothing when the box is too thin for the inset.
    void fill_obox(double cx, double cz, double hx, double hz, double c, double s, double inset, Rgb col);
    // Integer pixels within r pixels of the disc centre, blended toward col by k.
    void blend_disc(double x, double z, double r_m, Rgb col, double k);
    // A ring of the given width (metres) around (x, z).
    void ring(double x, double z, double r_m, double width_m, Rgb col);
};

}  // namespace zk
