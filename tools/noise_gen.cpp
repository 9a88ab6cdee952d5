// Writes the district noise image, noise.png: 256 x 256 pixels that tile seamlessly and cover
// 64 m of ground (a quarter metre per pixel). Each colour channel is its own smooth noise:
// red marks road puddles, green sidewalk puddles, blue damp spots (the district's wetness reads
// them above fixed thresholds); alpha is a finer grain the water and the city shaders use for
// ripples and grit.
//
//   noise_gen --out=<assets/gen/world>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/user_files.h"
#include "engine/gfx/image.h"

namespace {

constexpr int N = 256;

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Value noise with `cells` cells across the image, wrapping at its edges.
double value_noise(double u, double v, int cells, uint32_t seed) {
    const double x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) {
        const auto wi = static_cast<uint32_t>((i % cells + cells) % cells);
        const auto wj = static_cast<uint32_t>((j % cells + cells) % cells);
        return (hash(wi, wj, seed) & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
    };
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Three octaves from `cells` upward, normalised to mean 0.5 and spread `sd`.
std::vector<double> channel(int cells, uint32_t seed, double sd) {
    std::vector<double> out(static_cast<size_t>(N) * N);
    double sum = 0, sq = 0;
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++) {
            const double u = (x + 0.5) / N, v = (y + 0.5) / N;
            const double n = value_noise(u, v, cells, seed) * 0.6 + value_noise(u, v, cells * 2, seed + 1) * 0.28 +
                             value_noise(u, v, cells * 4, seed + 2) * 0.12;
            out[static_cast<size_t>(y) * N + x] = n;
            sum += n;
            sq += n * n;
        }
    const double mean = sum / out.size(), dev = std::sqrt(std::max(1e-9, sq / out.size() - mean * mean));
    for (double& n : out) n = 0.5 + (n - mean) / dev * sd;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = zk::engine::Args(argc, argv).value("out").value_or("");
    if (out.empty()) {
        std::fprintf(stderr, "usage: noise_gen --out=<world content folder>\n");
        return 2;
    }
    if (!zk::engine::make_dirs(out)) {
        std::fprintf(stderr, "noise_gen: cannot make %s\n", out.c_str());
        return 1;
    }
    // Puddles a few metres across (8 m cells), damp spots smaller and rarer.
    const std::vector<double> red = channel(8, 11, 0.09), green = channel(10, 23, 0.09),
                              blue = channel(14, 37, 0.09), grain = channel(64, 51, 0.2);
    zk::engine::Image img(N, N);
    auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    for (size_t i = 0; i < red.size(); i++) {
        uint8_t* px = &img.data()[i * 4];
        px[0] = byte(red[i]);
        px[1] = byte(green[i]);
        px[2] = byte(blue[i]);
        px[3] = byte(grain[i]);
    }
    if (!img.save_png(out + "/noise.png")) {
        std::fprintf(stderr, "noise_gen: cannot write %s/noise.png\n", out.c_str());
        return 1;
    }
    return 0;
}
