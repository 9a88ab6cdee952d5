/*
 * Turns a light preset name into plain values for sky, sun, ambient light, tone mapping, fog, post
 * effects and lamps, and derives the wind from a clock and the view-dependent ranges from a
 * camera. Nothing is kept between calls: each result follows from the arguments, fixed constants
 * and the preset record in WorldData. DistrictNode stores the results and hands them to materials
 * and environment, so a change here reaches the picture only when the node asks again.
 */
#include "world/draw/district_light.h"

#include <algorithm>
#include <cmath>

#include "world/world_data.h"

namespace zk {

namespace {

constexpr float PI_F = 3.14159265358979f;

glm::vec3 mix3(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// Negative channels are cut to 0 first, because a fractional power of a negative number is
// undefined. Values above 1 pass through.
glm::vec3 to_lin(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}
glm::vec3 to_srgb(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(1.0f / 2.2f));
}

// Exposure calibrations of the web and desktop renderers, by preset.
float web_cal(const std::string& p) {
    return p == "rain" ? 2.0f : p == "sunset" ? 0.75f : 1.0f;
}
float rd_cal(const std::string& p) {
    return p == "rain" ? 0.4f : 0.6f;
}

}  // namespace

// Reads one hex digit per step, shifting the earlier ones up by four bits, and gives up with black
// at the first bad digit. "#ff8000" becomes (1, 0.502, 0).
glm::vec3 hex_rgb(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') return glm::vec3(0.0f);
    unsigned v = 0;
    for (size_t i = 1; i < 7; i++) {
        const char c = hex[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return glm::vec3(0.0f);
        v = v * 16 + static_cast<unsigned>(d);
    }
    return glm::vec3(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f);
}

LightSetup DistrictLight::setup(const std::string& preset, bool compat, bool post) {
    const LightPreset& L = WorldData::light(preset);
    LightSetup o;
    // The name comes from the preset record, not from the argument, and every comparison below
    // uses it through p, so it must be set first.
    o.preset = std::string(L.name);
    const std::string& p = o.preset;
    o.night = p == "night" || p == "rain";
    o.int_night = static_cast<float>(WorldData::int_night(p));
    o.dir = glm::normalize(glm::vec3(L.dir[0], L.dir[1], L.dir[2]));

    // Sky.
    o.bg_top = hex_rgb(L.bg_top);
    o.bg_bottom = hex_rgb(L.bg_bottom);
    o.hemi_sky = hex_rgb(L.hemi_sky);
    o.hemi_ground = hex_rgb(L.hemi_ground);
    o.hemi_i = static_cast<float>(L.hemi_i);
    o.sun_glow = o.night ? 0.0f : 1.0f;
    o.horizon_warm = o.night ? mix3(o.bg_bottom, hex_rgb("#ffcf9a"), 0.15f) : hex_rgb("#e8d6bd");
    o.facade = mix3(hex_rgb("#958b7e"), o.bg_bottom, 0.35f) * (o.night ? 0.35f : 1.0f);
    // Reciprocal of the preset exposure, which is also a factor of o.exposure below, so the
    // product of the two does not depend on L.exp.
    o.bg_scale = 1.0f / static_cast<float>(L.exp);
    o.env_i = static_cast<float>(L.env_i());

    // Sun: lights everything but the street layer; none at all in the rain.
    o.sun_color = hex_rgb(L.sun);
    o.sun_energy = p == "rain" ? 0.0f : static_cast<float>(L.si) / PI_F;
    o.sun_mask = engine::ALL_LAYERS & ~STREET_LAYER;

    // Puddles and water.
    if (p == "sunset" || p == "dawn") o.puddle_sky = o.bg_top * 0.8f;
    o.water_sky_tint = o.puddle_sky * (o.night ? 0.8f : 1.0f);
    o.water_sun_col = o.sun_color * (o.night ? 0.15f : 1.0f);

    // Ambient light from the sky: what an upward face sees of the sky's gradient (mostly its
    // zenith) plus the hemisphere fill at its intensity; a downward face sees the ground and
    // half the fill. Summed as light, handed over as colours.
    const glm::vec3 fill = to_lin(o.hemi_sky) * o.hemi_i;
    o.ambient = to_srgb(to_lin(mix3(o.bg_bottom, o.bg_top, 0.85f)) + fill);
    o.ambient_ground = to_srgb(to_lin(o.hemi_ground) + fill * 0.5f);
    o.background = mix3(o.bg_top, o.bg_bottom, 0.15f);
    o.background_energy = 1.0f / static_cast<float>(L.exp);

    // Tone mapping.
    const bool agx = L.agx();
    o.tone = agx ? engine::ToneMap::Agx : engine::ToneMap::Aces;
    // The ACES factor is about 0.926. With AGX and the full renderer the calibrations multiply to
    // 0.8 for rain, 0.45 for sunset and 0.6 for the rest.
    o.exposure = static_cast<float>(L.exp) * (agx ? 1.0f : (1.0f / 0.6f) / 1.8f) * web_cal(p) *
                 (compat ? 1.0f : rd_cal(p));
    o.white = agx ? 16.0f : 6.0f;

    // Fog.
    o.fog_color = hex_rgb(L.fog);
    o.fog_density = post ? 1.0f : 0.5f;
    o.fog_begin = static_cast<float>(L.fog_near());
    o.fog_end = static_cast<float>(L.fog_far());

    // Post effects.
    o.glow = post;
    o.adjust = post;
    o.ssao = post && !compat;
    o.glow_fx.enabled = o.glow;
    o.glow_fx.intensity = 0.55f;
    o.glow_fx.strength = 0.9f;
    o.glow_fx.bloom = 0.04f;
    o.glow_fx.hdr_threshold = 1.15f;
    o.glow_fx.blend = engine::GlowSettings::Blend::SoftLight;
    o.adjust_fx = {o.adjust, 1.0f, 1.05f, 1.04f};
    o.ssao_fx = {o.ssao, 1.0f, 1.6f, 1.25f, 0.5f};

    // Lamps, sprites, rain.
    o.lamps_lit = p != "game" && p != "day" && p != "overcast";
    o.sprite_bright = o.night ? 0.8f : 1.1f;
    o.rain_color = o.night ? hex_rgb("#9fb3c8") : hex_rgb("#c8d2dc");
    return o;
}

// The fixed offset keeps clock 0 from starting at zero phase. The gust only adds, so speed stays
// between 0.55 and 3.05 and the wind never drops to zero.
glm::vec2 DistrictLight::wind(double clock) {
    const double t = clock + 37.0;
    const double a = 0.44 + 0.9 * std::sin(0.031 * t) + 0.6 * std::sin(0.013 * t + 1.7);
    const double gust = std::max(0.0, std::sin(0.37 * t) * std::sin(0.11 * t + 0.5));
    const double speed = 1.0 + 0.45 * std::sin(0.05 * t) + 1.6 * gust;
    return glm::vec2(static_cast<float>(std::cos(a) * speed), static_cast<float>(std::sin(a) * speed));
}

// Expects a non-zero forward, since it is normalised. A downward ray is followed to height 0.9:
// from y = 30.9 with f.y = -0.6 that is 50 m. A level or rising ray has no useful hit, so the
// target is put 30 m ahead.
DistrictLight::View DistrictLight::view(const glm::vec3& cam_pos, const glm::vec3& forward, float fov_deg,
                                        bool falling) {
    View v;
    const glm::vec3 f = glm::normalize(forward);
    v.target = cam_pos + f * 30.0f;
    if (f.y < -0.01f) v.target = cam_pos + f * ((0.9f - cam_pos.y) / f.y);
    v.dist = glm::length(v.target - cam_pos);
    // Narrow angles mean overview: 30 degrees or more gives 0, 7 or less gives 1, and 18.5 gives
    // 0.5, where the lamp lights go out.
    v.s = std::clamp((30.0f - fov_deg) / 23.0f, 0.0f, 1.0f);
    v.s3 = v.s * v.s * v.s;
    // As s3 goes from 0 to 1 the fog start moves from 0.9 to 2 times the distance, and its end
    // from distance + 115 to 3 times the distance. At 50 m that is 45 to 165, then 100 to 150.
    v.fog_begin = v.dist * (0.9f + 1.1f * v.s3);
    v.fog_end = (v.dist + 115.0f) + (2.0f * v.dist - 115.0f) * v.s3;
    v.outskirts = v.s > 0.02f;
    v.z = v.dist * std::tan(fov_deg * 0.5f * PI_F / 180.0f);
    v.rain_scale = std::clamp(v.z / 12.0f, 1.0f, 2.5f);
    v.rain_shown = falling && v.s < 0.6f;
    v.shadow_range = std::clamp(v.dist + 2.6f * v.z, 40.0f, 220.0f);
    v.lamp_lights = v.s < 0.5f;
    return v;
}

}  // namespace zk
