/*
 * Paints the characters' texture strips from arithmetic alone: a layer is a function from texture
 * coordinates to a colour, and strip evaluates one after another into square tiles side by side. A
 * layer's place in the vector is its index in the strip, so the enums and the order of SKIN_TONES
 * fix where draw in portrait.cpp finds it. Cloth patterns come from sines and tiling noise, while
 * the painted face, its relief and the balaclava turn coordinates into metres through head_point,
 * so eyes, nose and mouth meet at one place on the head.
 */
#include "tools/chars/paint.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/chars/body.h"
#include "tools/chars/rig.h"

namespace zk::chars_gen {

namespace {

constexpr int AS = 128;  // albedo and normal layer size
constexpr int SS = 256;  // skin layer size

float hash2(int x, int y, int s) {
    // Unsigned products wrap, so any cell and seed give a defined, repeatable value; the low 16
    // bits become 0 to 1 inclusive.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(s) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise that tiles with period p (in cells).
float noise(float x, float y, int p, int s) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    // Adding p after the first remainder brings negative cells into range: with p = 8, cell -1
    // reads cell 7 and cell 8 reads cell 0, which closes the seam.
    auto h = [&](int a, int b) { return hash2(((a % p) + p) % p, ((b % p) + p) % p, s); };
    const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    return (h(xi, yi) * (1 - ux) + h(xi + 1, yi) * ux) * (1 - uy) + (h(xi, yi + 1) * (1 - ux) + h(xi + 1, yi + 1) * ux) * uy;
}

// Sums four octaves, each with a period equal to its frequency, so a whole-number step in u or v
// repeats the pattern. Weights 0.5, 0.25, 0.125 and 0.0625 sum to 0.9375, and dividing by norm
// brings the result back to 0 to 1. Seeds s to s + 3 are used.
float fbm(float u, float v, int base, int s) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; o++) {
        const int p = base << o;
        sum += amp * noise(u * float(p), v * float(p), p, s + o);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance-based soft mask of an ellipse centred at c with radii r.
float blob(glm::vec2 p, glm::vec2 c, glm::vec2 r, float soft = 0.25f) {
    // d is 1 on the ellipse's rim. A soft of 0.25 keeps the mask full up to d = 0.75; the 0.9 used
    // for cheeks and relief leaves a dome that starts falling at 0.1.
    const float d = glm::length((p - c) / r);
    return 1.0f - smooth(1.0f - soft, 1.0f, d);
}

// Distance from p to the segment a-b.
float seg(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

using LayerFn = std::function<glm::vec4(float u, float v)>;

engine::Image strip(int size, const std::vector<LayerFn>& layers) {
    engine::Image img(size * int(layers.size()), size);
    for (size_t l = 0; l < layers.size(); l++)
        for (int y = 0; y < size; y++)
            for (int x = 0; x < size; x++) {
                // The clamp is needed because patterns may overshoot: the hair formula can reach
                // 1.2. An empty function in the vector would throw here, so each enum value needs
                // its painter.
                const glm::vec4 c = glm::clamp(layers[l]((float(x) + 0.5f) / size, (float(y) + 0.5f) / size), 0.0f, 1.0f);
                img.set_pixel(int(l) * size + x, y, c);
            }
    return img;
}

// Face features in metres on the head's front (x to the character's left, y up from the head's
// centre). Variant v changes spacing, brows, lips and eye colour.
struct Face {
    float eye_x = 0.031f, eye_y = 0.004f, brow = 0.0045f, lips = 1.0f;
    glm::vec3 iris{0.25f, 0.16f, 0.09f};
};

// v must not be negative, since its remainder indexes irises. The features cycle at different
// rates, so neighbours differ: v = 5 gives eyes at 0.032, brows of 0.0054, lips of 0.97 and the
// second iris colour.
Face face_of(int v) {
    Face f;
    f.eye_x = 0.029f + 0.0015f * float(v % 3);
    f.brow = 0.0038f + 0.0008f * float((v / 2) % 3);
    f.lips = 0.85f + 0.12f * float(v % 4);
    const glm::vec3 irises[] = {{0.25f, 0.16f, 0.09f}, {0.18f, 0.11f, 0.06f}, {0.3f, 0.24f, 0.12f}, {0.22f, 0.28f, 0.2f}};
    f.iris = irises[v % 4];
    return f;
}

// Colour of the skin layer at head coordinates uv: the tone, then the face painted over it.
glm::vec3 skin_at(const glm::vec3& tone, const Face& f, float u, float v, int seed) {
    glm::vec3 c = tone * (0.97f + 0.05f * fbm(u, v, 8, seed));
    const glm::vec3 p = head_point({u, v});
    // The ellipsoid's back half has the same x and y as its front, so without this exit a second
    // face would appear behind.
    if (p.z <= 0.0f) return c;
    const glm::vec2 q(std::abs(p.x), p.y);  // faces are symmetric
    const glm::vec2 qs(p.x, p.y);
    // Warm cheeks and lips, a cooler jaw.
    c = glm::mix(c, c * glm::vec3(1.04f, 0.92f, 0.9f), 0.5f * blob(q, {0.042f, -0.028f}, {0.022f, 0.02f}, 0.9f));
    // Later strokes cover earlier ones, so the socket's shade has to come before the eye white.
    c *= 1.0f - 0.12f * blob(q, {f.eye_x, f.eye_y + 0.002f}, {0.021f, 0.014f}, 0.8f);  // eye sockets
    // Nose: shaded flanks and nostrils.
    c *= 1.0f - 0.1f * blob(q, {0.011f, -0.02f}, {0.005f, 0.02f}, 0.9f);
    c *= 1.0f - 0.45f * blob(q, {0.0075f, -0.04f}, {0.0042f, 0.0026f}, 0.6f);
    // Mouth.
    const float mouth = blob(q, {0.0f, -0.062f}, {0.021f, 0.0058f * f.lips}, 0.5f);
    c = glm::mix(c, tone * glm::vec3(0.72f, 0.44f, 0.42f), 0.75f * mouth);
    // The parting of the lips: darkest at the mouth's height, gone 1.1 mm above or below it, and
    // fading out between 16 and 21 mm from the middle.
    c *= 1.0f - 0.6f * (1.0f - smooth(0.0f, 0.0011f, std::abs(q.y + 0.062f))) * (1.0f - smooth(0.016f, 0.021f, q.x));
    // Eyes: white, iris, pupil, the upper lid's line.
    const glm::vec2 eye(f.eye_x, f.eye_y);
    const float white = blob(q, eye, {0.0125f, 0.0058f}, 0.3f);
    c = glm::mix(c, glm::vec3(0.86f, 0.84f, 0.8f), white);
    // Each iris sits 1 mm nearer the nose than its eye's centre, and multiplying by white below
    // trims iris and pupil to the eye's opening.
    const glm::vec2 iris_c(qs.x > 0 ? f.eye_x - 0.001f : -f.eye_x + 0.001f, f.eye_y);
    const float iris = blob(qs, iris_c, {0.0056f, 0.0056f}, 0.3f) * white;
    c = glm::mix(c, f.iris, iris);
    c = glm::mix(c, glm::vec3(0.03f), blob(qs, iris_c, {0.0024f, 0.0024f}, 0.3f) * white);
    const float lid = 1.0f - smooth(0.0009f, 0.0022f, std::abs(glm::length((q - eye) / glm::vec2(0.0135f, 0.0068f)) - 1.0f) * 0.008f);
    c = glm::mix(c, glm::vec3(0.06f, 0.04f, 0.03f), 0.85f * lid * (q.y > f.eye_y - 0.001f ? 1.0f : 0.25f));
    // Brows: an arch above each eye.
    const float bd = seg(q, {0.014f, f.eye_y + 0.016f}, {0.03f, f.eye_y + 0.021f});
    // Starts where the first segment ends, so the smaller of the two distances draws one unbroken
    // arch.
    const float bd2 = seg(q, {0.03f, f.eye_y + 0.021f}, {0.047f, f.eye_y + 0.014f});
    const float brow = 1.0f - smooth(f.brow * 0.5f, f.brow, std::min(bd, bd2));
    c = glm::mix(c, tone * 0.25f, 0.9f * brow);
    return c;
}

// Height of the face's relief at head coordinates uv (for its normal map), in millimetres.
float face_height(const Face& f, float u, float v) {
    const glm::vec3 p = head_point({u, v});
    if (p.z <= 0.0f) return 0.0f;
    const glm::vec2 q(std::abs(p.x), p.y);
    float h = 0.0f;
    // The offsets follow those in skin_at, so moving a painted feature means moving its relief
    // too.
    h += 3.0f * blob(q, {0.0f, -0.02f}, {0.008f, 0.024f}, 0.9f);                 // nose ridge
    h += 1.5f * blob(q, {0.03f, f.eye_y + 0.018f}, {0.022f, 0.007f}, 0.9f);    // brow ridge
    h -= 2.0f * blob(q, {f.eye_x, f.eye_y}, {0.016f, 0.011f}, 0.9f);           // eye sockets
    h += 1.2f * blob(q, {0.0f, -0.062f}, {0.022f, 0.01f}, 0.9f);               // lips
    h += 1.0f * blob(q, {0.045f, -0.02f}, {0.02f, 0.02f}, 0.9f);               // cheekbones
    h += 1.2f * blob(q, {0.0f, -0.1f}, {0.02f, 0.012f}, 0.9f);                 // chin
    return h;
}

glm::vec4 normal_from(const std::function<float(float, float)>& h, float u, float v, float strength) {
    // Central differences reach one texel to each side; strength absorbs the missing division by
    // 2e, so a new AS changes how deep the relief looks. At the borders h is asked slightly
    // outside 0 to 1, at -1/256 for the first column.
    const float e = 1.0f / AS;
    const float dx = (h(u + e, v) - h(u - e, v)) * strength, dy = (h(u, v + e) - h(u, v - e)) * strength;
    const glm::vec3 n = glm::normalize(glm::vec3(-dx, -dy, 1.0f));
    return {n * 0.5f + 0.5f, 1.0f};
}

}  // namespace

engine::Image albedo_layers() {
    // Cloth layers are greys, so that the colour they are multiplied with decides the hue.
    std::vector<LayerFn> l(AL_LAYERS);
    l[AL_PLAIN] = [](float, float) { return glm::vec4(1.0f); };
    l[AL_FABRIC] = [](float u, float v) {
        const float weave = 0.5f + 0.5f * std::sin(u * 2 * PI * 64) * std::sin(v * 2 * PI * 64);
        return glm::vec4(glm::vec3(0.9f + 0.06f * weave + 0.08f * fbm(u, v, 4, 1) - 0.04f), 1.0f);
    };
    l[AL_DENIM] = [](float u, float v) {
        const float twill = 0.5f + 0.5f * std::sin((u + v) * 2 * PI * 48);
        return glm::vec4(glm::vec3(0.85f + 0.1f * twill + 0.1f * fbm(u, v, 8, 2) - 0.05f), 1.0f);
    };
    l[AL_KNIT] = [](float u, float v) {
        const float rib = 0.5f + 0.5f * std::sin(u * 2 * PI * 32);
        const float loop = 0.5f + 0.5f * std::sin(v * 2 * PI * 48 + rib * 2.0f);
        return glm::vec4(glm::vec3(0.82f + 0.1f * rib + 0.06f * loop), 1.0f);
    };
    l[AL_LEATHER] = [](float u, float v) {
        return glm::vec4(glm::vec3(0.85f + 0.2f * fbm(u, v, 8, 3) - 0.05f), 1.0f);
    };
    l[AL_HAIR] = [](float u, float v) {
        // Six times the frequency across and a quarter along draw the noise out into strands;
        // NL_HAIR uses the same call and seed, so its ridges follow the lighter streaks.
        const float strands = fbm(u * 6.0f, v * 0.25f, 8, 4);
        return glm::vec4(glm::vec3(0.7f + 0.5f * strands), 1.0f);
    };
    l[AL_SIGN] = [](float u, float v) {
        // Hand-lettered lines across a card.
        float ink = 0.0f;
        for (int line = 0; line < 3; line++) {
            const float y = 0.28f + 0.22f * float(line);
            const float len = line == 1 ? 0.8f : 0.6f;
            if (std::abs(v - y) < 0.055f && std::abs(u - 0.5f) < len * 0.5f) {
                const float glyph = std::sin(u * 2 * PI * 9.0f + float(line)) * std::sin(v * 2 * PI * 7.0f);
                ink = std::max(ink, glyph > -0.2f ? 1.0f : 0.0f);
            }
        }
        const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
        const float paper = 0.95f + 0.05f * fbm(u, v, 4, 5);
        glm::vec3 c(paper);
        c = glm::mix(c, glm::vec3(0.08f, 0.06f, 0.06f), ink * 0.9f);
        if (edge < 0.03f) c *= 0.8f;
        return glm::vec4(c, 1.0f);
    };
    l[AL_FLAG] = [](float u, float v) {
        const float band = v < 0.34f ? 1.0f : v < 0.66f ? 0.72f : 0.45f;
        return glm::vec4(glm::vec3(band * (0.92f + 0.08f * fbm(u, v, 4, 6))), 1.0f);
    };
    l[AL_BALACLAVA] = [](float u, float v) {
        // Knit all over, open where the eyes look out.
        const glm::vec3 p = head_point({u, v});
        // Alpha is 0 in an opening 28 mm high and 112 mm wide around y = 0.004, the eye_y that
        // face_of leaves alone; moving the eyes would need the slit moved as well.
        const bool slit = p.z > 0.0f && std::abs(p.y - 0.004f) < 0.014f && std::abs(p.x) < 0.056f;
        const float rib = 0.5f + 0.5f * std::sin(u * 2 * PI * 48);
        const float hem = slit ? 0.0f : 1.0f;
        const float near_slit = p.z > 0.0f && std::abs(p.x) < 0.06f && std::abs(p.y - 0.004f) < 0.019f ? 0.7f : 1.0f;
        return glm::vec4(glm::vec3((0.85f + 0.12f * rib) * near_slit), hem);
    };
    l[AL_ARMOUR] = [](float u, float v) {
        const float scuff = fbm(u, v, 8, 7);
        const float seam = std::min(std::abs(std::fmod(u * 4.0f, 1.0f) - 0.5f), std::abs(std::fmod(v * 3.0f, 1.0f) - 0.5f));
        return glm::vec4(glm::vec3(0.88f + 0.16f * scuff - (seam > 0.47f ? 0.25f : 0.0f)), 1.0f);
    };
    return strip(AS, l);
}

engine::Image skin_layers() {
    std::vector<LayerFn> l;
    for (size_t i = 0; i < SKIN_TONES.size(); i++) {
        const glm::vec3 tone = SKIN_TONES[i];
        // The skin index picks both tone and face, so reordering SKIN_TONES gives the tones
        // different faces.
        const Face f = face_of(int(i));
        l.push_back([tone, f, i](float u, float v) { return glm::vec4(skin_at(tone, f, u, v, int(i) + 20), 1.0f); });
    }
    return strip(SS, l);
}

engine::Image normal_layers() {
    std::vector<LayerFn> l(NL_LAYERS);
    l[NL_FLAT] = [](float, float) { return glm::vec4(0.5f, 0.5f, 1.0f, 1.0f); };
    l[NL_WEAVE] = [](float u, float v) {
        return normal_from([](float a, float b) { return std::sin(a * 2 * PI * 32) * std::sin(b * 2 * PI * 32) + 2.0f * fbm(a, b, 4, 9); },
                           u, v, 0.12f);
    };
    l[NL_KNIT] = [](float u, float v) {
        return normal_from([](float a, float b) { return std::abs(std::sin(a * 2 * PI * 16)) + 0.4f * std::sin(b * 2 * PI * 24); }, u,
                           v, 0.2f);
    };
    // One relief serves all skins, so variant 0's eyes are used although painted ones lie up to 3
    // mm further out.
    const Face f = face_of(0);
    l[NL_FACE] = [f](float u, float v) {
        return normal_from([&](float a, float b) { return face_height(f, a, b); }, u, v, 0.35f);
    };
    l[NL_PLATES] = [](float u, float v) {
        return normal_from([](float a, float b) {
            const float su = std::abs(std::fmod(a * 4.0f, 1.0f) - 0.5f), sv = std::abs(std::fmod(b * 3.0f, 1.0f) - 0.5f);
            return 4.0f * smooth(0.44f, 0.5f, std::max(su, sv)) * -1.0f + 0.6f * fbm(a, b, 8, 10);
        }, u, v, 0.12f);
    };
    l[NL_HAIR] = [](float u, float v) {
        return normal_from([](float a, float b) { return 3.0f * fbm(a * 6.0f, b * 0.25f, 8, 4); }, u, v, 0.2f);
    };
    return strip(AS, l);
}

}  // namespace zk::chars_gen
