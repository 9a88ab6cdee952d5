// city_tex_gen: writes the city's stand-in texture arrays into a world content folder, one square
// layer per entry of layers.json stacked top to bottom: city_albedo.png (512 px layers, top
// tier), city_albedo_lo.png (256 px) and city_nrm.png (256 px tangent-space normals). Every layer
// tiles seamlessly. It also writes the rooms and shops seen through the windows (rooms.webp,
// shops.webp and their "_m" phone versions) into the interiors folder, and the room environment
// (room_env.res, a PNG picture) that the glass reflects. The albedo layers are detail around mid
// grey (0.5 is "the vertex colour as it is"), so one brick layer serves every brick tone the
// buildings are tinted with.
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

// The room environment: the street around a window as one panorama, a full turn across and
// straight down to straight up along the height, seen from 3 m above the middle of a 20 m wide
// street lined with four- to seven-storey houses. The top half is the street by day (alpha is the
// cover: 0 where the sky shows); the bottom half is the light of the same street at night (lit
// windows, shop fronts, lamp heads and their pools). Window bays and storeys have the size of
// the city's glass cells (3.6 m x 3.1 m). The turn starts inside a house, so the picture wraps
// without a seam.
namespace room_env_pic {

constexpr float PI = 3.14159265f;
constexpr float EYE = 3.0f, WALL = 10.0f, STOREY = 3.1f, BAY = 3.6f, KERB = 7.0f;
constexpr float TURN = 2.0f * PI * WALL;  // metres of house front around the viewer
constexpr int LAMPS = 5;

struct House {
    float x0, x1;  // along the street fronts, metres
    int bays, storeys;
    glm::vec3 tone;
    bool brick, tank;
    glm::vec3 awning;
};

std::vector<House> houses() {
    static const glm::vec3 tones[] = {{0.80f, 0.74f, 0.63f}, {0.63f, 0.42f, 0.33f}, {0.64f, 0.63f, 0.60f},
                                      {0.74f, 0.62f, 0.47f}, {0.61f, 0.65f, 0.69f}, {0.70f, 0.66f, 0.58f}};
    static const glm::vec3 awnings[] = {{0.70f, 0.22f, 0.18f}, {0.18f, 0.42f, 0.40f}, {0.80f, 0.58f, 0.20f},
                                        {0.25f, 0.32f, 0.52f}, {0.40f, 0.45f, 0.22f}};
    std::vector<House> hs;
    float x = 0;
    for (int i = 0; x < TURN - 2 * BAY; ++i) {
        House h;
        h.bays = 2 + static_cast<int>(hash(i, 1, 31) * 2.99f);
        h.storeys = 4 + static_cast<int>(hash(i, 2, 31) * 3.99f);
        const int t = (i * 4 + static_cast<int>(hash(i, 3, 31) * 2.99f)) % 6;  // neighbours differ
        h.tone = tones[t];
        h.brick = t == 1;
        h.tank = hash(i, 4, 31) < 0.45f;
        h.awning = awnings[static_cast<int>(hash(i, 5, 31) * 4.99f)];
        h.x0 = x;
        x += h.bays * BAY;
        h.x1 = x;
        hs.push_back(h);
    }
    // Stretch the row to close the turn exactly.
    const float k = TURN / x;
    for (House& h : hs) h.x0 *= k, h.x1 *= k;
    return hs;
}

// The colour by day (rgb, cover in a) and by night along the picture's u (0..1 around) and
// elevation e (radians).
void sample(const std::vector<House>& hs, float u, float e, glm::vec4& day, glm::vec3& night) {
    // The turn starts half way into the first house.
    const float x = std::fmod(u * TURN + 0.5f * (hs[0].x1 - hs[0].x0) + TURN, TURN);
    size_t i = 0;
    while (i + 1 < hs.size() && x >= hs[i].x1) ++i;
    const House& h = hs[i];
    const float uu = x / TURN;  // wrapped position for the noises
    const float grain = fbm(uu, e / PI + 0.5f, 32, 41, 3), fine = vnoise(uu, e / PI + 0.5f, 512, 43);
    night = glm::vec3(0.0f);
    // Lamp posts stand at the kerb, LAMPS of them around; their heads hang 5.2 m up.
    const float lamp_x = std::fmod(x + TURN, TURN / LAMPS) - TURN / LAMPS * 0.5f;  // metres from the nearest post
    if (e < -std::atan(EYE / WALL)) {
        // The street: pavement up to the kerb, asphalt beyond it, lamp pools at night.
        const float d = EYE / std::tan(-e);
        const float along = lamp_x * d / WALL;
        glm::vec3 c;
        if (d > KERB + 0.2f) {
            float id = 0;
            const float j = bond(uu, d / 4.0f, 8, static_cast<int>(TURN / 0.5f), id);
            c = glm::vec3(0.58f, 0.56f, 0.52f) * (j < 0.004f ? 0.8f : 0.95f + 0.1f * id);
        } else if (d > KERB) {
            c = glm::vec3(0.72f, 0.71f, 0.68f);
        } else {
            c = glm::vec3(0.26f, 0.27f, 0.29f) * (0.9f + 0.25f * grain) + (fine > 0.9f ? 0.04f : 0.0f);
        }
        c *= 0.9f + 0.1f * grain;
        const float pool = std::exp(-(along * along + (d - KERB) * (d - KERB)) / 6.0f);
        night += glm::vec3(1.0f, 0.75f, 0.45f) * 0.35f * pool;
        day = glm::vec4(c * (0.85f + 0.15f * std::min(1.0f, (d - 1.0f) / 6.0f)), 1.0f);
        return;
    }
    const float hgt = EYE + WALL * std::tan(e);
    const float roof = h.storeys * STOREY + 0.6f;
    const float bx = (x - h.x0) / ((h.x1 - h.x0) / h.bays);  // bays into the house
    const int bay = static_cast<int>(bx);
    const float bf = bx - bay;
    // The lamp post and its head, in front of the houses.
    const float post_w = 0.09f * WALL / KERB;
    const bool post = std::abs(lamp_x) < post_w && hgt < 5.3f;
    const bool head = std::abs(lamp_x - 0.35f) < 0.4f && std::abs(hgt - 5.25f) < 0.12f;
    const float glow = std::exp(-((lamp_x - 0.35f) * (lamp_x - 0.35f) + (hgt - 5.1f) * (hgt - 5.1f)) / 0.35f);
    night += glm::vec3(1.0f, 0.82f, 0.55f) * glow * 1.2f;
    if (post || head) {
        day = glm::vec4(0.16f, 0.17f, 0.18f, 1.0f);
        if (head) night += glm::vec3(1.0f, 0.9f, 0.7f);
        return;
    }
    if (hgt >= roof) {
        // Above the roof: the sky, a water tank or an aerial on some roofs.
        const float tx = x - h.x0 - 1.5f;
        if (h.tank && tx > 0.0f && tx < 1.6f && hgt < roof + 1.3f) {
            day = glm::vec4(glm::vec3(0.52f, 0.53f, 0.55f) * (0.8f + 0.3f * tx / 1.6f), 1.0f);
        } else if (!h.tank && std::abs(x - h.x1 + 2.0f) < 0.05f && hgt < roof + 3.0f) {
            day = glm::vec4(0.25f, 0.25f, 0.27f, 1.0f);
        } else {
            day = glm::vec4(0.0f);
        }
        return;
    }
    glm::vec3 wall = h.tone * (0.9f + 0.2f * grain);
    if (h.brick) {
        float id = 0;
        const float m = bond(uu, hgt / (STOREY * 4.0f), 160, static_cast<int>(TURN / 0.25f), id);
        wall *= m < 0.0009f ? 1.25f : 0.92f + 0.12f * id;
    }
    const float edge = std::min(x - h.x0, h.x1 - x);
    if (edge < 0.25f) wall *= 0.8f;               // the party wall's shadow line
    if (hgt > roof - 0.6f) wall = h.tone * 1.12f;  // the cornice
    if (hgt > roof - 0.75f && hgt <= roof - 0.6f) wall *= 0.7f;
    const int storey = static_cast<int>(hgt / STOREY);
    const float fh = hgt / STOREY - storey;
    glm::vec3 c = wall;
    if (storey == 0) {
        // The shop front: a dark base, the shop window, an awning in the house's colour.
        const float side = std::abs(bf - 0.5f);
        if (hgt < 0.35f) {
            c = wall * 0.55f;
        } else if (hgt > 2.55f && hgt < 3.0f && side < 0.47f) {
            const bool stripe = static_cast<int>(bx * 8.0f) % 2 == 0;
            c = h.awning * (stripe ? 1.0f : 0.8f) * (hgt > 2.9f ? 0.75f : 1.0f);
            night += h.awning * 0.25f;
        } else if (hgt < 2.5f && side < 0.44f) {
            const float lit = hash(static_cast<int>(i), bay, 53);
            c = glm::vec3(0.2f, 0.24f, 0.27f) + glm::vec3(0.1f) * (1.0f - (hgt - 0.35f) / 2.2f);
            if (std::abs(hgt - 1.2f) < 0.03f || std::abs(hgt - 1.9f) < 0.03f) c += glm::vec3(0.12f);  // shelves
            if (side > 0.42f) c = glm::vec3(0.78f);
            if (lit < 0.75f) night += glm::vec3(1.0f, 0.88f, 0.7f) * (0.9f + 0.2f * fine) * (side > 0.42f ? 0.3f : 1.0f);
        } else if (hgt >= 2.5f && hgt <= 2.55f) {
            c = wall * 1.1f;
        }
    } else {
        const float side = std::abs(bf - 0.5f);
        if (side < 0.3f && fh > 0.22f && fh < 0.82f) {
            const uint32_t seed = static_cast<uint32_t>(i) * 97u + static_cast<uint32_t>(storey) * 13u +
                                  static_cast<uint32_t>(bay);
            const float pick = hash(static_cast<int>(seed), 7, 59);
            if (side > 0.26f || fh < 0.26f || fh > 0.78f) {
                c = glm::vec3(0.86f, 0.85f, 0.82f);  // the frame
            } else {
                // Glass: the sky's sheen at the top, a curtain in some.
                const float t = (fh - 0.26f) / 0.52f;
                c = glm::mix(glm::vec3(0.2f, 0.25f, 0.3f), glm::vec3(0.45f, 0.52f, 0.58f), t * t);
                const bool curtain = pick > 0.55f && (side > 0.12f || pick > 0.85f);
                if (curtain) c = glm::mix(c, glm::vec3(0.78f, 0.66f, 0.5f), 0.55f);
                if (std::abs(bf - 0.5f) < 0.015f) c = glm::vec3(0.8f);  // the mullion
                if (pick < 0.45f) {
                    const glm::vec3 warm = hash(static_cast<int>(seed), 8, 59) < 0.12f
                                               ? glm::vec3(0.62f, 0.76f, 1.0f)  // a screen's blue
                                               : glm::mix(glm::vec3(1.0f, 0.66f, 0.34f), glm::vec3(1.0f, 0.86f, 0.62f),
                                                          hash(static_cast<int>(seed), 9, 59));
                    night += warm * (curtain ? 0.75f : 1.0f) * (0.75f + 0.25f * t);
                }
            }
        } else if (side < 0.33f && fh > 0.17f && fh <= 0.22f) {
            c = wall * 1.18f;  // the sill
        }
        if (fh < 0.03f) c *= 0.88f;  // the storey line
    }
    // Light falls off toward the street and under the cornice.
    c *= 0.82f + 0.18f * std::min(1.0f, hgt / 4.0f);
    day = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f);
}

}  // namespace room_env_pic

Image room_env(int w) {
    const int hh = w / 4;
    const std::vector<room_env_pic::House> hs = room_env_pic::houses();
    Image img(w, hh * 2);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, e = (0.5f - (y + 0.5f) / hh) * room_env_pic::PI;
            glm::vec4 day;
            glm::vec3 night;
            room_env_pic::sample(hs, u, e, day, night);
            img.set_pixel(x, y, day);
            img.set_pixel(x, hh + y, glm::vec4(glm::clamp(night, 0.0f, 1.0f), 1.0f));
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
                    normals(layers, 256).save_png(out + "/city_nrm.png") &&
                    room_env(1024).save_png(out + "/room_env.res");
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
