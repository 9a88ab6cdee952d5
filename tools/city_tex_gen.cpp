// city_tex_gen: writes the city's stand-in texture arrays into a world content folder, one square
// layer per entry of layers.json stacked top to bottom: city_albedo.png (512 px layers, top
// tier), city_albedo_lo.png (256 px) and city_nrm.png (256 px tangent-space normals). Every layer
// tiles seamlessly. It also writes the rooms and shops seen through the windows (rooms.webp,
// shops.webp and their "_m" phone versions) into the interiors folder. The albedo layers are detail around mid grey (0.5 is "the vertex colour as
// it is"), so one brick layer serves every brick tone the buildings are tinted with.
//
//   city_tex_gen --out=<assets/gen/world> --interiors=<assets/textures/interiors>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/args.h"
#include "engine/core/json.h"
#include "engine/core/user_files.h"
#include "tools/art/webp_out.h"
#include "engine/gfx/image.h"

namespace {

using zk::engine::Image;

float hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise on a lattice of `cells` per tile, wrapped so the tile repeats.
float vnoise(float u, float v, int cells, int seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto at = [&](int i, int j) { return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fbm(float u, float v, int cells, int seed, int octaves = 4) {
    float s = 0, a = 0.5f, n = 0;
    for (int o = 0; o < octaves; ++o) {
        s += a * vnoise(u, v, cells << o, seed + o * 17);
        n += a;
        a *= 0.5f;
    }
    return s / n;
}

struct Sample {
    float r, g, b;  // detail colour around 0.5
    float h;        // height 0..1 for the normal map
};

// Distance to the nearest mortar line of a running bond of bricks (rows x cols per tile).
float bond(float u, float v, int rows, int cols, float& id) {
    const float y = v * rows, row = std::floor(y);
    const float x = u * cols + (static_cast<int>(row) % 2 ? 0.5f : 0.0f), col = std::floor(x);
    id = hash(static_cast<int>(col) % cols, static_cast<int>(row), 5);
    return std::min(std::min(y - row, row + 1 - y) / rows, std::min(x - col, col + 1 - x) / cols);
}

Sample layer_sample(const std::string& name, float u, float v) {
    const float n = fbm(u, v, 8, 1), fine = vnoise(u, v, 128, 2);
    auto grey = [](float k, float h) { return Sample{k, k, k, h}; };
    if (name.find("brick") != std::string::npos) {
        float id = 0;
        const float d = bond(u, v, 16, 6, id);
        const bool mortar = d < 0.004f;
        const float k = mortar ? 0.72f : 0.42f + 0.12f * id + 0.08f * (fine - 0.5f);
        return {k * (mortar ? 1.0f : 1.06f), k, k * (mortar ? 1.0f : 0.94f), mortar ? 0.2f : 0.8f + 0.1f * n};
    }
    if (name.find("pavers") != std::string::npos || name.find("cobble") != std::string::npos) {
        const bool cobble = name.find("cobble") != std::string::npos;
        float id = 0;
        const float d = cobble ? bond(u, v, 12, 12, id) : bond(u, v, 8, 8, id);
        const float joint = cobble ? 0.012f : 0.005f;
        const float e = std::min(1.0f, d / joint);
        const float k = 0.34f + (0.12f + 0.1f * id + 0.08f * (n - 0.5f)) * e + 0.05f * (fine - 0.5f);
        return grey(k, cobble ? std::sqrt(e) : (d < joint ? 0.1f : 0.8f));
    }
    if (name.find("asphalt") != std::string::npos) {
        const float spk = hash(static_cast<int>(u * 512), static_cast<int>(v * 512), 9);
        const float k = 0.46f + 0.1f * (n - 0.5f) + (spk > 0.93f ? 0.12f : 0.0f) - (spk < 0.05f ? 0.1f : 0.0f);
        return grey(k, 0.5f + 0.3f * (fine - 0.5f));
    }
    if (name.find("roof") != std::string::npos) {
        const float k = 0.45f + 0.14f * (vnoise(u, v, 256, 4) - 0.5f) + 0.06f * (n - 0.5f);
        return grey(k, vnoise(u, v, 256, 4));
    }
    if (name.find("rust") != std::string::npos) {
        const float r = fbm(u, v, 4, 6);
        const float k = 0.4f + 0.2f * r;
        return {k * 1.25f, k * 0.85f, k * 0.6f, r};
    }
    if (name.find("concrete") != std::string::npos) {
        const float pores = hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 3) > 0.97f ? -0.1f : 0.0f;
        // Form-work seams every third of the tile.
        const float seam = std::fmod(v * 3.0f, 1.0f) < 0.008f ? -0.08f : 0.0f;
        return grey(0.5f + 0.16f * (n - 0.5f) + 0.05f * (fine - 0.5f) + pores + seam, 0.5f + 0.4f * (n - 0.5f) + pores);
    }
    if (name.find("plaster") != std::string::npos)
        return grey(0.5f + 0.1f * (n - 0.5f) + 0.08f * (fine - 0.5f), 0.5f + 0.5f * (fine - 0.5f));
    if (name.find("foliage") != std::string::npos) {
        const float l = vnoise(u, v, 32, 8);
        return {0.45f + 0.2f * l, 0.5f + 0.2f * l, 0.42f + 0.1f * l, l};
    }
    // Glass, paints: nearly flat, a faint grain only.
    return grey(0.5f + 0.03f * (fine - 0.5f), 0.5f);
}

Image albedo(const std::vector<std::string>& layers, int px) {
    Image img(px, px * static_cast<int>(layers.size()));
    for (size_t l = 0; l < layers.size(); ++l)
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                const Sample s = layer_sample(layers[l], (x + 0.5f) / px, (y + 0.5f) / px);
                img.set_pixel(x, static_cast<int>(l) * px + y,
                              {std::clamp(s.r, 0.0f, 1.0f), std::clamp(s.g, 0.0f, 1.0f), std::clamp(s.b, 0.0f, 1.0f), 1});
            }
    return img;
}

Image normals(const std::vector<std::string>& layers, int px) {
    Image img(px, px * static_cast<int>(layers.size()));
    std::vector<float> h(static_cast<size_t>(px) * px);
    for (size_t l = 0; l < layers.size(); ++l) {
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) h[y * px + x] = layer_sample(layers[l], (x + 0.5f) / px, (y + 0.5f) / px).h;
        auto at = [&](int x, int y) { return h[((y + px) % px) * px + (x + px) % px]; };
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                const float dx = (at(x + 1, y) - at(x - 1, y)) * 2.0f, dy = (at(x, y + 1) - at(x, y - 1)) * 2.0f;
                const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
                img.set_pixel(x, static_cast<int>(l) * px + y,
                              {0.5f - 0.5f * dx / len, 0.5f - 0.5f * dy / len, 0.5f + 0.5f / len, 1});
            }
    }
    return img;
}

// Interior pictures for the glass: an atlas of 4 x 2 rooms, each drawn in one-point perspective
// (the back wall is the middle half of the cell, floor, ceiling and side walls around it), so
// the city shader can look into them through every window at the depth of a room.
Image interiors(int px, bool shops) {
    Image img(px * 4, px * 2);
    for (int r = 0; r < 8; ++r) {
        const int ox = (r % 4) * px, oy = (r / 4) * px;
        const float hue = hash(r, shops ? 7 : 3, 11);
        const glm::vec3 wall = shops ? glm::vec3(0.85f, 0.8f, 0.7f) : glm::mix(glm::vec3(0.75f, 0.62f, 0.48f),
                                                                               glm::vec3(0.55f, 0.62f, 0.68f), hue);
        const glm::vec3 floor = shops ? glm::vec3(0.55f, 0.55f, 0.52f) : glm::vec3(0.42f, 0.3f, 0.2f);
        for (int y = 0; y < px; ++y)
            for (int x = 0; x < px; ++x) {
                const float u = (x + 0.5f) / px - 0.5f, v = (y + 0.5f) / px - 0.5f;  // v grows downward
                const float m = std::max(std::abs(u), std::abs(v));
                glm::vec3 c;
                const float depth = std::clamp((0.5f - m) / 0.25f, 0.0f, 1.0f);  // 0 at the window, 1 at the back
                if (m < 0.25f) {
                    c = wall * 0.9f;
                    // A picture or a shelf on the back wall, a lamp glow above.
                    if (!shops && std::abs(u - 0.05f) < 0.08f && v > -0.12f && v < -0.02f) c = glm::vec3(0.3f, 0.4f, 0.5f);
                    if (shops && std::fmod(v + 1.0f, 0.08f) < 0.012f) c *= 0.5f;
                } else if (std::abs(v) >= std::abs(u)) {
                    c = v > 0 ? floor : glm::vec3(0.92f, 0.9f, 0.85f);
                } else {
                    c = wall;
                }
                c *= 0.55f + 0.45f * depth;                       // darker toward the window
                c *= 1.0f + 0.5f * std::exp(-(u * u + (v + 0.35f) * (v + 0.35f)) * 12.0f);  // the ceiling lamp
                if (shops && m > 0.25f && std::abs(v) < std::abs(u) && std::fmod(v + 1.0f, 0.1f) < 0.02f)
                    c = glm::vec3(0.7f, 0.3f + 0.4f * hue, 0.2f);  // goods on the side shelves
                img.set_pixel(ox + x, oy + y, glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f));
            }
    }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    const zk::engine::Args args(argc, argv);
    const std::string out = args.value("out").value_or(".");
    std::vector<std::string> layers;
    if (std::string text; zk::engine::read_file(out + "/layers.json", text)) {
        const zk::engine::Json j = zk::engine::Json::parse(text, nullptr, false);
        if (j.is_object() && j.contains("layers") && j["layers"].is_array())
            for (const auto& n : j["layers"])
                if (n.is_string()) layers.push_back(n.get<std::string>());
    }
    if (layers.empty()) {
        std::fprintf(stderr, "city_tex_gen: no layers in %s/layers.json\n", out.c_str());
        return 1;
    }
    bool ok = albedo(layers, 512).save_png(out + "/city_albedo.png") &&
                    albedo(layers, 256).save_png(out + "/city_albedo_lo.png") &&
                    normals(layers, 256).save_png(out + "/city_nrm.png");
    const std::string rooms = args.value("interiors").value_or(out + "/interiors");
    zk::engine::make_dirs(rooms);
    bool rooms_ok = true;
    for (const auto& [suffix, px] : {std::pair<const char*, int>{"", 256}, {"_m", 128}})
        rooms_ok = rooms_ok && zk::art::write_webp(interiors(px, false), rooms + "/rooms" + suffix + ".webp") &&
                   zk::art::write_webp(interiors(px, true), rooms + "/shops" + suffix + ".webp");
    if (!rooms_ok) std::fprintf(stderr, "city_tex_gen: cannot write the interiors into %s\n", rooms.c_str());
    ok = ok && rooms_ok;
    if (!ok) std::fprintf(stderr, "city_tex_gen: cannot write the city textures into %s\n", out.c_str());
    return ok ? 0 : 1;
}
