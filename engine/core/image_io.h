#pragma once
// Image files in and out of RGBA8 buffers (PNG and the formats stb_image reads).
#include <cstdint>
#include <string>
#include <vector>

namespace zk::engine {

struct ImageRGBA {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // w * h * 4 bytes, rows top to bottom
    bool empty() const { return w <= 0 || h <= 0; }
};

// Writes an RGBA buffer (rows top to bottom) as PNG; false on failure.
bool write_png(const std::string& path, int w, int h, const uint8_t* rgba);
bool write_png(const std::string& path, const ImageRGBA& img);
// Decodes an image file in memory to RGBA8; empty image on failure.
ImageRGBA decode_image(const uint8_t* data, size_t size);
ImageRGBA load_image(const std::string& path);

}  // namespace zk::engine
