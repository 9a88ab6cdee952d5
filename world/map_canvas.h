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
