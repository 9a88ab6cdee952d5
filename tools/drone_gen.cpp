// drone_gen: writes stand-in textures of the drone model into DIR/gen/drone/: the plastic and
// metal normal maps, the brushed metal colour, the carbon weave and the effects atlas (light
// strip in the upper half, rotor blur disc in the lower left). Real textures replace them file
// for file.
//
//   drone_gen --out=DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/args.h"
#include "engine/gfx/image.h"
#include "tools/art/webp_out.h"

namespace {

using zk::engine::Image;

using zk::art::write_webp;

float noise(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 255u) / 255.0f;
}

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const std::filesystem::path dir = std::filesystem::path(args.value("out").value_or(".")) / "gen/drone";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    constexpr int S = 128;
    Image plastic(S, S), metal_nrm(S, S), metal(S, S), carbon(S, S), atlas(256, 256);
    for (int y = 0; y < S; y++) {
        for (int x = 0; x < S; x++) {
            const float n = noise(x, y) - 0.5f;
            plastic.set_pixel(x, y, {0.5f + 0.03f * n, 0.5f + 0.03f * n, 1.0f, 1.0f});
            const float streak = noise(0, y) - 0.5f;
            metal_nrm.set_pixel(x, y, {0.5f, 0.5f + 0.06f * streak, 1.0f, 1.0f});
            const float g = 0.62f + 0.12f * streak + 0.03f * n;
            metal.set_pixel(x, y, {g, g, g * 1.02f, 1.0f});
            const bool warp = ((x / 8) + (y / 8)) % 2 == 0;
            const float w = warp ? 0.55f + 0.3f * std::abs(std::sin(x * 0.39f)) : 0.55f + 0.3f * std::abs(std::sin(y * 0.39f));
            carbon.set_pixel(x, y, {w, w, w, 1.0f});
        }
    }
    for (int y = 0; y < 256; y++) {
        for (int x = 0; x < 256; x++) {
            glm::vec4 c(0.0f);
            if (y < 128) {
                // Light strip: a bright bar fading to its ends.
                const float u = x / 255.0f, v = y / 127.0f;
                const float a = std::exp(-std::pow((v - 0.5f) * 5.0f, 2.0f)) * std::min(1.0f, std::min(u, 1 - u) * 8.0f);
                c = {0.75f, 0.95f, 1.0f, a};
            } else if (x < 128) {
                const float dx = (x - 64) / 62.0f, dy = (y - 192) / 62.0f, r = std::sqrt(dx * dx + dy * dy);
                const float a = r < 1.0f ? 0.35f * std::pow(r, 1.5f) * (1.0f - std::pow(r, 8.0f)) : 0.0f;
                c = {0.2f, 0.22f, 0.24f, a};
            }
            atlas.set_pixel(x, y, c);
        }
    }
    bool ok = write_webp(plastic, (dir / "plastic_nrm.webp").string());
    ok &= write_webp(metal, (dir / "metal_col.webp").string());
    ok &= write_webp(metal_nrm, (dir / "metal_nrm.webp").string());
    ok &= carbon.save_png((dir / "carbon_w.png").string());
    ok &= atlas.save_png((dir / "drone_atlas.png").string());
    if (!ok) std::fprintf(stderr, "drone_gen: cannot write the drone textures under %s\n", dir.string().c_str());
    return ok ? 0 : 1;
}
