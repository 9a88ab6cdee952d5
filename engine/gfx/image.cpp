/*
 * Keeps pixels in one byte vector, row after row, and turns files or memory into such images.
 * Loading reads the whole file, decoding picks a decoder by the leading bytes, and from_bytes
 * checks the pixel count before taking the buffer. Filling and format conversion go through the
 * bounds-checked pixel accessors, while cropping copies whole rows. Failed reads and decodes come
 * back as an empty image.
 */
#include "engine/gfx/image.h"

#include <webp/decode.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/image_io.h"

namespace zk::engine {

namespace {

// Clamps before scaling so the cast cannot wrap, and rounds to nearest: 0.5 becomes 127.5, stored
// as 128.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Bytes 4 to 7 hold the RIFF chunk size, which varies, so only the tags on either side are
// compared.
bool is_webp(const uint8_t* d, size_t n) {
    return n >= 12 && std::equal(d, d + 4, "RIFF") && std::equal(d + 8, d + 12, "WEBP");
}

}  // namespace

Image::Image(int w, int h, ImageFormat f) : _w(std::max(0, w)), _h(std::max(0, h)), _format(f) {
    _px.assign(static_cast<size_t>(_w) * _h * channels(), 0);
}

Image Image::from_bytes(int w, int h, ImageFormat f, std::vector<uint8_t> bytes) {
    Image img;
    // The product is taken in size_t to avoid int overflow. A 2 x 2 RGBA8 image needs 16 bytes: 20
    // are trimmed to 16, 15 give an empty image.
    const size_t need = static_cast<size_t>(std::max(0, w)) * std::max(0, h) * (f == ImageFormat::R8 ? 1 : 4);
    if (w <= 0 || h <= 0 || bytes.size() < need) return img;
    bytes.resize(need);
    img._w = w;
    img._h = h;
    img._format = f;
    img._px = std::move(bytes);
    return img;
}

Image Image::decode(const uint8_t* data, size_t size) {
    Image img;
    if (!data || size == 0) return img;
    if (is_webp(data, size)) {
        int w = 0, h = 0;
        uint8_t* px = WebPDecodeRGBA(data, size, &w, &h);
        if (!px) return img;
        img = from_bytes(w, h, ImageFormat::RGBA8, std::vector<uint8_t>(px, px + static_cast<size_t>(w) * h * 4));
        // The decoder allocated this block, so libwebp must free it; from_bytes has its own copy
        // by now.
        WebPFree(px);
        return img;
    }
    ImageRGBA d = decode_image(data, size);
    if (d.empty()) return img;
    return from_bytes(d.w, d.h, ImageFormat::RGBA8, std::move(d.px));
}

Image Image::load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return decode(bytes.data(), bytes.size());
}

glm::vec4 Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return glm::vec4(0.0f);
    const size_t i = (static_cast<size_t>(y) * _w + x) * channels();
    if (_format == ImageFormat::R8) {
        const float g = _px[i] / 255.0f;
        return {g, g, g, 1.0f};
    }
    return {_px[i] / 255.0f, _px[i + 1] / 255.0f, _px[i + 2] / 255.0f, _px[i + 3] / 255.0f};
}

void Image::set_pixel(int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    // Offset of the first channel: in an RGBA8 image 10 wide, pixel (3, 2) starts at (2 * 10 + 3)
    // * 4 = 92.
    const size_t i = (static_cast<size_t>(y) * _w + x) * channels();
    if (_format == ImageFormat::R8) {
        _px[i] = to_byte(c.r);
        return;
    }
    _px[i] = to_byte(c.r);
    _px[i + 1] = to_byte(c.g);
    _px[i + 2] = to_byte(c.b);
    _px[i + 3] = to_byte(c.a);
}

void Image::fill(const glm::vec4& c) {
    for (int y = 0; y < _h; y++)
        for (int x = 0; x < _w; x++) set_pixel(x, y, c);
}

Image Image::region(int x, int y, int w, int h) const {
    // Both edges are clamped separately, so a rectangle hanging over the left side loses width: x
    // = -2, w = 5 gives columns 0 to 2.
    const int x0 = std::clamp(x, 0, _w), y0 = std::clamp(y, 0, _h);
    const int x1 = std::clamp(x + w, 0, _w), y1 = std::clamp(y + h, 0, _h);
    Image r(x1 - x0, y1 - y0, _format);
    const size_t ch = channels();
    for (int row = y0; row < y1; row++) {
        const auto* src = _px.data() + (static_cast<size_t>(row) * _w + x0) * ch;
        std::copy(src, src + (x1 - x0) * ch, r._px.data() + static_cast<size_t>(row - y0) * r._w * ch);
    }
    return r;
}

// Going to R8 keeps the red channel alone, with no luminance mix; going to RGBA8 repeats the grey
// and sets alpha to 255.
Image Image::converted(ImageFormat f) const {
    if (f == _format) return *this;
    Image r(_w, _h, f);
    for (int y = 0; y < _h; y++)
        for (int x = 0; x < _w; x++) r.set_pixel(x, y, get_pixel(x, y));
    return r;
}

bool Image::save_png(const std::string& path) const {
    if (empty()) return false;
    if (_format == ImageFormat::RGBA8) return write_png(path, _w, _h, _px.data());
    Image c = converted(ImageFormat::RGBA8);
    return write_png(path, c._w, c._h, c._px.data());
}

}  // namespace zk::engine
