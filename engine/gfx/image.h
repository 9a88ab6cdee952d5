#pragma once
// Images in CPU memory: RGBA8 or R8 pixels, top row first; PNG and WebP decoding, PNG writing.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zk::engine {

enum class ImageFormat { RGBA8, R8 };

class Image {
public:
    Image() = default;
    Image(int w, int h, ImageFormat f = ImageFormat::RGBA8);
    // Takes raw pixel bytes (w * h * channels); a short buffer gives an empty image.
    static Image from_bytes(int w, int h, ImageFormat f, std::vector<uint8_t> bytes);
    // Decodes PNG (and the other formats stb_image reads) or WebP from memory or a file;
    // an empty image on failure.
    static Image decode(const uint8_t* data, size_t size);
    static Image load(const std::string& path);

    bool empty() const { return _w <= 0 || _h <= 0; }
    int width() const { return _w; }
    int height() const { return _h; }
    ImageFormat format() const { return _format; }
    int channels() const { return _format == ImageFormat::R8 ? 1 : 4; }
    std::vector<uint8_t>& data() { return _px; }
    const std::vector<uint8_t>& data() const { return _px; }

    // Pixels as colours 0..1 (R8 reads as grey with alpha 1); outside reads give transparent black.
    glm::vec4 get_pixel(int x, int y) const;
    void set_pixel(int x, int y, const glm::vec4& c);
    void fill(const glm::vec4& c);
    // The rectangle (x, y, w, h) as a new image, clipped to this one.
    Image region(int x, int y, int w, int h) const;
    Image converted(ImageFormat f) const;

    bool save_png(const std::string& path) const;

private:
    int _w = 0, _h = 0;
    ImageFormat _format = ImageFormat::RGBA8;
    std::vector<uint8_t> _px;
};

}  // namespace zk::engine
