#pragma once
// Writing a picture as a lossless WebP file, for the content generators.
#include <webp/encode.h>

#include <string>

#include "engine/core/user_files.h"
#include "engine/gfx/image.h"

namespace zk::art {

inline bool write_webp(const engine::Image& img, const std::string& path) {
    uint8_t* out = nullptr;
    const size_t n = WebPEncodeLosslessRGBA(img.data().data(), img.width(), img.height(), img.width() * 4, &out);
    const bool ok = n > 0 && engine::write_file_atomic(path, std::string(reinterpret_cast<char*>(out), n));
    WebPFree(out);
    return ok;
}

}  // namespace zk::art
