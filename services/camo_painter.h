#pragma once
// CamoPainter: draws the camouflage pattern images that the look service hands out.
//
// - Images are size x size, opaque (alpha 255), and tile seamlessly: every shape wraps around
//   the edges. Patterns are designed at 512 px; k = size / 512 shrinks their features.
// - "digital", "woodland", "splinter", "tiger", "hex" and "carbon" are drawn from four tones of
//   the base colour with a generator seeded by the id's length, so the same id, colour and size
//   always give the same image. "urban", "night" and "navy" are pictures of the game package
//   (prepared once by the caller) and ignore the base colour. Anything else is the plain colour.
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>

#include "engine/gfx/image.h"

namespace zk {

class CamoPainter {
  public:
    CamoPainter() = delete;

    static constexpr int DESIGN_SIZE = 512;
    static constexpr int PICTURE_SIZE = 256;

    // picture: the prepared picture of a picture pattern (prepare_picture), nullptr when the
    // package has none. A size below 1 draws a 1-pixel image.
    static engine::Image draw(std::string_view id, const glm::vec4& base, int size,
                              const engine::Image* picture = nullptr);
    // True for the ids drawn from package pictures.
    static bool is_picture(std::string_view id);
    // Where a picture pattern's image lies in the package.
    static std::string picture_path(std::string_view id);
    // An opaque PICTURE_SIZE square copy of a loaded picture.
    static engine::Image prepare_picture(const engine::Image& raw);
    // A bilinear resize of an RGBA8 image.
    static engine::Image resized(const engine::Image& src, int w, int h);
};

}  // namespace zk
