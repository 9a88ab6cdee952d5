#pragma once
// The district's light and atmosphere rules as plain values, apart from the nodes they drive:
// what a light preset gives the sky, sun, ambient light, tone mapping, fog and lamps; the wind of
// a moment; and what the camera of a frame gives the fog range, rain placement, shadow range and
// overview blend. DistrictNode applies them.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/gfx/render_world.h"

namespace zk {

// "#rrggbb" as RGB 0..1; anything else is black.
glm::vec3 hex_rgb(std::string_view hex);

struct LightSetup {
    std::string preset;  // the applied preset ("game" for an unknown name)
    bool night = false;  // "night" and "rain"
    float int_night = 0.0f;
    glm::vec3 dir{0.0f, 1.0f, 0.0f};  // toward the sun, normalised
    // Sky material.
    glm::vec3 bg_top{0.0f}, bg_bottom{0.0f}, hemi_sky{0.0f}, hemi_ground{0.0f}, horizon_warm{0.0f},
        facade{0.0f};
    float hemi_i = 0.0f, sun_glow = 1.0f, bg_scale = 1.0f, env_i = 1.0f;
    // Sun.
    glm::vec3 sun_color{1.0f};
    float sun_energy = 0.0f;
    uint32_t sun_mask = engine::ALL_LAYERS;
    // Puddles and water.
    glm::vec3 puddle_sky{0.16f, 0.2f, 0.26f}, water_sky_tint{0.0f}, water_sun_col{0.0f};
    // Environment: ambient light from the sky above (its gradient plus the hemisphere fill) and
    // from the ground below.
    glm::vec3 ambient{0.0f}, ambient_ground{0.0f}, background{0.0f};
    float background_energy = 1.0f;
    engine::ToneMap tone = engine::ToneMap::Aces;
    float exposure = 1.0f, white = 6.0f;
    glm::vec3 fog_color{0.0f};
    float fog_density = 1.0f, fog_begin = 25.0f, fog_end = 90.0f;
    // Post effects.
    bool glow = true, adjust = true, ssao = true;
    engine::GlowSettings glow_fx;
    engine::AdjustSettings adjust_fx;
    engine::SsaoSettings ssao_fx;
    // Lamps, sprites and rain.
    bool lamps_lit = false;
    float sprite_bright = 1.1f;
    glm::vec3 rain_color{0.0f};
};

class DistrictLight {
  public:
    static constexpr uint32_t STREET_LAYER = 2;  // layer bit 1: street chunks, no direct sun

    // The preset's values; `compat` the compatibility renderer, `post` post effects on.
    static LightSetup setup(const std::string& preset, bool compat, bool post);

    // The wind of the moment `clock` seconds after the district started: (cos a, sin a) x speed.
    static glm::vec2 wind(double clock);

    // What the frame's camera gives.
    struct View {
        glm::vec3 target{0.0f};  // the view point T
        float dist = 0.0f;
        float s = 0.0f, s3 = 0.0f;  // overview blend and its cube
        float fog_begin = 0.0f, fog_end = 0.0f;
        float z = 0.0f;  // half the visible height at T, metres
        float rain_scale = 1.0f;
        bool rain_shown = false;  // while rain falls: hidden in the overview
        float shadow_range = 40.0f;
        bool outskirts = false;
        bool lamp_lights = false;  // the moving lamp lights may show
    };
    // `falling`: rain falls. The half height z is worked out every frame, rain or not, because
    // the shadow range needs it too.
    static View view(const glm::vec3& cam_pos, const glm::vec3& forward, float fov_deg, bool falling);
};

}  // namespace zk
