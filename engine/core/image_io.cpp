/*
 * Converts between RGBA buffers and image files through stb, whose code is compiled into this
 * translation unit by the two IMPLEMENTATION macros, so no other source in the program may define
 * them. Loading a path reads the whole file first and then decodes it from memory.
 */
#include "engine/core/image_io.h"

#include <cstring>

#include "engine/core/user_files.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace zk::engine {

bool write_png(const std::string& path, int w, int h, const uint8_t* rgba) {
    if (w <= 0 || h <= 0 || !rgba) return false;
    return stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4) != 0;
}

bool write_png(const std::string& path, const ImageRGBA& img) {
    // Keeps the encoder from reading past the end of px: a 2 x 3 image needs 24 bytes.
    if (img.px.size() < static_cast<size_t>(img.w) * img.h * 4) return false;
    return write_png(path, img.w, img.h, img.px.data());
}

ImageRGBA decode_image(const uint8_t* data, size_t size) {
    ImageRGBA img;
    // stb takes the length as an int, hence the upper bound.
    if (!data || size == 0 || size > 0x7fffffff) return img;
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!p) return img;
    img.w = w;
    img.h = h;
    img.px.assign(p, p + static_cast<size_t>(w) * h * 4);
    stbi_image_free(p);
    return img;
}

ImageRGBA load_image(const std::string& path) {
    std::string bytes;
    if (!read_file(path, bytes)) return {};
    return decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace zk::engine
